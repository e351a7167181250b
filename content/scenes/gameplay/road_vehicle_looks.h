// The road families' measures and bodies, shared by the driven vehicles and
// their menu displays (road_vehicle_models.cpp); each family's body is in a
// file of its own (bus_looks.cpp, jeep_looks.cpp, truck_looks.cpp).
#pragma once

#include "content/scenes/gameplay/vehicle_models.h"
#include "content/scenes/gameplay/vehicle_parts.h"

namespace content::vehicle_looks {

// A family's measures in metres: body, wheels, axles (z, front positive),
// half the track, the origin's height at rest, and the chase camera's place.
struct Dimensions {
  float length, width, height, wheelRadius, frontAxle, rearAxle, track, rest;
  float cameraDistance, cameraHeight;
};

Dimensions DimensionsOf(RoadFamily f);

// Each body on "Body", its bottom at `bottom` above the origin.
void BusLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, float height,
              Vec4 color);
void JeepLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, Vec4 color);
void TruckLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, RoadFamily family, float bottom,
                float height, Vec4 color);

}  // namespace content::vehicle_looks
