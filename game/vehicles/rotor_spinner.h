// Rotor spinners: turn a rotor mesh about one local axis at a speed in
// degrees per second, keeping the other two Euler angles the mesh had at its
// first frame.
//
// One behaviour, two classes, differing only in who sets the speed:
//   HeliRotorController  - the flight model, through RotarSpeed, whenever the
//                          engine power changes (the speed field is private);
//   HeliWingsRotation    - the scene (a free-standing rotor), through the
//                          public field.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

enum class RotorAxis { X = 0, Y = 1, Z = 2 };
std::string_view EnumName(RotorAxis a);

class RotorSpinner : public engine::Component {
 public:
  static constexpr float kMaxRotarSpeed = 3000.0f;

  RotorAxis RotateAxis = RotorAxis::Y;
  float rotateDegree = 0.0f;
  engine::Vec3 OriginalRotate{0, 0, 0};

  float RotarSpeed() const { return _rotarSpeed; }
  // Degrees per second, kept within 0..3000.
  void SetRotarSpeed(float degreesPerSecond);

  void OnFirstFrame() override;
  void OnFrame() override;

 protected:
  float _rotarSpeed = 0.0f;
};

class HeliRotorController : public RotorSpinner {};

class HeliWingsRotation : public RotorSpinner {
 public:
  using RotorSpinner::_rotarSpeed;
};
