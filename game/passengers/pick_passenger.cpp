/*
 * Each frame advances the dwell and watches the cut-scene's door. Trigger events start and cancel
 * the dwell, and its completion raises the black-out and schedules the swap into the cut-scene.
 * The door's end state swaps the objects back and raises the shared served flag, which bars new
 * dwells.
 */
#include "game/passengers/pick_passenger.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace {

constexpr float kBlackOutSeconds = 0.5f;

void SetAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
  for (const auto& o : objects)
    if (o) o->SetActive(on);
}

}  // namespace

void PickPassenger::OnFirstFrame() {
  IsPassengerPicked = false;
  resetPositions = false;
  ShowIndicator(ParkingController.Get(), false);
}

void PickPassenger::OnTriggerEntered(engine::Collider& other) {
  if (other.Object().CompareTag("Player") && !IsPassengerPicked)
    timer.Start(ParkingController.Get());
}

// Any collider leaving cancels the dwell: the zone does not tell the vehicle
// from anything else on the way out.
void PickPassenger::OnTriggerExited(engine::Collider&) {
  timer.Stop(ParkingController.Get());
}

void PickPassenger::OnFrame() {
  if (!IsPassengerPicked && timer.Advance(engine::Time::delta, ParkingController.Get())) {
    if (BlackOut) BlackOut->SetActive(true);
    Schedule("PickYourPassenger", kBlackOutSeconds);
  }
  if (doorClosed && doorClosed->CurrentState(0).name == "Finished") {
    IsPassengerPicked = true;
    resetPositions = true;
    SetAll(inactiveObjects, true);
    SetAll(activeObjects, false);
  }
}

void PickPassenger::PickYourPassenger() {
  if (BlackOut) BlackOut->SetActive(false);
  // The stop may have been served during the half second of delay. The black-out is lifted before
  // this check, so the early return does not leave the screen dark.
  if (IsPassengerPicked) return;
  engine::Log::Info("Car entered into bus station");
  SetAll(inactiveObjects, false);
  SetAll(activeObjects, true);
}

const engine::Operations* PickPassenger::GetOperations() const {
  static const engine::OpTable<PickPassenger> ops{
      {"PickYourPassenger", &PickPassenger::PickYourPassenger}};
  return &ops;
}
