// DestinationHandler: the destination of a level whose passengers boarded
// through the boarding handler. The gameplay controller finds the played
// level's one at the first frame, enables its Doors and calls DoorOpen when
// the player taps the drop-off door button.
//
// Entering the zone with the "Player" vehicle parks it on the next frame
// (ParkingComplete): black-out, the sign (the zone's first child) hidden,
// the vehicle kinematic at VehiclePos, controls hidden, AnimCamera and the
// drop door button shown. After DoorOpen the passengers get up two seconds
// later and walk to OutPositions; each one that has left calls DoorClose,
// which closes the doors behind the last and completes the level three
// seconds after that. The implementation lives with the passengers
// (game/passengers/destination_handler.cpp).
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class PassengerLevel;
namespace engine {
class Collider;
}

class DestinationHandler : public engine::Component {
 public:
  // Raised by entering the zone, consumed by the next frame.
  bool TimeStarted = false;
  float TimeValue = 0.0f;
  engine::Ref<PassengerLevel> gpController;
  // Exit points, one per passenger, in the order of Characters.
  std::vector<engine::Ref<engine::SceneObject>> OutPositions;
  // The passengers that boarded, each with a MoveCharacter.
  std::vector<engine::Ref<engine::SceneObject>> Characters;
  engine::Ref<engine::SceneObject> VehiclePos;
  // Bools "DoorOpen" and "DoorClose".
  std::vector<engine::Ref<engine::AnimationController>> Doors;
  engine::Ref<engine::SceneObject> AnimCamera;
  // Must be every passenger's ParentDrop.
  engine::Ref<engine::SceneObject> destinationParent;
  bool isDoorClosed = false;
  // Passengers found outside by the last DoorClose.
  int count = 0;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;

  void ParkingComplete();
  void DoorOpen();
  void DropPassenger();
  void DoorClose();
  void GameComplete();

  const engine::Operations* GetOperations() const override;
};
