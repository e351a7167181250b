/*
 * Passes control of the road to one entry of Vehicles and withdraws it from the others.
 * SelectingVehicle does both in a single pass and records its choice in CurrentVehicle. The
 * delayed DeactivateOtherVehicles reads that field when it runs, so the two methods share no other
 * record of who was released.
 */
#include "game/vehicles/land_car_controller.h"

#include "engine/core/engine.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/road_vehicle.h"
#include "engine/vehicle/vehicle_camera_settings.h"
#include "game/navaids/smooth_follow.h"

namespace {

// How long a released vehicle stays in the scene, in game seconds.
constexpr float kDeactivateDelay = 0.5f;

// An object without a RoadVehicle is left alone.
void SetControlled(engine::SceneObject& vehicle, bool on) {
  if (auto* car = vehicle.Get<engine::RoadVehicle>()) {
    car->SetCanBeControlled(on);
    car->SetEngineRunning(on);
  }
}

}  // namespace

void LandCarController::OnCreated() {
  gpController = GetEngine().FindFirst<LevelInPlay>();
}

void LandCarController::SelectingVehicle(engine::SceneObject* vehicle) {
  for (const auto& ref : Vehicles) {
    engine::SceneObject* entry = ref.Get();
    if (!entry) continue;
    if (entry == vehicle) {
      CurrentVehicle = entry;
      // An earlier hand-over may have switched this entry off.
      entry->SetActive(true);
      entry->SetTag("Player");
      // Always the level's start pose, also when a switch bay far away hands over.
      if (const LevelInfo* level = gpController ? gpController->CurrentLevelInfo() : nullptr) {
        // With no level or no start object the vehicle keeps its present pose.
        if (auto* start = level->StartPosition.Get()) {
          entry->GetTransform().SetPosition(start->GetTransform().Position());
          entry->GetTransform().SetRotation(start->GetTransform().Rotation());
        }
      }
      SetControlled(*entry, true);
      if (auto* cam = landmainCamera ? landmainCamera->Get<engine::FollowCamera>() : nullptr) {
        cam->SetTarget(entry);
        // A vehicle without settings leaves the camera at the previous distance and height.
        if (auto* settings = entry->Get<engine::VehicleCameraSettings>()) {
          cam->distance = settings->distance;
          cam->height = settings->height;
        }
      }
      if (auto* follow = mapController ? mapController->Get<SmoothFollow>() : nullptr)
        follow->target = entry;
      else if (mapController)  // another kind of map follower takes it by message
        GetEngine().Send(mapController.Get(), "SetTarget", engine::Ref<engine::SceneObject>(entry));
    } else {
      // Requested for each released entry. A repeated run changes nothing, because the method only
      // switches off whatever is not current.
      Schedule("DeactivateOtherVehicles", kDeactivateDelay);
      entry->SetTag("Untagged");
      SetControlled(*entry, false);
    }
  }
}

// Compares with the vehicle that is current now, not at scheduling time: one that is released and
// chosen again within the half second stays active.
void LandCarController::DeactivateOtherVehicles() {
  for (const auto& ref : Vehicles)
    if (engine::SceneObject* entry = ref.Get(); entry && entry != CurrentVehicle.Get())
      entry->SetActive(false);
}

const engine::Operations* LandCarController::GetOperations() const {
  // These strings are the names by which Call finds the methods, so renaming one breaks callers
  // that no compiler checks.
  static const engine::OpTable<LandCarController> ops{
      {"SelectingVehicle", &LandCarController::SelectingVehicle},
      {"DeactivateOtherVehicles", &LandCarController::DeactivateOtherVehicles},
  };
  return &ops;
}
