/*
 * Exercises the spinner through both derived classes: the clamped setter by way of
 * HeliRotorController, and the running angle by way of HeliWingsRotation, whose speed field can be
 * written directly. Worlds with a chosen frame duration make the angle travelled predictable.
 */
#include "game/vehicles/rotor_spinner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/test_world.h"

using engine::TestWorld;
using engine::Vec3;

TEST(RotorSpinner, SpeedIsKeptWithinZeroTo3000) {
  TestWorld w;
  auto& rotor = w.engine.CreateObject("Rotor").Add<HeliRotorController>();
  struct Case {
    float set, expected;
  } cases[] = {{-50, 0}, {0, 0}, {1200, 1200}, {3000, 3000}, {3001, 3000}, {1e9f, 3000}};
  for (const Case& c : cases) {
    rotor.SetRotarSpeed(c.set);
    EXPECT_FLOAT_EQ(rotor.RotarSpeed(), c.expected) << "set " << c.set;
  }
}

TEST(RotorSpinner, AngleStaysWithinOneTurnAtEverySpeed) {
  for (float speed : {0.0f, 600.0f, 1200.0f, 2999.0f, 3000.0f}) {
    TestWorld w(1.0f / 30.0f);
    auto& wings = w.engine.CreateObject("Wings").Add<HeliWingsRotation>();
    // Writing the field bypasses the clamp in SetRotarSpeed, so the speeds listed above must
    // themselves lie within 0..3000.
    wings._rotarSpeed = speed;
    float last = 0;
    for (int i = 0; i < 200; ++i) {
      w.Frame();
      ASSERT_GE(wings.rotateDegree, 0.0f) << speed;
      ASSERT_LT(wings.rotateDegree, 360.0f) << speed;
      last = wings.rotateDegree;
    }
    // 200 frames of 1/30 s: the angle is the travelled distance modulo a turn.
    const float expected = float(std::fmod(double(speed) * 200.0 / 30.0, 360.0));
    // At 600 degrees per second the distance is 4000 degrees, which leaves 40 after eleven full
    // turns.
    EXPECT_NEAR(engine::DeltaAngle(expected, last), 0.0f, 0.5f) << speed;
  }
}

TEST(RotorSpinner, TurnsAboutItsAxisAndKeepsTheOtherAngles) {
  struct Case {
    RotorAxis axis;
    int index;
  } cases[] = {{RotorAxis::X, 0}, {RotorAxis::Y, 1}, {RotorAxis::Z, 2}};
  for (const Case& c : cases) {
    TestWorld w(0.05f);
    auto& o = w.engine.CreateObject("Rotor");
    const Vec3 start(10, 20, 30);
    // The pose must be set before the first frame, because OnFirstFrame copies it into
    // OriginalRotate.
    o.GetTransform().SetLocalEulerAngles(start);
    auto& rotor = o.Add<HeliRotorController>();
    rotor.RotateAxis = c.axis;
    rotor.SetRotarSpeed(100);
    w.Frames(3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rotor.OriginalRotate[i], start[i], 1e-3f);
    // The turned angle is read back from the component, so the check does not depend on how many
    // of the three frames moved the rotor.
    Vec3 expected = start;
    expected[c.index] = rotor.rotateDegree;
    const engine::Quat want = engine::FromEuler(expected);
    EXPECT_LT(engine::AngleBetween(o.GetTransform().LocalRotation(), want), 0.01f)
        << EnumName(c.axis);
  }
}
