// What one level of the catalogue puts into the gameplay scene, below its
// LevelItems root: the start pose, the zones, the map markers and (for
// boarding levels) the stop with its passengers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/levels/level_data.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "engine/core/engine.h"

namespace content {

struct LevelObjects {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* start = nullptr;
};

struct LevelContext {
  engine::Engine& engine;
  const City& city;
  // Road vehicles by name ("Bus", "Jeep2"...), with their models.
  std::map<std::string, RoadVehicleModel>& roadVehicles;
  engine::SceneObject* blackOut = nullptr;
  std::vector<engine::SceneObject*> hideDuringCutScene;
};

LevelObjects BuildLevelObjects(LevelContext& ctx, const LevelRecord& level);

// A trigger zone's painted bay: four kerb lines on the ground.
void PaintBay(engine::Engine& e, engine::SceneObject& zone, engine::Vec2 size, engine::Vec4 color);

}  // namespace content
