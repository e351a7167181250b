/*
 * Treats a leg as a chain of straight pieces from the start through the points, each piece's end
 * becoming the next one's start. Lengths and distances are taken on the ground plane, so height
 * adds nothing.
 */
#include "content/players/route_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.z}; }

float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point between the ends; a piece without length uses a, avoiding a
  // division by zero.
  const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

std::vector<engine::Vec3> Densify(engine::Vec3 from, const std::vector<engine::Vec3>& points, float spacing) {
  std::vector<engine::Vec3> out;
  engine::Vec3 a = from;
  for (const engine::Vec3& b : points) {
    const float len = glm::length(Flat(b) - Flat(a));
    // Spacing must be positive. At spacing 10 a 25 m piece gives n = 3: two points between, then
    // b.
    const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    for (int i = 1; i < n; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    out.push_back(b);
    a = b;
  }
  return out;
}

float DistanceToLeg(engine::Vec3 p, engine::Vec3 from, const std::vector<engine::Vec3>& points) {
  float best = std::numeric_limits<float>::max();
  engine::Vec3 a = from;
  for (const engine::Vec3& b : points) {
    best = std::min(best, SegmentDistance(Flat(p), Flat(a), Flat(b)));
    a = b;
  }
  // Without points best is still the float maximum.
  return points.empty() ? glm::length(Flat(p) - Flat(from)) : best;
}

}  // namespace autoplay
