// Builds the city of the gameplay scene from its data: ground with the lake
// cut out, roads with lane markings, pavements split at the junctions,
// buildings on the blocks, helipads and the water hazard's solid surface.
//
// Everything a vehicle meets has a collider; pavements are walkable for the
// navmesh (passengers keep off the carriageway), buildings are obstacles. The water surface gets the tag
// "Water" so that hazard components can be added to it by the level code.
#pragma once

#include "content/levels/level_data.h"
#include "engine/core/engine.h"

namespace content {

struct CityObjects {
  engine::SceneObject* root = nullptr;
  std::vector<engine::SceneObject*> waterSurfaces;
  size_t buildings = 0;
};

CityObjects BuildCity(engine::Engine& engine, const City& city);

// Height of the pavement top above the road.
inline constexpr float kPavementTop = 0.15f;
inline constexpr float kRoadTop = 0.02f;

}  // namespace content
