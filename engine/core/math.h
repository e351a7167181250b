// Maths conventions: Y up, Z forward, X right (left-handed). Rotations are
// unit quaternions; Euler angles are degrees applied Z, then X, then Y.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};
}  // namespace axis

Quat QuatIdentity();
// Degrees, applied Z, then X, then Y.
Quat FromEuler(const Vec3& degrees);
// Degrees in [0, 360), the inverse of FromEuler.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation that looks along forward with the given up (forward must not be zero).
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
// Normalised interpolation and spherical interpolation; t clamped to 0..1.
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
float AngleBetween(const Quat& a, const Quat& b);  // degrees
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
float Distance(const Vec3& a, const Vec3& b);
// Angle difference wrapped to (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace engine
