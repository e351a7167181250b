/*
 * Runs the drop-off at the end of a level: it parks the player's vehicle, sends the passengers out
 * and completes the level. Entering the trigger raises TimeStarted, which OnFrame turns into
 * ParkingComplete. DoorOpen, called from outside, schedules DropPassenger, which gives each
 * MoveCharacter its exit. Each arrival there calls back into DoorClose, and the call that finds
 * all passengers outside schedules GameComplete.
 */
#include "game/passengers/destination_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/passenger_level.h"
#include "game/passengers/door_params.h"
#include "game/passengers/move_character.h"

namespace {

constexpr float kDoorsOpenToWalk = 2.0f;
constexpr float kDoorsClosedToComplete = 3.0f;

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Null for a zone without children, which SetActive above accepts; the sign has to stay the first
// child.
engine::SceneObject* Sign(const engine::SceneObject& zone) {
  return zone.ChildCount() > 0 ? zone.Child(0) : nullptr;
}

}  // namespace

void DestinationHandler::OnCreated() {
  gpController = GetEngine().FindFirst<PassengerLevel>();
}

void DestinationHandler::OnFirstFrame() {
  SetActive(Sign(Object()), true);
  SetActive(AnimCamera.Get(), false);
}

void DestinationHandler::OnTriggerEntered(engine::Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  if (gpController) SetActive(gpController->ParkingRing(), true);
  TimeStarted = true;
  TimeValue = 0.0f;
}

// Leaving before the next OnFrame withdraws the request, so the vehicle is not parked.
void DestinationHandler::OnTriggerExited(engine::Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  if (gpController) SetActive(gpController->ParkingRing(), false);
  TimeStarted = false;
  TimeValue = 0.0f;
}

void DestinationHandler::OnFrame() {
  if (!TimeStarted) return;
  // Lowered before parking, so one entry parks the vehicle once and not on every frame.
  TimeStarted = false;
  TimeValue = 0.0f;
  ParkingComplete();
  if (gpController) SetActive(gpController->ParkingRing(), false);
}

void DestinationHandler::ParkingComplete() {
  if (gpController) SetActive(gpController->BlackOutOverlay(), true);
  SetActive(Sign(Object()), false);
  if (engine::SceneObject* vehicle = PlayedVehicle(gpController.Get())) {
    // Made kinematic before the move, so forces no longer push it off the parking pose; without
    // VehiclePos it is held where it stands.
    if (auto* body = vehicle->Get<engine::RigidBody>()) body->SetKinematic(true);
    if (VehiclePos) {
      vehicle->GetTransform().SetPosition(VehiclePos->GetTransform().Position());
      vehicle->GetTransform().SetRotation(VehiclePos->GetTransform().Rotation());
    }
  }
  for (const auto& d : Doors)
    if (d)
      if (auto* anim = d->Object().Get<engine::AnimationController>()) anim->SetEnabled(false);
  if (gpController) SetActive(gpController->DropDoorButton(), true);
  SetActive(AnimCamera.Get(), true);
  if (gpController) gpController->EnableOrDisableVehicleControls(false);
}

void DestinationHandler::DoorOpen() {
  SetVehicleDoors(Doors, true);
  Schedule("DropPassenger", kDoorsOpenToWalk);
}

void DestinationHandler::DropPassenger() {
  // The passengers leave over the vehicle's floor where it is parked now.
  if (auto* nav = engine::NavMesh::Find(GetEngine())) nav->Rebake();
  for (size_t i = 0; i < Characters.size(); ++i) {
    engine::SceneObject* c = Characters[i].Get();
    auto* m = c ? c->Get<MoveCharacter>() : nullptr;
    if (!m) continue;
    if (m->Controller) m->Controller->SetBool("Sit", false);
    if (m->Agent) {
      // Undoes what boarding left behind: PickHandler::StopCharacters disabled the agent and
      // MoveCharacter::PassengerHandler turned updateRotation off.
      m->Agent->SetEnabled(true);
      m->Agent->updateRotation = true;
    }
    if (i < OutPositions.size()) m->DestinationPosition = OutPositions[i];
    if (m->Agent && m->DestinationPosition)
      m->Agent->SetDestination(m->DestinationPosition->GetTransform().Position());
    // Arrival at the seat set this to 0; unless restored, the animator's "Speed" would stay 0
    // during the walk out.
    m->AgentSpeed = m->speed;
  }
}

void DestinationHandler::DoorClose() {
  engine::Log::Info("Door closing .............");
  // Recounted from the parents on each call, so repeated calls cannot inflate it. With three
  // passengers the first two exits give 1 and 2 and return; the third gives 3 and closes the
  // doors.
  count = 0;
  for (const auto& c : Characters)
    if (c && destinationParent && c->Parent() == destinationParent.Get()) ++count;
  if (count != static_cast<int>(Characters.size())) return;
  SetVehicleDoors(Doors, false);
  isDoorClosed = true;
  engine::Log::Info("door is closed.");
  Schedule("GameComplete", kDoorsClosedToComplete);
}

void DestinationHandler::GameComplete() {
  // Within this class only DoorClose raises isDoorClosed, so a call that comes earlier completes
  // nothing.
  if (isDoorClosed && gpController) gpController->LevelComplete();
}

const engine::Operations* DestinationHandler::GetOperations() const {
  using C = DestinationHandler;
  static const engine::OpTable<C> ops{{"ParkingComplete", &C::ParkingComplete},
                                      {"DoorOpen", &C::DoorOpen},
                                      {"DropPassenger", &C::DropPassenger},
                                      {"DoorClose", &C::DoorClose},
                                      {"GameComplete", &C::GameComplete}};
  return &ops;
}
