#include "game/vehicles/steering_wheel_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/test_vehicles.h"
#include "engine/vehicle/vehicle.h"

using engine::Quat;
using engine::TestWorld;
using engine::Vec3;

namespace {

// A jeep with a cockpit wheel, floating with gravity off so the test sets
// its speed exactly; the package still turns its steering input.
struct Cockpit {
  Cockpit(TestWorld& w, int level) : world(w) {
    engine::Prefs::SetInt("SelectedLevel", level);
    auto& e = w.engine;
    e.BeginBuild();
    vehicle = &engine::testing::MakeJeep(e, {0, 50, 0});
    vehicle->tuning.airDrag = 0;
    vehicle->tuning.coastDecel = 0;
    vehicle->SetCanBeControlled(true);
    vehicle->SetEngineRunning(true);
    car = &vehicle->Object();
    car->SetTag("Player");
    body = car->Get<engine::RigidBody>();
    if (!body) body = &car->Add<engine::RigidBody>();
    mesh = &e.CreateObject("SteeringWheel", car);
    mesh->GetTransform().SetLocalEulerAngles({-25, 0, 0});  // a raked column
    wheel = &car->Add<SteeringWheelRotation>();
    wheel->steerWheel = mesh;
    wheel->RB = body;
    e.EndBuild();
    body->SetUseGravity(false);
  }

  // Frames at a fixed speed along the vehicle's forward axis.
  void Drive(float metresPerSecond, int frames) {
    for (int i = 0; i < frames; ++i) {
      body->SetVelocity({0, 0, metresPerSecond});
      body->SetAngularVelocity({0, 0, 0});
      world.Frame();
    }
  }
  // Lets the package's smoothed steering input reach the given value.
  void Steer(float input, float metresPerSecond = 0) {
    vehicle->SetSteer(input);
    Drive(metresPerSecond, 60);
    ASSERT_NEAR(vehicle->SteerInput(), input, 1e-4f);
  }
  Quat MeshRotation() const { return mesh->GetTransform().LocalRotation(); }
  Quat Expected(float degrees) const {
    return wheel->rot * engine::AngleAxis(degrees, engine::axis::Up);
  }

  TestWorld& world;
  engine::RoadVehicle* vehicle;
  engine::SceneObject* car;
  engine::RigidBody* body;
  engine::SceneObject* mesh;
  SteeringWheelRotation* wheel;
};

}  // namespace

TEST(SteeringWheelRotation, FirstFrameReadsTheLevelAndNamesThePlayer) {
  TestWorld w;
  Cockpit c(w, 4);
  w.Frame();
  EXPECT_EQ(c.wheel->levelNumber, 4);
  EXPECT_LT(engine::AngleBetween(c.wheel->rot, engine::FromEuler({-25, 0, 0})), 0.01f);
  EXPECT_EQ(w.log.CountExact("player tag is assigned to Jeep"), 1);

  TestWorld untagged;
  Cockpit d(untagged, 0);
  d.car->SetTag("Untagged");
  untagged.Frame();
  EXPECT_EQ(untagged.log.CountExact("player tag is assigned to "), 1);
}

// At standstill there is no shake and full lock turns the wheel 32 x 10
// degrees; each frame covers the fraction frame duration x rotate factor of
// the way there.
TEST(SteeringWheelRotation, FullLockAtStandstillTurnsTheWheel320Degrees) {
  TestWorld w;
  Cockpit c(w, 0);
  w.Frame();
  c.wheel->controlled = false;
  c.Steer(1);
  c.wheel->controlled = true;
  c.Drive(0, 1);
  EXPECT_NEAR(c.wheel->steerWheelAngle, 320.0f * w.dt, 1e-3f);

  c.Drive(0, 60 * 15);
  EXPECT_FLOAT_EQ(c.wheel->steerwheelOffset, 0.0f);
  EXPECT_NEAR(c.wheel->steerWheelAngle, 320.0f, 0.05f);
  EXPECT_LT(engine::AngleBetween(c.MeshRotation(), c.Expected(320)), 0.05f);

  c.Steer(-1);
  c.Drive(0, 60 * 15);
  EXPECT_NEAR(c.wheel->steerWheelAngle, -320.0f, 0.05f);
}

