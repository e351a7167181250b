#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "engine/vehicle/not_drivable.h"
#include "engine/vehicle/test_vehicles.h"

namespace engine {
namespace {

using testing::FlatRoad;
using testing::MakeBus;
using testing::MakeJeep;

constexpr float kStep = 0.02f;

float Roll(const Transform& t) {
  return glm::degrees(std::asin(std::clamp(glm::dot(t.Right(), axis::Up), -1.0f, 1.0f)));
}
float Pitch(const Transform& t) {
  return glm::degrees(std::asin(std::clamp(glm::dot(t.Forward(), axis::Up), -1.0f, 1.0f)));
}
float Heading(const Transform& t) {
  const Vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

struct VehicleTest : ::testing::Test {
  TestWorld w{kStep};
  void SetUp() override { FlatRoad(w.engine); }

  RoadVehicle& Ready(RoadVehicle& v) {
    v.SetCanBeControlled(true);
    v.SetEngineRunning(true);
    w.RunFor(1.5);  // settle on the springs
    return v;
  }
  // Seconds until pred holds (or limit).
  float Until(const std::function<bool()>& pred, float limit = 60.0f) {
    float t = 0;
    while (!pred() && t < limit) {
      w.Frame();
      t += kStep;
    }
    return t;
  }
};

TEST_F(VehicleTest, StandsOnItsWheelsAndRespectsItsSwitches) {
  auto& bus = MakeBus(w.engine, {0, 1.0f, 0});
  auto& tyre = w.engine.CreateObject("FrontLeftTyre", &bus.Object());
  bus.SetWheelVisual(0, &tyre);
  w.RunFor(2.0);
  // The tyre hangs below its suspension top by the spring's length.
  const float hang = bus.Wheels()[0].position.y - tyre.GetTransform().LocalPosition().y;
  EXPECT_GT(hang, 0.1f);
  EXPECT_LT(hang, bus.tuning.suspensionRestLength + 0.01f);
  EXPECT_EQ(bus.WheelsOnGround(), 4);
  EXPECT_NEAR(Roll(bus.GetTransform()), 0.0f, 0.5f);
  const float rest = bus.GetTransform().Position().y;
  EXPECT_GT(rest, 0.2f);
  EXPECT_LT(rest, 0.6f);

  // Neither an uncontrollable vehicle nor one with its engine off moves.
  // Standing still reads as still: cockpit gauges and shakes read the body.
  EXPECT_LT(glm::length(bus.Body()->Velocity()), 0.01f);
  bus.SetCanBeControlled(true);
  bus.SetThrottle(1);
  w.RunFor(2.0);
  EXPECT_LT(bus.SpeedKmh(), 0.1f);  // engine off
  bus.SetEngineRunning(true);
  bus.SetCanBeControlled(false);
  w.RunFor(2.0);
  EXPECT_LT(bus.SpeedKmh(), 0.1f);
  EXPECT_EQ(bus.ThrottleInput(), 0.0f);  // released with control
  bus.SetCanBeControlled(true);
  bus.SetThrottle(1);
  w.RunFor(2.0);
  EXPECT_GT(bus.ForwardSpeed(), 1.0f);
  EXPECT_GT(bus.GetTransform().Position().z, 1.0f);  // forward is +Z
  EXPECT_GT(AngleBetween(tyre.GetTransform().LocalRotation(), QuatIdentity()), 1.0f);  // rolling

  // The handbrake alone brings it to a stop.
  bus.SetThrottle(0);
  bus.SetHandbrake(true);
  EXPECT_TRUE(w.RunUntil([&] { return bus.SpeedKmh() < 0.1f; }, 5.0));
}

// A slab marked NotDrivable carries no wheels: a vehicle on it sinks until
// its body rests on the slab, and the body hears the collision.
TEST_F(VehicleTest, WheelsSinkThroughANotDrivableSlabUntilTheBodyMeetsIt) {
  struct Touches : Component {
    int count = 0;
    void OnCollisionStarted(Contact&) override { ++count; }
  };
  auto& slab = w.engine.CreateObject("Water");
  slab.GetTransform().SetPosition({0, 2.0f, 0});
  slab.Add<BoxCollider>().SetSize({20, 1, 20});
  auto& touches = slab.Add<Touches>();
  auto& jeep = MakeJeep(w.engine, {0, 3.2f, 0});
  w.RunFor(2.0);
  EXPECT_EQ(jeep.WheelsOnGround(), 4);  // an ordinary box: it stands on its wheels
  EXPECT_EQ(touches.count, 0);
  const float onWheels = jeep.GetTransform().Position().y;

  slab.Add<NotDrivable>();
  w.RunFor(2.0);
  EXPECT_EQ(jeep.WheelsOnGround(), 0);
  EXPECT_GE(touches.count, 1);
  EXPECT_LT(jeep.GetTransform().Position().y, onWheels - 0.2f);
  EXPECT_GT(jeep.GetTransform().Position().y, 2.0f);  // held by its body, above the flat road
}

TEST_F(VehicleTest, BadWheelRadiusIsRefusedWithALogLine) {
  auto& cart = w.engine.CreateObject("Cart");
  cart.GetTransform().SetPosition({0, 1, 0});
  cart.Add<BoxCollider>().SetSize({1.5f, 0.5f, 2.5f}).SetCenter({0, 0.5f, 0});
  auto& v = cart.Add<RoadVehicle>();
  for (float x : {-0.6f, 0.6f})
    for (float z : {-1.0f, 1.0f}) v.AddWheel({.position = {x, 0.2f, z}, .radius = -1.0f, .driven = true});
  EXPECT_EQ(w.log.Count("RoadVehicle: wheel radius must be greater than 0"), 4);
  EXPECT_EQ(v.Wheels()[0].radius, 0.4f);
  Ready(v).SetThrottle(1);
  w.RunFor(2.0);
  EXPECT_GT(v.ForwardSpeed(), 1.0f);
  EXPECT_TRUE(std::isfinite(v.GetTransform().Position().z));
}

TEST_F(VehicleTest, HeavyBusAndLightJeep) {
  struct Case {
    const char* name;
    std::function<RoadVehicle&(Engine&, Vec3)> make;
    float accelMin, accelMax;  // s from 0 to 50 km/h
    float stopMin, stopMax;    // m from 50 km/h, full brake
    int gearAt50;              // the bus's short gears are used up by then
  };
  const Case cases[] = {{"bus", MakeBus, 6.0f, 16.0f, 15.0f, 32.0f, 3},
                        {"jeep", MakeJeep, 1.5f, 6.0f, 7.0f, 16.0f, 1}};
  for (const Case& c : cases) {
    RoadVehicle& v = Ready(c.make(w.engine, {0, 1.0f, 0}));
    v.SetThrottle(1);
    const float t = Until([&] { return v.SpeedKmh() >= 50.0f; });
    EXPECT_GE(t, c.accelMin) << c.name;
    EXPECT_LE(t, c.accelMax) << c.name;
    EXPECT_LE(v.EngineRpm(), v.tuning.maxRpm) << c.name;
    EXPECT_EQ(v.Gear(), c.gearAt50) << c.name;
    v.SetThrottle(0);
    v.SetBrake(1);
    const Vec3 from = v.GetTransform().Position();
    Until([&] { return v.SpeedKmh() < 0.3f; });
    const float d = Distance(from, v.GetTransform().Position());
    EXPECT_GE(d, c.stopMin) << c.name;
    EXPECT_LE(d, c.stopMax) << c.name;
    EXPECT_NEAR(v.GetTransform().Position().x, 0.0f, 0.5f) << c.name << " runs straight";

    // Reverse from a standstill, no faster than its reverse limit.
    v.SetBrake(0);
    v.SetThrottle(-1);
    w.RunFor(6.0);
    EXPECT_LT(v.ForwardSpeed(), -1.0f) << c.name;
    EXPECT_EQ(v.Gear(), -1) << c.name;
    EXPECT_LE(v.SpeedKmh(), v.tuning.maxReverseKmh + 1.0f) << c.name;
    Remove(&v.Object());
    w.Frame();
  }
}

TEST_F(VehicleTest, TurnsAtSpeedWithoutTipping) {
  for (auto make : {MakeBus, MakeJeep}) {
    RoadVehicle& v = Ready(make(w.engine, {0, 1.0f, 0}));
    v.SetThrottle(1);
    Until([&] { return v.SpeedKmh() >= 40.0f; });
    v.SetThrottle(0.3f);
    v.SetSteer(1);
    float maxRoll = 0, turned = 0;
    float heading = Heading(v.GetTransform());
    for (int i = 0; i < 200; ++i) {
      w.Frame();
      maxRoll = std::max(maxRoll, std::fabs(Roll(v.GetTransform())));
      const float h = Heading(v.GetTransform());
      turned += DeltaAngle(heading, h);
      heading = h;
    }
    EXPECT_EQ(v.WheelsOnGround(), 4) << v.Object().Name();
    EXPECT_LT(maxRoll, 10.0f) << v.Object().Name();
    // Turned right (clockwise seen from above) by a good deal.
    EXPECT_GT(turned, 90.0f) << v.Object().Name();
    EXPECT_NEAR(v.SteerInput(), 1.0f, 1e-4f);
    EXPECT_LT(v.SteerAngle(), v.tuning.lowSpeedSteerAngle);  // the lock shrank with speed
    Remove(&v.Object());
    w.Frame();
  }
}

// A jolt about its long axis (a kerb struck sideways): on its wheels the
// roll damping holds the lean small; in the air the body turns freely.
TEST_F(VehicleTest, RollDampingHoldsAJoltOnTheWheelsOnly) {
  // The largest lean over half a second after the jolt, and the roll rate left then.
  auto jolt = [&](float damping, float height, float& rateLeft) {
    RoadVehicle& v = MakeJeep(w.engine, {0, height, 0});
    v.tuning.rollDamping = damping;
    v.ApplyTuning();
    Ready(v);
    auto* rb = v.Object().Get<RigidBody>();
    rb->SetAngularVelocity(v.GetTransform().Forward() * 6.0f);
    float maxRoll = 0;
    for (int i = 0; i < 25; ++i) {
      w.Frame();
      maxRoll = std::max(maxRoll, std::fabs(Roll(v.GetTransform())));
    }
    rateLeft = std::fabs(glm::dot(rb->AngularVelocity(), v.GetTransform().Forward()));
    Remove(&v.Object());
    w.Frame();
    return maxRoll;
  };
  float rate = 0;
  const float free = jolt(0.0f, 1.0f, rate), damped = jolt(20.0f, 1.0f, rate);
  EXPECT_GT(free, 15.0f) << "the jolt rolls it well over on its springs";
  EXPECT_LT(damped, free * 0.25f);
  jolt(20.0f, 60.0f, rate);
  EXPECT_GT(rate, 5.0f) << "falling, it keeps turning";
}

struct StopBox : Component {
  bool inside = false;
  int entries = 0;
  void OnTriggerEntered(Collider& c) override {
    if (!c.Object().CompareTag("Player")) return;
    inside = true;
    ++entries;
  }
  void OnTriggerExited(Collider& c) override {
    if (c.Object().CompareTag("Player")) inside = false;
  }
};

TEST_F(VehicleTest, BusDrivesTheRoadTurnsTheCornerAndStopsInTheBox) {
  RoadVehicle& bus = MakeBus(w.engine, {0, 1.0f, 0});
  bus.Object().SetTag("Player");
  // 200 m north, a right-hand bend of radius 20 m, 40 m east to the stop.
  std::vector<Vec3> path;
  for (float z = 0; z <= 200.0f; z += 4.0f) path.push_back({0, 0, z});
  for (int i = 1; i <= 12; ++i) {
    const float a = glm::radians(90.0f * i / 12.0f);
    path.push_back({20.0f - 20.0f * std::cos(a), 0, 200.0f + 20.0f * std::sin(a)});
  }
  for (float x = 24.0f; x <= 60.0f; x += 4.0f) path.push_back({x, 0, 220.0f});
  auto& box = w.engine.CreateObject("StopBox");
  box.GetTransform().SetPosition({60, 1.5f, 220});
  box.Add<BoxCollider>().SetSize({16, 3, 5}).SetTrigger(true);
  auto& stop = box.Add<StopBox>();

  Ready(bus);
  auto& driver = bus.Object().Add<PathDriver>();
  driver.SetPath(path);
  float maxRoll = 0, maxPitch = 0, maxZ = 0, maxOff = 0;
  const bool done = w.RunUntil(
      [&] {
        const Transform& t = bus.GetTransform();
        maxRoll = std::max(maxRoll, std::fabs(Roll(t)));
        maxPitch = std::max(maxPitch, std::fabs(Pitch(t)));
        maxZ = std::max(maxZ, t.Position().z);
        if (t.Position().z < 195.0f) maxOff = std::max(maxOff, std::fabs(t.Position().x));
        return driver.Arrived() && bus.SpeedKmh() < 0.2f;
      },
      120.0);
  ASSERT_TRUE(done) << "at " << bus.GetTransform().Position().x << ", "
                    << bus.GetTransform().Position().z << " speed " << bus.SpeedKmh()
                    << " next " << driver.NextPoint();
  const Transform& t = bus.GetTransform();
  EXPECT_GT(maxZ, 200.0f);
  EXPECT_LT(maxOff, 1.5f);  // kept to the road on the straight
  EXPECT_NEAR(t.Position().x, 60.0f, 3.0f);
  EXPECT_NEAR(t.Position().z, 220.0f, 1.5f);
  EXPECT_NEAR(Heading(t), 90.0f, 8.0f);
  EXPECT_LT(maxRoll, 8.0f);
  EXPECT_LT(maxPitch, 6.0f);
  EXPECT_TRUE(stop.inside);
  EXPECT_EQ(stop.entries, 1);
  w.RunFor(3.0);  // stays put on its brakes
  EXPECT_NEAR(t.Position().x, 60.0f, 3.0f);
  EXPECT_LT(bus.SpeedKmh(), 0.2f);
}

}  // namespace
}  // namespace engine
