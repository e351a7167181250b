// The shipped gameplay scene's lake and rim with the real vehicles: every
// road vehicle and both helicopters that come into the lake from any shore,
// slow or fast, fail the level a second after they touch the water; the
// rails at the rim stop a vehicle at full speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/city_builder.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/gameplay/game_play_controller.h"
#include "game/vehicles/land_car_controller.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The shipped city; its data is an embedded resource, there once the game registered.
const content::City& City() {
  static const bool registered = [] {
    engine::TestWorld w;
    content::RegisterAll(w.engine);
    return true;
  }();
  (void)registered;
  return content::ShippedCity();
}

struct Shore {
  const char* name;
  Vec2 edge;    // middle of the lake's side
  Vec3 inward;  // towards the water
  float yaw;
};

std::vector<Shore> ShoresOf(const content::WaterArea& w) {
  const Vec2 c = (w.min + w.max) * 0.5f;
  return {{"south", {c.x, w.min.y}, {0, 0, 1}, 0},
          {"north", {c.x, w.max.y}, {0, 0, -1}, 180},
          {"west", {w.min.x, c.y}, {1, 0, 0}, 90},
          {"east", {w.max.x, c.y}, {-1, 0, 0}, 270}};
}

struct Scene {
  engine::TestWorld w{1.0f / 50.0f};
  explicit Scene(int level) {
    content::RegisterAll(w.engine);
    engine::Prefs::SetInt("SelectedLevel", level);
    w.engine.LoadSceneNow("Gameplay");
    w.Frames(2);
    w.engine.FindFirst<GamePlayController>()->ObjectiveOkButtonClick();
    w.Frames(2);
  }
  engine::SceneObject& Object(const std::string& name) { return *w.engine.FindByNameIncludingInactive(name); }
  bool Failed() { return Object("GameFailScreen").ActiveSelf(); }
  double Now() const { return engine::Time::gameTime; }
};

struct Outcome {
  bool failed = false;
  double touchToFail = -1;  // game seconds from the first touch to the failed screen
  Vec3 at{0};
};

// Runs until the failed screen shows or limit game seconds pass; perFrame
// works the controls.
template <class F>
Outcome RunToFailure(Scene& s, engine::SceneObject& vehicle, double limit, F perFrame) {
  Outcome o;
  double touched = -1;
  const double end = s.Now() + limit;
  while (s.Now() < end && !s.Failed()) {
    perFrame();
    s.w.Frame();
    if (touched < 0 && s.w.log.Contains("Underwater detected")) touched = s.Now();
  }
  o.failed = s.Failed();
  if (o.failed && touched >= 0) o.touchToFail = s.Now() - touched;
  o.at = vehicle.GetTransform().Position();
  return o;
}

struct RoadCase {
  const char* vehicle;
  int level;  // a level of its family; the second models are handed over by the selector
  float halfLength;
};

const RoadCase kRoadVehicles[] = {{"Bus", 2, 5.5f},        {"TrailerTruck", 5, 7.0f}, {"CargoTruck", 9, 4.0f},
                                  {"CargoTruck2", 9, 4.0f}, {"Jeep", 13, 2.1f},        {"Jeep2", 13, 2.1f}};

TEST(Lake, EveryRoadVehicleFromEveryShoreAtAnySpeedFailsOneSecondAfterTouchingTheWater) {
  const content::City& city = City();
  ASSERT_FALSE(city.water.empty());
  const content::WaterArea& lake = city.water.front();
  std::vector<std::string> faults;
  for (const RoadCase& rc : kRoadVehicles)
    for (const Shore& shore : ShoresOf(lake))
      for (float kmh : {0.0f, 25.0f, 80.0f}) {
        Scene s(rc.level);
        engine::SceneObject& v = s.Object(rc.vehicle);
        s.w.engine.FindFirst<LandCarController>()->SelectingVehicle(&v);
        s.w.Frames(2);
        auto* car = v.Get<engine::RoadVehicle>();
        auto* controls = s.w.engine.FindFirst<engine::DrivingControls>();
        ASSERT_TRUE(car && controls);
        // Nose a metre and a half short of the water's edge, facing it.
        const float back = rc.halfLength + 1.5f;
        const Vec3 start = Vec3(shore.edge.x, 1.2f, shore.edge.y) - shore.inward * back;
        v.GetTransform().SetPosition(start);
        v.GetTransform().SetEulerAngles({0, shore.yaw, 0});
        v.Get<engine::RigidBody>()->SetVelocity(shore.inward * (kmh / 3.6f));
        v.Get<engine::RigidBody>()->SetAngularVelocity(Vec3(0));
        const Outcome o = RunToFailure(s, v, 30.0, [&] {
          // Slow: the accelerator only while below walking pace; else held down.
          controls->PressAccelerator(kmh > 0 || car->SpeedKmh() < 4.0f);
        });
        const std::string what = std::string(rc.vehicle) + " from the " + shore.name + " at " +
                                 std::to_string(static_cast<int>(kmh)) + " km/h";
        if (!o.failed)
          faults.push_back(what + ": no failure, stands at (" + std::to_string(o.at.x) + ", " +
                           std::to_string(o.at.y) + ", " + std::to_string(o.at.z) + ")");
        else if (std::abs(o.touchToFail - 1.0) > 0.06)
          faults.push_back(what + ": failed " + std::to_string(o.touchToFail) + " s after the touch");
      }
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (auto& f : faults) all += f + "\n";
    return all;
  }();
}

