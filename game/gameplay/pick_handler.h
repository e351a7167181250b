// PickHandler: the boarding handler of a level that boards with the door
// button. The gameplay controller finds the played level's one at the first
// frame, enables its Doors and calls DoorOpen when the player taps the
// door-open button.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class GamePlayController;

class PickHandler : public engine::Component {
 public:
  // Bools "DoorOpen" and "DoorClose".
  std::vector<engine::Ref<engine::AnimationController>> Doors;
  std::vector<engine::Ref<engine::SceneObject>> InPositions;
  std::vector<engine::Ref<engine::SceneObject>> Characters;
  bool isDoorClosed = false;
  engine::Ref<GamePlayController> gpController;
  engine::Ref<engine::SceneObject> AnimCamera;
  int count = 0;

  void DoorOpen();
};
