/*
 * Advances a stored angle each frame and writes it over one Euler component of the pose captured
 * on the first frame, so the pose never accumulates rounding in the other two.
 */
#include "game/vehicles/rotor_spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

std::string_view EnumName(RotorAxis a) {
  switch (a) {
    case RotorAxis::X:
      return "X";
    case RotorAxis::Y:
      return "Y";
    case RotorAxis::Z:
      return "Z";
  }
  return "";
}

void RotorSpinner::SetRotarSpeed(float degreesPerSecond) {
  _rotarSpeed = std::clamp(degreesPerSecond, 0.0f, kMaxRotarSpeed);
}

void RotorSpinner::OnFirstFrame() {
  OriginalRotate = GetTransform().LocalEulerAngles();
}

void RotorSpinner::OnFrame() {
  // fmod wraps the angle within a turn: 350 plus 3000 x 0.01 s is 380, stored as 20.
  rotateDegree = std::fmod(rotateDegree + _rotarSpeed * engine::Time::delta, 360.0f);
  engine::Vec3 euler = OriginalRotate;
  euler[static_cast<int>(RotateAxis)] = rotateDegree;
  GetTransform().SetLocalEulerAngles(euler);
}
