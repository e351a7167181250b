// Passengers of the gameplay scene: the walking figures of the boarding
// levels (with the boarding handler and the destination drop-off) and the
// animated boarding cut-scene of the pickup zones.
#pragma once

#include <vector>

#include "content/levels/level_data.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "engine/core/engine.h"

namespace content {

struct DrivingScene {
  engine::SceneObject* blackOut = nullptr;
  std::vector<engine::SceneObject*> hideDuringCutScene;  // controls and the road camera
};

// The stop with its passengers and the PickHandler, and the destination zone
// with the DestinationHandler; the bus is the level's vehicle.
void BuildBoardingAndDropOff(engine::Engine& e, engine::SceneObject& levelRoot, const LevelRecord& level,
                             const RoadVehicleModel& vehicle, const City& city);

// The pickup zone with its dwell, and the boarding cut-scene it swaps in.
void BuildPickupZone(engine::Engine& e, engine::SceneObject& levelRoot, const LevelRecord& level,
                     const DrivingScene& driving, const City& city);

}  // namespace content
