// PickPassenger: a pickup zone along the route. Five seconds of game time
// inside with the "Player" vehicle fill the zone's own indicator; then the
// screen blacks out for half a second and the driving objects
// (inactiveObjects) are swapped for the boarding cut-scene (activeObjects).
// When the cut-scene's door animation (doorClosed) reaches "Finished" the
// objects are swapped back and the stop counts as served.
//
// The served flags are shared by every pickup zone of the scene and only a
// zone's first frame lowers them, so once one cut-scene has finished no zone
// starts another dwell.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/zones/dwell_timer.h"

namespace engine {
class Collider;
}

class PickPassenger : public engine::Component {
 public:
  // The zone's own progress indicator (a UiImage whose fill shows the dwell).
  engine::Ref<engine::SceneObject> ParkingController;
  engine::Ref<engine::SceneObject> BlackOut;
  DwellTimer timer;  // value, TimeStarted, TimeValue, maxValue
  // Hidden while the cut-scene plays (the driving scene).
  std::vector<engine::Ref<engine::SceneObject>> inactiveObjects;
  // Shown only while the cut-scene plays.
  std::vector<engine::Ref<engine::SceneObject>> activeObjects;
  // The cut-scene's door; its state "Finished" ends the cut-scene.
  engine::Ref<engine::AnimationController> doorClosed;

  static inline bool IsPassengerPicked = false;
  // Raised with IsPassengerPicked; the door cut-scene's position reset lowers it.
  static inline bool resetPositions = false;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;

  void PickYourPassenger();

  const engine::Operations* GetOperations() const override;
};
