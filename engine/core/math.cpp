/*
 * Builds, converts and blends rotations, and does small clamping and angle sums, all without
 * shared state. Angles are degrees at the interface and radians only around the trigonometric
 * calls. FromEuler composes three AngleAxis turns and ToEuler takes them apart again; the
 * interpolators limit t through Clamp01.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float degrees, const Vec3& ax) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(ax));
}

Quat FromEuler(const Vec3& d) {
  return AngleAxis(d.y, axis::Up) * AngleAxis(d.x, axis::Right) * AngleAxis(d.z, axis::Forward);
}

namespace {
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 in the addition above, so values this
  // close snap to 0.
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of Y * X * Z; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];  // -(row1, col2)
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With X at 90, Y and Z turn about the same line, so only their difference is left: Y 30 with
    // Z 10 reads back as Y 20, Z 0.
    z = 0.0f;
  }
  return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = glm::normalize(forward);
  Vec3 u = up;
  // An up almost parallel to f would make the cross product below nearly zero, so an axis well
  // away from f replaces it.
  if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? axis::Up : axis::Right;
  Vec3 r = glm::normalize(glm::cross(u, f));
  u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where X, Y and Z end up
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // b and -b are the same rotation; the one with a non-negative dot product gives the shorter way
  // round.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
         a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float AngleBetween(const Quat& a, const Quat& b) {
  // abs treats q and -q as equal, and min stops a rounded 1.0000001 from turning acos into NaN.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float MoveTowards(float c, float t, float maxDelta) {
  if (std::abs(t - c) <= maxDelta) return t;
  return c + (t > c ? maxDelta : -maxDelta);
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float DeltaAngle(float from, float to) {
  // From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then -20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
