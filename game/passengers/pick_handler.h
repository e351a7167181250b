// PickHandler: the boarding handler of a level that boards with the door
// button. The gameplay controller finds the played level's one at the first
// frame, enables its Doors and calls DoorOpen when the player taps the
// door-open button.
//
// The level opens on the boarding cut-scene: controls hidden, AnimCamera and
// the door-open button shown. After DoorOpen the doors swing open, two
// seconds later every passenger of Characters walks to its seat of
// InPositions (MoveCharacter), sits down and is attached to the played
// level's vehicle; each boarding calls DoorClose, which closes the doors
// once all of them are aboard, and three seconds after that the controls
// come back (AnimationComplete). The implementation lives with the
// passengers (game/passengers/pick_handler.cpp).
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class PassengerLevel;

class PickHandler : public engine::Component {
 public:
  // Bools "DoorOpen" and "DoorClose".
  std::vector<engine::Ref<engine::AnimationController>> Doors;
  // Seats, one per passenger, in the order of Characters.
  std::vector<engine::Ref<engine::SceneObject>> InPositions;
  // Each carries a MoveCharacter, a NavAgent and an AnimationController.
  std::vector<engine::Ref<engine::SceneObject>> Characters;
  bool isDoorClosed = false;
  engine::Ref<PassengerLevel> gpController;
  engine::Ref<engine::SceneObject> AnimCamera;
  // Passengers found aboard by the last DoorClose.
  int count = 0;

  // After the controller's first frame (default order), so the controls stay
  // hidden for the cut-scene.
  void OnCreated() override;
  void OnFirstFrame() override;

  void DoorOpen();
  void MoveCharacters();
  void DoorClose();
  void AnimationComplete();
  void StopCharacters();

  const engine::Operations* GetOperations() const override;
};
