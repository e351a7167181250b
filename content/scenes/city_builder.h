// Builds the city of the gameplay scene from its data: ground with the lake
// cut out, roads with lane markings, pavements split at the junctions,
// buildings on the blocks, helipads, the lakes with their shores and the
// water hazard's solid collider, and the rails and walls at the rim.
//
// Everything a vehicle meets has a collider; pavements are walkable for the
// navmesh (passengers keep off the carriageway), buildings are obstacles. The water's
// solid collider gets the tag "Water" so that hazard components can be added to it by the level code.
#pragma once

#include "content/levels/level_data.h"
#include "engine/core/engine.h"

namespace content {

struct CityObjects {
  engine::SceneObject* root = nullptr;
  std::vector<engine::SceneObject*> waterColliders;
  size_t buildings = 0;
};

CityObjects BuildCity(engine::Engine& engine, const City& city);

// Parts of BuildCity (city_edges.cpp). A lake's surface is for the eye only;
// its solid collider lies kWaterColliderDepth under it and carries no
// wheels, so a vehicle that comes in sinks until its body meets it. Every
// side slopes into the water, kShoreDrop down over kShoreWidth: a beach
// gentle enough (1 in 8) that a vehicle run off Lake Avenue at top speed
// rides down it into the water, or across a corner and up the far side,
// on its wheels; off a steep bank it would fly over the slope and land
// on the other side's rising sand at an angle, which throws it over.
void BuildLakes(engine::Engine& engine, engine::SceneObject* root, const City& city, CityObjects& out);
// A guard rail round the city just beyond the outer pavements, striped
// boards where streets end at it, and a wall at the rim of the ground.
void BuildCityEdge(engine::Engine& engine, engine::SceneObject* root, const City& city);

// Height of the pavement top above the road.
inline constexpr float kPavementTop = 0.15f;
inline constexpr float kRoadTop = 0.02f;
inline constexpr float kWaterColliderDepth = 0.4f;
inline constexpr float kShoreWidth = 24.0f;
inline constexpr float kShoreDrop = 3.0f;

}  // namespace content
