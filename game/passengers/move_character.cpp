/*
 * Walks one passenger to DestinationPosition and moves it into or out of the vehicle on arrival.
 * OnFrame feeds the animator and agent and detects arrival; PassengerHandler then boards if
 * isPassengerPick is up, or leaves if PickHandler::StopCharacters has raised isPassengerDrop.
 */
#include "game/passengers/move_character.h"

#include "engine/core/engine.h"
#include "game/passengers/destination_handler.h"
#include "game/gameplay/passenger_level.h"
#include "game/passengers/pick_handler.h"

void MoveCharacter::OnCreated() {
  gpController = GetEngine().FindFirst<PassengerLevel>();
}

void MoveCharacter::OnFirstFrame() {
  MoveController = GetEngine().FindFirst<PickHandler>();
  destHandler = GetEngine().FindFirst<DestinationHandler>();
  Controller = Get<engine::AnimationController>();
  Agent = Get<engine::NavAgent>();
  if (Agent) Agent->SetEnabled(false);
  isPassengerPick = true;
  AgentSpeed = speed;
}

void MoveCharacter::OnFrame() {
  if (!Agent) return;
  if (Agent->IsActiveAndEnabled()) {
    if (Controller) Controller->SetFloat("Speed", AgentSpeed);
    if (DestinationPosition) Agent->SetDestination(DestinationPosition->GetTransform().Position());
  }
  if (Agent->HasPath() && Agent->RemainingDistance() <= Agent->stoppingDistance) {
    reachedAtDestination = true;
    // With speed 1, "Speed" was written as 1 earlier in this frame, so the call below returns; the
    // next frame writes 0 and it goes through.
    AgentSpeed = 0.0f;
    PassengerHandler();
  }
}

void MoveCharacter::PassengerHandler() {
  if (!reachedAtDestination || (Controller && Controller->GetFloat("Speed") > 0.0f)) return;
  engine::SceneObject* vehicle = PlayedVehicle(gpController.Get());
  engine::SceneObject* parent = Object().Parent();
  if (isPassengerPick) {
    if (Agent) Agent->updateRotation = false;
    if (DestinationPosition) GetTransform().SetRotation(DestinationPosition->GetTransform().Rotation());
    if (Controller) Controller->SetBool("Sit", true);
  }
  if (vehicle && parent == vehicle && isPassengerDrop) {
    // Reparented before the call below, because DoorClose counts passengers by their parent and
    // would otherwise miss this one.
    Object().SetParent(ParentDrop.Get(), true);
    if (destHandler) destHandler->DoorClose();
    isPassengerDrop = false;
  } else if (parent == ParentDrop.Get() && isPassengerPick) {
    Object().SetParent(vehicle, true);
    if (MoveController) MoveController->DoorClose();
    // Once lowered, later frames that still find the passenger at its seat cannot board it again.
    isPassengerPick = false;
  }
  reachedAtDestination = false;
}
