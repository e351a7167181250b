/*
 * Runs the boarding at the start of a level: it hides the controls, assigns seats, opens the doors
 * and gives control back once everybody is aboard. DoorOpen schedules MoveCharacters, which only
 * switches the agents on; MoveCharacter::OnFrame then steers them to their seats. Each passenger
 * attached to the vehicle calls DoorClose, and the last one leads to AnimationComplete.
 */
#include "game/passengers/pick_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "game/gameplay/passenger_level.h"
#include "game/passengers/door_params.h"
#include "game/passengers/move_character.h"

namespace {

constexpr float kDoorsOpenToWalk = 2.0f;
constexpr float kDoorsClosedToDone = 3.0f;

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void PickHandler::OnCreated() {
  if (!gpController) gpController = GetEngine().FindFirst<PassengerLevel>();
}

void PickHandler::OnFirstFrame() {
  engine::Log::Info("passenger pick handler ...");
  if (gpController) gpController->EnableOrDisableVehicleControls(false);
  SetActive(AnimCamera, true);
  if (gpController) SetActive(gpController->PickDoorButton(), true);
  // Pairs by index up to the end of the shorter list. This only sets the goal; walking waits for
  // MoveCharacters to enable the agents.
  for (size_t i = 0; i < InPositions.size() && i < Characters.size(); ++i)
    if (Characters[i])
      if (auto* m = Characters[i]->Get<MoveCharacter>()) m->DestinationPosition = InPositions[i];
}

void PickHandler::DoorOpen() {
  SetVehicleDoors(Doors, true);
  Schedule("MoveCharacters", kDoorsOpenToWalk);
}

void PickHandler::MoveCharacters() {
  // The mesh was baked where the scene built the vehicle; by now it stands at
  // the stop with its suspension settled and its doors open, and its floor
  // must be walkable there.
  if (auto* nav = engine::NavMesh::Find(GetEngine())) nav->Rebake();
  for (const auto& c : Characters)
    if (c)
      if (auto* agent = c->Get<engine::NavAgent>()) agent->SetEnabled(true);
}

void PickHandler::DoorClose() {
  engine::SceneObject* vehicle = PlayedVehicle(gpController.Get());
  // Recounted from the parents on each call: of three passengers the first two give 1 and 2 and
  // return, the third closes the doors. Without a vehicle the count stays 0.
  count = 0;
  for (const auto& c : Characters)
    if (c && vehicle && c->Parent() == vehicle) ++count;
  if (count != static_cast<int>(Characters.size())) return;
  SetVehicleDoors(Doors, false);
  isDoorClosed = true;
  Schedule("AnimationComplete", kDoorsClosedToDone);
}

void PickHandler::AnimationComplete() {
  if (!isDoorClosed) return;
  // Lowered at once, so a second call before another successful DoorClose does nothing.
  isDoorClosed = false;
  if (gpController) SetActive(gpController->BlackOutOverlay(), true);
  StopCharacters();
  if (gpController) gpController->EnableOrDisableVehicleControls(true);
  SetActive(AnimCamera, false);
}

void PickHandler::StopCharacters() {
  for (const auto& c : Characters) {
    if (!c) continue;
    // The passenger now rides as a child of the vehicle, so its agent must no longer steer it.
    if (auto* agent = c->Get<engine::NavAgent>()) agent->SetEnabled(false);
    // Arms the leaving branch of MoveCharacter::PassengerHandler, which does not let a passenger
    // out before this.
    if (auto* m = c->Get<MoveCharacter>()) m->isPassengerDrop = true;
  }
}

const engine::Operations* PickHandler::GetOperations() const {
  using C = PickHandler;
  static const engine::OpTable<C> ops{{"DoorOpen", &C::DoorOpen},
                                      {"MoveCharacters", &C::MoveCharacters},
                                      {"DoorClose", &C::DoorClose},
                                      {"AnimationComplete", &C::AnimationComplete},
                                      {"StopCharacters", &C::StopCharacters}};
  return &ops;
}
