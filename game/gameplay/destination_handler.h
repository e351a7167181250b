// DestinationHandler: the destination of a level whose passengers boarded
// through the boarding handler. The gameplay controller finds the played
// level's one at the first frame, enables its Doors and calls DoorOpen when
// the player taps the drop-off door button.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class GamePlayController;

class DestinationHandler : public engine::Component {
 public:
  bool TimeStarted = false;
  float TimeValue = 0.0f;
  engine::Ref<GamePlayController> gpController;
  std::vector<engine::Ref<engine::SceneObject>> OutPositions;
  std::vector<engine::Ref<engine::SceneObject>> Characters;
  engine::Ref<engine::SceneObject> VehiclePos;
  // Bools "DoorOpen" and "DoorClose".
  std::vector<engine::Ref<engine::AnimationController>> Doors;
  engine::Ref<engine::SceneObject> AnimCamera;
  engine::Ref<engine::SceneObject> destinationParent;
  bool isDoorClosed = false;
  int count = 0;

  void DoorOpen();
};
