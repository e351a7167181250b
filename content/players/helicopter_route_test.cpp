// Each helicopter level flown as its objective tells a person to: hold power
// to climb, then fly forward at full power
// (which then holds by itself) and full forward stick all the way, the left
// thumb on the stick and the right one on the yaw buttons. The helicopter
// must stay clear of every roof it passes by a margin and arrive over its
// landing pad well within the level's time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/levels/level_data.h"
#include "content/players/flight_plan.h"
#include "content/players/level_session.h"
#include "content/register.h"
#include "content/scenes/gameplay/vehicle_handling.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_world.h"
#include "game/vehicles/helicopter_controller.h"

namespace {

// Metres a full-forward cruise keeps between the helicopter and anything
// below it, the roofs included.
constexpr float kRoofMargin = 15.0f;
constexpr float kClimbTo = 30.0f;  // a person climbs a while before flying off

class HelicopterRoute : public ::testing::TestWithParam<int> {};

TEST_P(HelicopterRoute, FullForwardStickClearsTheRoofsAllTheWay) {
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  const content::LevelRecord& L = content::ShippedCatalogue().levels[GetParam()];
  autoplay::LevelSession s(w.engine, L);
  ASSERT_TRUE(s.Start());
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  engine::SceneObject* heli = s.Object(L.vehicle);
  ASSERT_NE(heli, nullptr);
  auto* h = heli->Get<HelicopterController>();
  auto* body = heli->Get<engine::RigidBody>();
  s.WaitFor(1.0f);

  // The tallest roof near the straight line from the pad to the target.
  const engine::Vec3 from = L.route.front().pos, to = L.route.back().pos;
  float tallest = 0;
  for (auto* c : w.engine.FindAll<engine::BoxCollider>()) {
    const std::string& n = c->Object().Name();
    if (n.rfind("Building", 0) != 0) continue;
    const engine::Vec3 p = c->Object().GetTransform().Position();
    const engine::Vec2 a{from.x, from.z}, b{to.x, to.z}, q{p.x, p.z};
    const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    if (glm::length(q - (a + (b - a) * t)) < 30.0f) tallest = std::max(tallest, p.y + c->Size().y * 0.5f);
  }
  const float hold = content::FullForwardHoldHeight(L.kind == content::LevelKind::CargoHelicopter
                                                        ? content::CargoHelicopterHandling()
                                                        : content::PassengerHelicopterHandling());
  EXPECT_GE(hold - tallest, kRoofMargin) << "tallest roof on the way " << tallest << " m";

  auto& fingers = s.Pointer();
  engine::RaycastOptions opt;
  opt.ignore = body;
  auto clearance = [&] {
    engine::RaycastHit hit;
    // From a little above its origin: resting on the pad, the origin is level with the pad's top.
    const engine::Vec3 from = body->Position() + engine::Vec3(0, 1, 0);
    return engine::PhysicsWorld::Of(w.engine).Raycast(from, {0, -1, 0}, 400, &hit, opt) ? hit.distance - 1.0f
                                                                                        : 400.0f;
  };
  auto steer = [&] {
    const engine::Vec3 d = to - body->Position();
    const float err = autoplay::WrapDegrees(autoplay::Bearing({d.x, 0, d.z}) -
                                            autoplay::Bearing(heli->GetTransform().Forward()));
    fingers.Hold(err > 4 ? "TurnRight" : err < -4 ? "TurnLeft" : "", false, autoplay::kTapFinger);
  };
  auto distance = [&] { return std::hypot(to.x - body->Position().x, to.z - body->Position().z); };

  fingers.Hold("PowerUp", false, autoplay::kTapFinger);
  ASSERT_TRUE(s.WaitUntil([&] { return clearance() >= kClimbTo; }, 30, "the climb")) << s.Note();
  // The power holds once let go: the right thumb turns towards the target.
  ASSERT_FLOAT_EQ(h->EngineForce(), HelicopterController::kMaxPower);
  fingers.Hold("Forward", false, autoplay::kPedalFinger);
  const double start = s.GameSeconds();
  float lowest = 1e9f;
  bool touched = false;
  ASSERT_TRUE(s.WaitUntil([&] { return distance() < 15.0f; }, L.timeLimit * 0.5f, "the crossing", [&] {
    steer();
    lowest = std::min(lowest, clearance());
    touched |= h->IsOnGround;
  })) << autoplay::ResultName(s.Outcome()) << " " << s.Note() << " at " << body->Position().x << " "
      << body->Position().y << " " << body->Position().z << " after " << s.GameSeconds() << " s";
  EXPECT_GE(lowest, kRoofMargin) << "the lowest clearance over what lay below";
  std::printf("level %d: holds %.1f m at full forward, tallest roof on the way %.1f m, lowest clearance %.1f m, "
              "crossing %.0f s\n",
              L.index, hold, tallest, lowest, s.GameSeconds() - start);
  EXPECT_FALSE(touched) << "nothing is touched on the way";
  EXPECT_LT(s.GameSeconds() - start, L.timeLimit * 0.4) << "the crossing takes most of the level's time";
  fingers.LetGoAll();
}

INSTANTIATE_TEST_SUITE_P(HelicopterLevels, HelicopterRoute, ::testing::Values(3, 8, 11, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
