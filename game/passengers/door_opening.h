// DoorOpening: the door of the boarding cut-scene. The cut-scene passengers
// (tagged "Passenger") walk into its trigger, which sets their "OpenDoor";
// their animators then drive the door: a passenger in "doorOpen" opens it,
// one in "sitting" closes it, and the door's own graph ends in "Finished",
// which the pickup zone watches.
//
// It also carries the position reset of the cut-scene passengers, which
// waits for PickPassenger::resetPositions together with a passenger group
// counter (PassengerHandler::Pcount) above 6. Nothing in the game changes
// that counter yet, so the reset does not run in play.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Collider;
}

class DoorOpening : public engine::Component {
 public:
  // Bools "doorOpen" and "doorClosed".
  engine::Ref<engine::AnimationController> door;
  // Bool "OpenDoor"; watched states "doorOpen" and "sitting".
  std::vector<engine::Ref<engine::AnimationController>> Passengers;
  std::vector<engine::Ref<engine::SceneObject>> PassengersPosition;
  engine::Ref<engine::SceneObject> targetPosition;

  void OnFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
};