TEST(Lake, BothHelicoptersComingDownOnTheWaterOffEveryShoreFail) {
  const content::WaterArea& lake = City().water.front();
  std::vector<std::string> faults;
  for (auto [name, level] : {std::pair{"PassengerHelicopter", 3}, std::pair{"CargoHelicopter", 8}})
    for (const Shore& shore : ShoresOf(lake)) {
      Scene s(level);
      engine::SceneObject& h = s.Object(name);
      // Past the shore's slope, a few metres up, moving out over the water.
      h.GetTransform().SetPosition(Vec3(shore.edge.x, 3.0f, shore.edge.y) + shore.inward * (content::kShoreWidth + 4.0f));
      h.GetTransform().SetEulerAngles({0, shore.yaw, 0});
      h.Get<engine::RigidBody>()->SetVelocity(shore.inward * 5.0f);
      const Outcome o = RunToFailure(s, h, 20.0, [] {});
      if (!o.failed || std::abs(o.touchToFail - 1.0) > 0.06)
        faults.push_back(std::string(name) + " from the " + shore.name + ": " +
                         (o.failed ? "failed " + std::to_string(o.touchToFail) + " s after the touch" : "no failure") +
                         " at (" + std::to_string(o.at.x) + ", " + std::to_string(o.at.y) + ", " +
                         std::to_string(o.at.z) + ")");
    }
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (auto& f : faults) all += f + "\n";
    return all;
  }();
}

TEST(Lake, TheShoreAboveTheWaterlineCarriesWheelsAndTheSurfaceDoesNot) {
  Scene s(2);
  const content::WaterArea& lake = City().water.front();
  auto& world = engine::PhysicsWorld::Of(s.w.engine);
  engine::RaycastHit hit;
  // A metre in from the edge the sand is barely below the ground...
  ASSERT_TRUE(world.Raycast({(lake.min.x + lake.max.x) * 0.5f, 5, lake.min.y + 1.0f}, {0, -1, 0}, 20, &hit));
  EXPECT_NEAR(hit.point.y, -content::kShoreDrop / content::kShoreWidth, 0.05f);
  EXPECT_FALSE(hit.collider->Object().CompareTag("Water"));
  // ...and in the middle a ray meets the water's solid collider under the surface.
  ASSERT_TRUE(world.Raycast({(lake.min.x + lake.max.x) * 0.5f, 5, (lake.min.y + lake.max.y) * 0.5f}, {0, -1, 0}, 20,
                            &hit));
  EXPECT_TRUE(hit.collider->Object().CompareTag("Water"));
  EXPECT_NEAR(hit.point.y, lake.surfaceY - content::kWaterColliderDepth, 0.01f);
}

TEST(CityEdge, ARoadVehicleAtFullSpeedIsHeldByTheRailAtTheStreetEnds) {
  const content::City& city = City();
  // The rail stands just beyond the outer pavements.
  float outer = 0;
  for (const auto& r : city.roads) outer = std::max({outer, std::abs(r.from.x), std::abs(r.from.y), std::abs(r.to.x),
                                                     std::abs(r.to.y)});
  const float rail = outer + city.pavementWidth;
  std::vector<std::string> faults;
  // Straight along a street to its end, the accelerator held all the way.
  struct Run {
    const char* vehicle;
    int level;
    Vec3 start;
    float yaw;
  };
  // Long run-ups: a bus or a truck at full speed climbs a rail-high box.
  const Run runs[] = {{"Jeep", 13, {3, 1.2f, -200}, 0},          {"Bus", 2, {200, 1.2f, -3}, 270},
                      {"TrailerTruck", 5, {-3, 1.2f, 200}, 180}, {"CargoTruck", 9, {-200, 1.2f, 3}, 90},
                      {"Jeep", 13, {237, 1.2f, -100}, 0}};
  for (const Run& r : runs) {
    Scene s(r.level);
    engine::SceneObject& v = s.Object(r.vehicle);
    auto* controls = s.w.engine.FindFirst<engine::DrivingControls>();
    v.GetTransform().SetPosition(r.start);
    v.GetTransform().SetEulerAngles({0, r.yaw, 0});
    const double end = s.Now() + 60.0;
    float top = 0;
    while (s.Now() < end && !s.Failed()) {
      controls->PressAccelerator(true);
      s.w.Frame();
      top = std::max(top, v.Get<engine::RoadVehicle>()->SpeedKmh());
    }
    const Vec3 p = v.GetTransform().Position();
    const std::string what = std::string(r.vehicle) + " heading " + std::to_string(static_cast<int>(r.yaw));
    if (s.Failed() || std::abs(p.x) > rail || std::abs(p.z) > rail || p.y < -1)
      faults.push_back(what + ": got to (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                       std::to_string(p.z) + ")");
    if (top < 40) faults.push_back(what + ": only reached " + std::to_string(top) + " km/h");
  }
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (auto& f : faults) all += f + "\n";
    return all;
  }();
}

}  // namespace
