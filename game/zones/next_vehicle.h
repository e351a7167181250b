// NextVehicle: a vehicle-switch bay. Five seconds inside black out the
// screen, show the parking slot and another road vehicle, make that vehicle
// the player's (at the level's start pose) and switch the bay off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/zones/dwell_timer.h"

class GamePlayController;
namespace engine {
class Collider;
}

class NextVehicle : public engine::Component {
 public:
  DwellTimer timer;  // value, TimeStarted, TimeValue, maxValue
  engine::Ref<engine::SceneObject> Vehicle;
  engine::Ref<engine::SceneObject> ParkingSlot;
  engine::Ref<GamePlayController> gpController;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;

 private:
  void SwitchVehicle();
};
