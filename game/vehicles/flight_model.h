// The arithmetic of the helicopter flight model, apart from the body it
// moves, so the per-frame and per-step rules can be read in one place.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace flight {

inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// 1 at or below Y = 0, falling linearly to 0 at effectiveHeight.
inline float LiftFactor(float worldY, float effectiveHeight) {
  return engine::Clamp01(1.0f - engine::Clamp01(worldY / effectiveHeight));
}

// The stick drifts back towards 0 by one step per frame when released.
inline float CentringStep(float stick, float step) {
  if (stick > 0) return -step;
  if (stick < 0) return step;
  return 0.0f;
}

// Engine power after one frame of the power command (-1, 0, +1): the change
// is per frame, not per second.
inline float PowerAfterFrame(float power, int command, float down, float up, float max) {
  if (command == -1) {
    power -= down;
    if (power < 0) power = 0;
  }
  if (command == 1) {
    power += up;
    if (power > max) power = max;
  }
  return power;
}

// Stick yaw: full strength when not pushing forward, weakened towards
// (turnTiltForcePercent - 1) at full forward stick.
inline float StickTurn(engine::Vec2 hMove, float turnTiltForcePercent) {
  return Lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::fabs(hMove.y)),
              engine::Clamp01(std::max(0.0f, hMove.y)));
}

}  // namespace flight
