/*
 * Drives a dwell timer from the trigger events of objects tagged "Player" and hands play to the
 * next vehicle when it completes. The indicator is reached through the gameplay controller found
 * on the first frame; without a controller the timer still runs, but shows nothing.
 */
#include "game/zones/next_vehicle.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_controller.h"
#include "game/vehicles/land_car_controller.h"

namespace {
engine::SceneObject* Indicator(const engine::Ref<GamePlayController>& gp) {
  return gp ? gp->Parking.Get() : nullptr;
}
}  // namespace

void NextVehicle::OnFirstFrame() {
  gpController = GetEngine().FindFirst<GamePlayController>();
  ShowIndicator(Indicator(gpController), false);
  if (ParkingSlot) ParkingSlot->SetActive(false);
}

void NextVehicle::OnTriggerEntered(engine::Collider& other) {
  if (other.Object().CompareTag("Player")) timer.Start(Indicator(gpController));
}

void NextVehicle::OnTriggerExited(engine::Collider& other) {
  if (other.Object().CompareTag("Player")) timer.Stop(Indicator(gpController));
}

void NextVehicle::OnFrame() {
  if (timer.Advance(engine::Time::delta, Indicator(gpController))) SwitchVehicle();
}

void NextVehicle::SwitchVehicle() {
  // Each step checks its own reference, so an unset one skips that step and not the rest.
  if (gpController && gpController->BlackOut) gpController->BlackOut->SetActive(true);
  if (ParkingSlot) ParkingSlot->SetActive(true);
  if (Vehicle) Vehicle->SetActive(true);
  if (gpController && gpController->LandCarChangeHandler)
    gpController->LandCarChangeHandler->SelectingVehicle(Vehicle.Get());
  // Comes last because it deactivates the object this component sits on.
  Object().SetActive(false);
}
