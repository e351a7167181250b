// The living city in the real gameplay scene: the built-in driver plays road
// levels through the on-screen controls with slow cars put in its lane
// ahead of it; every level still completes, and no car stays in the
// vehicle's path for more than a few seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/players/level_session.h"
#include "content/players/road_pilot.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/testing/test_world.h"
#include "game/traffic/traffic.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class EachFrame : public engine::Component {
 public:
  std::function<void()> each;
  void OnLateFrame() override {
    if (each) each();
  }
};

// The lane a pose stands in: (road, dir, s), or road -1.
void LaneOf(const RoadNetwork& net, Vec2 p, float yawDeg, int& road, int& dir, float& s) {
  road = -1;
  const Vec2 heading{std::sin(glm::radians(yawDeg)), std::cos(glm::radians(yawDeg))};
  for (int r = 0; r < net.RoadCount(); ++r) {
    float across = 0;
    const float at = net.Project(r, p, &across);
    if (std::abs(across) > net.Road(r).width * 0.5f || at < 0 || at > net.Length(r)) continue;
    const float along = glm::dot(heading, net.Direction(r, 1));
    if (std::abs(along) < 0.9f) continue;
    road = r;
    dir = along > 0 ? 1 : -1;
    s = at;
    return;
  }
}

class TrafficScene : public ::testing::TestWithParam<int> {};

TEST_P(TrafficScene, SlowCarsInTheLaneAheadNeverHoldUpTheLevel) {
  engine::TestWorld w(autoplay::kFrameDelta);
  engine::Random::Seed(1);
  content::RegisterAll(w.engine);
  const content::LevelRecord& level = content::ShippedCatalogue().levels[static_cast<size_t>(GetParam())];
  ASSERT_FALSE(level.IsHelicopter());
  autoplay::LevelSession s(w.engine, level);
  ASSERT_TRUE(s.Start());
  auto* traffic = w.engine.FindFirst<Traffic>();
  ASSERT_NE(traffic, nullptr);
  w.Frame();  // the cars take their places

  int road = -1, dir = 1;
  float s0 = 0;
  LaneOf(*traffic->network, {level.startPos.x, level.startPos.z}, level.startYaw, road, dir, s0);
  ASSERT_GE(road, 0) << "the level starts off the lanes";
  int placed = 0;
  for (float ahead : {35.0f, 55.0f, 75.0f}) {
    const float at = s0 + dir * ahead;
    if (at < 15 || at > traffic->network->Length(road) - 15) continue;
    auto& car = traffic->Cars()[static_cast<size_t>(placed++)];
    traffic->PlaceCar(car, road, dir, at);
    car.cruise = 1.5f;  // crawling
  }
  ASSERT_GT(placed, 0);

  // Measured from the models and the player's vehicle alone.
  std::vector<double> inWay(traffic->Cars().size(), 0.0);
  double worst = 0;
  int encounters = 0;
  w.engine.CreateObject("Watch").Add<EachFrame>().each = [&] {
    engine::SceneObject* player = nullptr;
    for (engine::SceneObject* o : w.engine.FindAllByTag("Player"))
      if (o->Get<engine::BoxCollider>() && o->GetTransform().Position().y < 4 &&
          glm::length(Vec2(o->GetTransform().Position().x, o->GetTransform().Position().z)) < 300)
        player = o;
    if (!player) return;
    const Vec3 p3 = player->GetTransform().Position(), f3 = player->GetTransform().Forward();
    const Vec2 p{p3.x, p3.z}, f = glm::normalize(Vec2(f3.x, f3.z));
    const Vec3 size = player->Get<engine::BoxCollider>()->Size();
    for (size_t i = 0; i < traffic->Cars().size(); ++i) {
      const Vec3 c3 = traffic->Cars()[i].object->GetTransform().Position();
      const Vec2 r = Vec2(c3.x, c3.z) - p;
      const float along = glm::dot(r, f), across = std::abs(r.x * f.y - r.y * f.x);
      const bool blocking = along > 0 && along < size.z * 0.5f + 15 && across < size.x * 0.5f + 1.5f;
      if (blocking && inWay[i] == 0) ++encounters;
      inWay[i] = blocking ? inWay[i] + w.dt : 0.0;
      worst = std::max(worst, inWay[i]);
    }
  };
  autoplay::PlayRoadLevel(s);
  EXPECT_EQ(s.Outcome(), autoplay::Result::Completed) << s.Note();
  EXPECT_GT(encounters, 0) << "the vehicle never met the cars put in its way";
  EXPECT_LT(worst, 4.0) << "a car stayed in the vehicle's path";
}

// A bus level with boarding, one with a pickup point and parking, a
// trailer truck, a cargo truck and a jeep.
INSTANTIATE_TEST_SUITE_P(Levels, TrafficScene, ::testing::Values(0, 2, 5, 9, 13));

}  // namespace