// The steering range shrinks with speed, from 32 at standstill to 1 at and
// above 45 m/s (162 km/h). A rotate factor of one per frame puts the wheel
// on its target at once, so the target itself can be read.
TEST(SteeringWheelRotation, SteeringRangeShrinksWithSpeed) {
  struct Case {
    float metresPerSecond, range;
  } cases[] = {{0, 32}, {22.5f, 16.5f}, {45, 1}, {60, 1}};
  for (const Case& k : cases) {
    TestWorld w;
    engine::Random::Seed(3);
    Cockpit c(w, 0);
    c.wheel->steerWheelRotateFactor = 1.0f / w.dt;
    w.Frame();
    c.Steer(1, k.metresPerSecond);
    c.Drive(k.metresPerSecond, 1);
    EXPECT_NEAR(c.wheel->speed, k.metresPerSecond * 3.6f, 0.01f);
    EXPECT_NEAR(c.wheel->currentSteerAngle, k.range, 1e-3f) << k.metresPerSecond;
    EXPECT_NEAR(c.wheel->steerWheelAngle, k.range * 10 + c.wheel->steerwheelOffset, 1e-3f)
        << k.metresPerSecond;
    EXPECT_LE(std::fabs(c.wheel->steerwheelOffset), 0.4f * k.metresPerSecond * 3.6f + 1e-3f);
  }
}

// At 100 km/h a new offset within +-40 degrees is drawn every 0.2 to 1 s.
TEST(SteeringWheelRotation, ShakeAt100KmhDrawsWithin40DegreesEvery02To1Second) {
  TestWorld w;
  engine::Random::Seed(11);
  Cockpit c(w, 0);
  w.Frame();
  const float speed = 100.0f / 3.6f;
  double lastDraw = -1;
  int draws = 0;
  float lowest = 0, highest = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    const float timerBefore = c.wheel->angleChangeTimer;
    c.Drive(speed, 1);
    if (timerBefore < 0) {  // this frame drew
      ++draws;
      const float offset = c.wheel->steerwheelOffset;
      EXPECT_LE(std::fabs(offset), 40.0f + 1e-3f);
      lowest = std::min(lowest, offset);
      highest = std::max(highest, offset);
      if (lastDraw >= 0) {
        const double gap = engine::Time::gameTime - lastDraw;
        EXPECT_GE(gap, 0.2 - 1e-4);
        EXPECT_LE(gap, 1.0 + w.dt + 1e-4);
      }
      lastDraw = engine::Time::gameTime;
    }
  }
  EXPECT_GT(draws, 60);   // one a second at most ...
  EXPECT_LT(draws, 300);  // ... five a second at least
  EXPECT_LT(lowest, -30.0f);
  EXPECT_GT(highest, 30.0f);
}

// In level 6 the wheel does not follow the steering input: it sits at the
// full standstill range whatever the input.
TEST(SteeringWheelRotation, Level6IgnoresTheSteeringInput) {
  struct Case {
    int level;
    float input, angle;
  } cases[] = {{6, 0, 320}, {6, -1, 320}, {6, 1, 320}, {5, 0, 0}, {5, -1, -320}, {7, 0.5f, 160}};
  for (const Case& k : cases) {
    TestWorld w;
    Cockpit c(w, k.level);
    c.wheel->steerWheelRotateFactor = 1.0f / w.dt;
    w.Frame();
    c.Steer(k.input);
    EXPECT_NEAR(c.wheel->steerWheelAngle, k.angle, 1e-3f)
        << "level " << k.level << " input " << k.input;
  }
}

TEST(SteeringWheelRotation, UncontrolledWheelKeepsItsRotation) {
  TestWorld w;
  Cockpit c(w, 0);
  w.Frame();
  c.Steer(1);
  const Quat held = c.MeshRotation();
  const float angle = c.wheel->steerWheelAngle;
  c.wheel->controlled = false;
  c.Steer(-1, 30);
  c.Drive(30, 120);
  EXPECT_EQ(c.wheel->steerWheelAngle, angle);
  EXPECT_LT(engine::AngleBetween(c.MeshRotation(), held), 1e-4f);
}
