/*
 * Starts and stops a dwell timer as an object tagged "Player" enters and leaves the trigger, and
 * ends the level through the gameplay controller when the timer completes.
 */
#include "game/zones/parking_controller.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_controller.h"

namespace {
engine::SceneObject* Indicator(const engine::Ref<GamePlayController>& gp) {
  return gp ? gp->Parking.Get() : nullptr;
}
}  // namespace

void ParkingController::OnFirstFrame() {
  gpController = GetEngine().FindFirst<GamePlayController>();
  ShowIndicator(Indicator(gpController), false);
}

void ParkingController::OnTriggerEntered(engine::Collider& other) {
  if (other.Object().CompareTag("Player")) timer.Start(Indicator(gpController));
}

void ParkingController::OnTriggerExited(engine::Collider& other) {
  if (other.Object().CompareTag("Player")) timer.Stop(Indicator(gpController));
}

void ParkingController::OnFrame() {
  // Advance is evaluated first so that the timer runs and resets even with no controller. It
  // returns true for a single frame, so each full dwell calls LevelComplete once.
  if (timer.Advance(engine::Time::delta, Indicator(gpController)) && gpController)
    gpController->LevelComplete();
}
