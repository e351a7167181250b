// LandCarController: makes exactly one road vehicle the player's vehicle.
//
//   landCars->SelectingVehicle(level.Vehicle.Get());
//
// The chosen vehicle is tagged "Player", put at the played level's start
// pose, made controllable with its engine running, and followed by the road
// camera and the minimap. Every other road vehicle loses its tag and control
// at once and is switched off half a second of game time later
// (DeactivateOtherVehicles), so a vehicle-switch bay can hand over a car
// without the old one vanishing under the black-out.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/gameplay/level_in_play.h"

class LandCarController : public engine::Component {
 public:
  // Every road vehicle of the scene; each carries a RoadVehicle and its
  // VehicleCameraSettings.
  std::vector<engine::Ref<engine::SceneObject>> Vehicles;
  // Carries the road camera (FollowCamera).
  engine::Ref<engine::SceneObject> landmainCamera;
  // Looked up at creation: the first active one.
  engine::Ref<LevelInPlay> gpController;
  // Carries the minimap follower (SmoothFollow).
  engine::Ref<engine::SceneObject> mapController;
  engine::Ref<engine::SceneObject> CurrentVehicle;

  void OnCreated() override;

  void SelectingVehicle(engine::SceneObject* vehicle);
  void DeactivateOtherVehicles();

  const engine::Operations* GetOperations() const override;
};
