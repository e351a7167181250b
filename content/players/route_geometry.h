// Plane geometry of a road leg (x, z; y is left alone): points every few
// metres along it, and how far a position lies from it.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace autoplay {

// The polyline from..points with a point at least every spacing metres;
// the given points are kept, from itself is not included.
std::vector<engine::Vec3> Densify(engine::Vec3 from, const std::vector<engine::Vec3>& points, float spacing);

// Horizontal distance from p to the polyline from..points.
float DistanceToLeg(engine::Vec3 p, engine::Vec3 from, const std::vector<engine::Vec3>& points);

}  // namespace autoplay
