/*
 * Lets the passengers' animators drive the door: the trigger sets OpenDoor on all of them, and
 * each frame reads their current states and writes the matching door bool, so one passenger in a
 * state is enough.
 */
#include "game/passengers/door_opening.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/passengers/passenger_handler.h"
#include "game/passengers/pick_passenger.h"

void DoorOpening::OnTriggerEntered(engine::Collider& other) {
  if (!other.Object().CompareTag("Passenger")) return;
  engine::Log::Info("Man collided with cube");
  for (const auto& p : Passengers)
    if (p) p->SetBool("OpenDoor", true);
}

void DoorOpening::OnFrame() {
  for (const auto& p : Passengers) {
    if (!p || !door) continue;
    const engine::AnimStateInfo state = p->CurrentState(0);
    if (state.name == "doorOpen") door->SetBool("doorOpen", true);
    if (state.name == "sitting") door->SetBool("doorClosed", true);
  }
  // Strictly above 6, so 7 passes and 6 does not. Lowering the shared flag afterwards makes each
  // request run once.
  if (PickPassenger::resetPositions && PassengerHandler::Pcount > 6) {
    for (const auto& o : PassengersPosition) {
      if (!o) continue;
      if (targetPosition)
        o->GetTransform().SetPositionAndRotation(targetPosition->GetTransform().Position(),
                                                 targetPosition->GetTransform().Rotation());
      engine::Log::Info("Getting targeted positions");
    }
    for (const auto& p : Passengers)
      if (p) p->SetBool("OpenDoor", false);
    PickPassenger::resetPositions = false;
  }
}
