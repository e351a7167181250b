/*
 * Checks RigidBody by running real physics frames and comparing the result with values worked out
 * by hand. Each test gets a fresh world from the fixture, builds its bodies through MakeBody,
 * changes them through the public interface, advances whole frames and then reads the body back.
 * Forces and pose changes show their effect after a step, so a frame has to run between such a
 * call and the check, while an impulse changes the velocity at once.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// The expected values also use this as the length of a physics step, so it has to stay equal to
// the engine's fixed step.
constexpr float kStep = 0.02f;

// One physics step per frame keeps the arithmetic exact.
struct BodyTest : ::testing::Test {
  TestWorld w{kStep};

  // The pose is set before the body is added, and gravity is switched off before any frame runs,
  // so no step sees a half-configured body. Mass stays at the default of 1, which lets later
  // checks read a force directly as an acceleration.
  RigidBody& MakeBody(const char* name, Vec3 pos, bool gravity = true) {
    auto& o = w.engine.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.Add<BoxCollider>();
    auto& rb = o.Add<RigidBody>();
    rb.SetUseGravity(gravity);
    return rb;
  }
};

TEST_F(BodyTest, FallsUnderGravity) {
  auto& rb = MakeBody("Ball", {0, 100, 0});
  w.Frames(50);
  // 50 steps of 0.02 s make one second, and default drag is 0, so the speed is g itself. The fall
  // below is 9.81 x 0.0004 x 1275 = 5.003 m; the continuous formula would give 4.905 m, which the
  // tolerance rejects.
  EXPECT_NEAR(rb.Velocity().y, -9.81f, 1e-3f);
  // Semi-implicit Euler: each step moves by the velocity after that step.
  EXPECT_NEAR(rb.Position().y, 100.0f - 9.81f * kStep * kStep * (50 * 51 / 2), 1e-2f);
}

TEST_F(BodyTest, DragFollowsTheFormula) {
  struct Case {
    float drag, angularDrag;
  };
  for (Case c : {Case{0, 0}, Case{0.5f, 1}, Case{2, 0.05f}, Case{10, 20}}) {
    auto& rb = MakeBody("Puck", {0, 0, 0}, false);
    rb.SetDrag(c.drag);
    rb.SetAngularDrag(c.angularDrag);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 4, 0});
    w.Frames(25);
    // With drag 2 each step divides by 1.04, so 25 steps leave 10 / 2.666 = 3.75 m/s. An
    // exponential decay would give 3.68, so the check tells the two formulas apart.
    EXPECT_NEAR(rb.Velocity().x, 10.0f / std::pow(1 + c.drag * kStep, 25.0f), 1e-3f) << c.drag;
    EXPECT_NEAR(rb.AngularVelocity().y, 4.0f / std::pow(1 + c.angularDrag * kStep, 25.0f), 1e-3f)
        << c.angularDrag;
    // The next case starts at the same spot, so the old puck has to be gone or the two boxes would
    // overlap and push each other.
    Remove(&rb.Object());
    w.Frame();
  }
}

// The helicopter's lift: mass x (1 - height / 100) x 15 along the body's up.
struct Lift : Component {
  // Must be set before the first step, because OnPhysicsStep uses it without a check.
  Ref<RigidBody> body;
  // Runs every step because forces clear after each one. At height 50 it gives 7.5 N per kilogram;
  // at 100 or above it gives none, and at 0 or below the full 15.
  void OnPhysicsStep() override {
    const float h = body->Position().y / 100.0f;
    const float lift = Clamp01(1.0f - Clamp01(h));
    body->ApplyRelativeForce(axis::Up * body->Mass() * lift * 15.0f);
  }
};

TEST_F(BodyTest, LiftEqualToGravityHovers) {
  // Solves 15 x (1 - h / 100) = 9.81, which gives h = 34.6. Mass appears on both sides and cancels
  // out.
  const float hover = 100.0f * (1.0f - 9.81f / 15.0f);
  auto& still = MakeBody("Still", {0, hover, 0});
  still.SetMass(1000);
  still.Object().Add<Lift>().body = &still;
  auto& rising = MakeBody("Rising", {20, 5, 0});
  rising.SetMass(1000);
  // Lift falls with height, so it acts like a spring around the hover height. Without drag this
  // body would swing about that height instead of settling within the 40 seconds.
  rising.SetDrag(1);
  rising.Object().Add<Lift>().body = &rising;
  w.RunFor(40.0);
  EXPECT_NEAR(still.Position().y, hover, 0.01f);
  EXPECT_NEAR(still.Velocity().y, 0.0f, 1e-3f);
  EXPECT_NEAR(rising.Position().y, hover, 0.05f);
  // A balanced body hardly moves, yet the force it gets every step has to keep it awake.
  EXPECT_FALSE(still.IsSleeping());
}

TEST_F(BodyTest, ForcesAddedBetweenStepsAddUpThenClear) {
  auto& rb = MakeBody("Cart", {0, 0, 0}, false);
  rb.SetMass(2);
  for (int i = 0; i < 3; ++i) rb.ApplyForce({10, 0, 0});
  rb.ApplyRelativeTorque({0, 1, 0});
  w.Frame();
  // Three calls add up to 30 N on 2 kg for 0.02 s, which is 0.3 m/s. The second frame must leave
  // this unchanged, since the forces have cleared and linear drag is 0.
  EXPECT_NEAR(rb.Velocity().x, 3 * 10 * kStep / 2, 1e-5f);
  const float spin = rb.AngularVelocity().y;
  EXPECT_GT(spin, 0.0f);
  w.Frame();
  EXPECT_NEAR(rb.Velocity().x, 3 * 10 * kStep / 2, 1e-5f);
  // The default angular drag of 0.05 still acts, so the spin shrinks by a factor of 1.001 instead
  // of staying equal.
  EXPECT_NEAR(rb.AngularVelocity().y, spin / (1 + 0.05f * kStep), 1e-5f);

  // Frames without a step keep the forces for the next one.
  TestWorld fast(1.0f / 200.0f);
  auto& o = fast.engine.CreateObject("Sled");
  o.Add<SphereCollider>();
  auto& sled = o.Add<RigidBody>();
  sled.SetUseGravity(false);
  fast.Frame();  // no step yet: 0.005 s of game time
  sled.ApplyForce({1, 0, 0});
  fast.Frame();
  sled.ApplyForce({1, 0, 0});
  fast.Frames(2);  // the step happens in the fourth frame
  // Both pushes act over the whole step although they were added in different frames: 2 N x 0.02 s
  // / 1 kg = 0.04 m/s.
  EXPECT_NEAR(sled.Velocity().x, 2 * kStep, 1e-5f);
}

TEST_F(BodyTest, RelativeForcesAndImpulsesUseTheRightAxes) {
  auto& rb = MakeBody("Truck", {0, 0, 0}, false);
  rb.GetTransform().SetEulerAngles({0, 90, 0});  // forward now points along +X
  // The turn was written to the transform with no frame in between, so this also checks that the
  // body uses the new rotation right away. 50 N x 0.02 s / 1 kg gives 1 m/s along X.
  rb.ApplyRelativeForce(axis::Forward * 50.0f);
  w.Frame();
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().z, 0.0f, 1e-4f);
  rb.ApplyImpulse({0, 0, 3});
  // No frame runs before this check: an impulse of 3 on 1 kg is visible immediately.
  EXPECT_NEAR(rb.Velocity().z, 3.0f, 1e-4f);
}

TEST_F(BodyTest, ConstraintsFreezeAndReplace) {
  auto& rb = MakeBody("Heli", {0, 10, 0});
  rb.SetConstraints(RigidBodyConstraints::FreezeRotation | RigidBodyConstraints::FreezePositionY);
  const Quat start = rb.Rotation();
  // Torques in both world and body axes are repeated every step, because a single one would clear
  // after the first and prove little.
  for (int i = 0; i < 50; ++i) {
    rb.ApplyTorque({30, 50, -20});
    rb.ApplyRelativeTorque({5, 5, 5});
    w.Frame();
  }
  EXPECT_LT(AngleBetween(start, rb.Rotation()), 1e-3f);
  EXPECT_NEAR(rb.Position().y, 10.0f, 1e-5f);

  // A new set replaces the old one: only Z stays frozen.
  rb.SetConstraints(RigidBodyConstraints::FreezeRotationZ);
  rb.ApplyTorque({0, 5, 5});
  w.Frame();
  EXPECT_GT(rb.AngularVelocity().y, 0.1f);
  // Compared exactly, since a frozen axis must gain no spin at all.
  EXPECT_EQ(rb.AngularVelocity().z, 0.0f);
  EXPECT_LT(rb.Velocity().y, 0.0f);  // Y is free again, gravity pulls
}

TEST_F(BodyTest, WritingThePoseTeleportsAndKeepsVelocity) {
  auto& rb = MakeBody("Jeep", {0, 0, 0}, false);
  rb.SetVelocity({5, 0, 0});
  w.Frame();
  rb.GetTransform().SetPosition({100, 20, 0});
  w.Frame();
  // The step after the teleport still moves the body by 5 x 0.02 = 0.1 m, which shows that the
  // velocity survived.
  EXPECT_NEAR(rb.Position().x, 100.0f + 5 * kStep, 1e-4f);
  EXPECT_NEAR(rb.Position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().x, 5.0f, 1e-4f);
  rb.SetRotation(FromEuler({0, 45, 0}));
  w.Frame();
  // Here the pose is written on the body and read from the transform, the opposite direction to
  // the move above.
  EXPECT_NEAR(rb.GetTransform().EulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(BodyTest, BadMassIsRefusedWithALogLine) {
  auto& rb = MakeBody("Crate", {0, 0, 0});
  rb.SetMass(50);
  // NaN and infinity are included because they need a test of their own: infinity passes a plain
  // "greater than 0".
  for (float bad : {0.0f, -5.0f, std::nanf(""), INFINITY}) {
    rb.SetMass(bad);
    EXPECT_EQ(rb.Mass(), 50.0f);
  }
  EXPECT_EQ(w.log.Count("RigidBody on \"Crate\": mass must be greater than 0"), 4);
  auto& fresh = MakeBody("Fresh", {5, 0, 0});
  fresh.SetMass(-1);
  EXPECT_EQ(fresh.Mass(), 1.0f);
  // Running frames shows that no refused mass reached the simulation, where it could stop the fall
  // or turn positions into NaN.
  w.Frames(10);
  EXPECT_LT(rb.Velocity().y, 0.0f);
  EXPECT_TRUE(std::isfinite(fresh.Position().y));
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushes) {
  auto& floor = w.engine.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  // Centred at -0.5 and 1 thick, so its top lies at y = 0.
  floor.Add<BoxCollider>().SetSize({50, 1, 50});
  auto& box = MakeBody("Box", {0, 0.5f, 0});
  auto& pusher = MakeBody("Pusher", {-3, 0.5f, 0});
  pusher.SetKinematic(true);
  w.Frames(20);
  EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-5f);  // no gravity on a kinematic body
  for (int i = 0; i < 100; ++i) {
    pusher.GetTransform().Translate({0.05f, 0, 0}, false);
    w.Frame();
  }
  // 100 moves of 0.05 from -3 end at 2, so contact with the box must not have held the pusher
  // back.
  EXPECT_NEAR(pusher.Position().x, 2.0f, 1e-4f);
  EXPECT_GT(box.Position().x, 2.5f);  // shoved ahead of it
}

TEST_F(BodyTest, MeshRidesOnlyOnAKinematicBody) {
  auto& lift = w.engine.CreateObject("Lift");
  auto& rb = lift.Add<RigidBody>();
  rb.SetUseGravity(false);
  // Two triangles form a flat 10 x 10 platform at the lift's origin.
  lift.Add<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  auto& crate = MakeBody("Crate", {0, 2, 0});
  w.RunFor(1.0);
  // The warning must appear once, not on each of the 50 steps.
  EXPECT_EQ(w.log.Count("MeshCollider on \"Lift\" cannot move with a dynamic body; it is left out"), 1);
  EXPECT_LT(crate.Position().y, -1.0f);  // fell through

  crate.GetTransform().SetPosition({0, 2, 0});
  // A teleport keeps velocity, so the fall speed from the first part has to be cleared by hand.
  crate.SetVelocity({0, 0, 0});
  // The switch alone has to bring the left-out mesh back; nothing is added again.
  rb.SetKinematic(true);
  w.RunFor(1.5);
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
  for (int i = 0; i < 50; ++i) {  // the platform carries it up
    lift.GetTransform().Translate({0, 0.02f, 0}, false);
    w.Frame();
  }
  // 50 moves of 0.02 raise the platform by 1 m, so the crate goes from 0.5 to 1.5.
  EXPECT_NEAR(crate.Position().y, 1.5f, 0.1f);
}

}  // namespace
}  // namespace engine
