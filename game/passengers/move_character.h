// MoveCharacter: one passenger that walks on the navmesh to its
// DestinationPosition — a seat when boarding (PickHandler), an exit point
// when leaving (DestinationHandler) — and acts once it has arrived.
//
// Arrival is noticed when the agent's remaining distance is within its
// stopping distance; the arrival step (PassengerHandler) waits until the
// animator's "Speed" has been written as 0, so it takes effect on the frame
// after arrival: the boarding passenger sits, turns like its seat and is
// attached to the vehicle (PickHandler::DoorClose); the leaving passenger
// goes back to ParentDrop (DestinationHandler::DoorClose).
#pragma once

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"

class PickHandler;
class DestinationHandler;
class PassengerLevel;

class MoveCharacter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> DestinationPosition;
  // Its own; disabled at the first frame, enabled while walking.
  engine::Ref<engine::NavAgent> Agent;
  // Its own. Float "Speed", bool "Sit".
  engine::Ref<engine::AnimationController> Controller;
  // Fed to "Speed" while walking; 0 after arrival.
  float AgentSpeed = 0.0f;
  engine::Ref<PickHandler> MoveController;
  engine::Ref<DestinationHandler> destHandler;
  bool reachedAtDestination = false;
  // The parent outside the vehicle: before boarding and after leaving.
  engine::Ref<engine::SceneObject> ParentDrop;
  // Walking animation value (scene data).
  float speed = 1.0f;
  engine::Ref<PassengerLevel> gpController;
  bool isPassengerPick = false;
  bool isPassengerDrop = false;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void PassengerHandler();
};
