// Every road vehicle driven as a person would at its top speed: the gas held
// with one thumb, full lock held with the other for 1, 2 or 4 seconds either
// way, then the brake. Five seconds later it stands on its wheels again, whether
// it skidded round or turned over and was set back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "content/levels/level_data.h"
#include "content/players/level_session.h"
#include "content/register.h"
#include "content/scenes/gameplay/player_readout.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_image.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/vehicles/land_car_controller.h"
#include "game/vehicles/overturn_recovery.h"

namespace {

struct Turn {
  const char* vehicle;
  const char* button;
  float seconds;
};

void PrintTo(const Turn& t, std::ostream* os) { *os << t.vehicle << " " << t.button << " " << t.seconds << " s"; }

class FullLock : public ::testing::TestWithParam<Turn> {};

// Long flat runs northwards, the turn away from the lake: Mill Street from
// level 14's start for a left turn, West Street from level 5's for a right.
int LevelFor(const Turn& t) { return std::string(t.button) == "SteerLeft" ? 14 : 5; }

TEST_P(FullLock, AtTopSpeedEndsUpright) {
  const Turn turn = GetParam();
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  const content::LevelRecord& L = content::ShippedCatalogue().levels[LevelFor(turn)];
  autoplay::LevelSession s(w.engine, L);
  ASSERT_TRUE(s.Start());
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  // The vehicle is handed over the way a switch bay does it.
  auto* cars = w.engine.FindFirst<LandCarController>();
  engine::SceneObject* v = s.Object(turn.vehicle);
  ASSERT_TRUE(cars && v);
  // Handed over twice: the level's own vehicle stands on the start pose until
  // the first hand-over switches it off half a second later.
  cars->SelectingVehicle(v);
  s.WaitFor(1.0f);
  cars->SelectingVehicle(v);
  s.WaitFor(1.0f);
  auto* car = v->Get<engine::RoadVehicle>();
  auto& fingers = s.Pointer();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Active("Accelerator") && s.Active(turn.button); }, 5, "the pedals"));
  fingers.Hold("Accelerator", false, autoplay::kPedalFinger);
  ASSERT_EQ(fingers.Held(autoplay::kPedalFinger), "Accelerator");
  // Top speed: until it stops gaining, or the street runs short.
  float best = 0, bestAt = static_cast<float>(s.GameSeconds());
  s.WaitUntil(
      [&] { return s.GameSeconds() - bestAt > 1.5f || v->GetTransform().Position().z > 100; }, 40, "top speed",
      [&] {
        if (car->SpeedKmh() > best + 0.5f) best = car->SpeedKmh(), bestAt = static_cast<float>(s.GameSeconds());
      });
  const float top = car->SpeedKmh();
  std::printf("pos %.0f %.1f %.0f t %.1f\n", v->GetTransform().Position().x, v->GetTransform().Position().y, v->GetTransform().Position().z, s.GameSeconds());
  fingers.Hold(turn.button, false, autoplay::kSteerFinger);
  float lowest = 1;
  s.WaitFor(turn.seconds, [&] { lowest = std::min(lowest, glm::dot(v->GetTransform().Up(), {0, 1, 0})); });
  // Off the lock and onto the brake, as a person does after a skid.
  fingers.LetGo(autoplay::kSteerFinger);
  fingers.Hold("Brake", false, autoplay::kPedalFinger);
  s.WaitFor(5.0f, [&] { lowest = std::min(lowest, glm::dot(v->GetTransform().Up(), {0, 1, 0})); });
  fingers.LetGoAll();
  EXPECT_EQ(s.Outcome(), autoplay::Result::Playing) << autoplay::ResultName(s.Outcome());
  const float upright = glm::dot(v->GetTransform().Up(), {0, 1, 0});
  EXPECT_GT(upright, 0.9f) << turn.vehicle << " at " << top << " km/h, lowest " << lowest;
  EXPECT_GE(car->WheelsOnGround(), 3) << turn.vehicle << " at " << v->GetTransform().Position().x << " " << v->GetTransform().Position().y << " " << v->GetTransform().Position().z;
  std::printf("%s %s %.0f s: top %.0f km/h, lowest upright %.2f, now %.2f, set back %d\n", turn.vehicle, turn.button,
              turn.seconds, top, lowest, upright, v->Get<OverturnRecovery>()->SetBacks());
}

std::vector<Turn> Cases() {
  std::vector<Turn> out;
  for (const char* v : {"Bus", "TrailerTruck", "CargoTruck", "CargoTruck2", "Jeep", "Jeep2"})
    for (const char* b : {"SteerLeft", "SteerRight"})
      for (float t : {1.0f, 2.0f, 4.0f}) out.push_back({v, b, t});
  return out;
}

INSTANTIATE_TEST_SUITE_P(RoadVehicles, FullLock, ::testing::ValuesIn(Cases()), [](const auto& info) {
  const Turn& t = info.param;
  return std::string(t.vehicle) + (std::string(t.button) == "SteerLeft" ? "Left" : "Right") +
         std::to_string(static_cast<int>(t.seconds)) + "s";
});

// Level 16 on the keyboard: the up key held 7 s along Lake Avenue (about
// 112 km/h) and on, full lock held 1.5 or 4 s on top of it. A right turn
// takes the jeep over the kerb, the pavement and the grass, across the
// corner of the lake's beach and, held long, on into the rail at the
// city's rim; a left one towards the blocks. Whichever, it skids and rides
// what it meets: never more than about a metre higher than it stands on its
// wheels, upright all through and still 5 s after the lock.
struct KeyTurn {
  engine::Key key;
  float seconds;
  int lateFrames;  // after the objective's OK, before the up key
};

void PrintTo(const KeyTurn& t, std::ostream* os) {
  *os << (t.key == engine::Key::Left ? "left " : "right ") << t.seconds << " s, " << t.lateFrames << " frames late";
}

class LakeAvenueLock : public ::testing::TestWithParam<KeyTurn> {
 protected:
  void TearDown() override {
    for (engine::Key k : {engine::Key::Up, engine::Key::Down, engine::Key::Left, engine::Key::Right})
      engine::Input::FeedKey(k, false);
  }
};

TEST_P(LakeAvenueLock, TheJeepSkidsOnItsWheels) {
  const KeyTurn turn = GetParam();
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  const content::LevelRecord& L = content::ShippedCatalogue().levels[16];
  autoplay::LevelSession s(w.engine, L);
  ASSERT_TRUE(s.Start());
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  engine::SceneObject* jeep = s.Object(L.vehicle);
  ASSERT_NE(jeep, nullptr);
  content::PlayerReadout r;
  std::string why;
  s.WaitFor(static_cast<float>(turn.lateFrames) * autoplay::kFrameDelta);
  engine::Input::FeedKey(engine::Key::Up, true);
  s.WaitFor(7.0f);
  ASSERT_TRUE(content::ReadPlayer(w.engine, r, why)) << why;
  EXPECT_GT(r.speedKmh, 100.0f);
  const float standing = r.height;
  float highest = 0, lowest = 1;
  engine::Vec3 highestAt{0}, lowestAt{0};
  auto watch = [&] {
    if (!content::ReadPlayer(w.engine, r, why)) return;
    if (r.height - standing > highest) highest = r.height - standing, highestAt = r.position;
    if (r.upright < lowest) lowest = r.upright, lowestAt = r.position;
  };
  engine::Input::FeedKey(turn.key, true);
  s.WaitFor(turn.seconds, watch);
  engine::Input::FeedKey(turn.key, false);
  s.WaitFor(5.0f, watch);
  engine::Input::FeedKey(engine::Key::Up, false);
  EXPECT_LE(highest, 1.0f) << "off the ground at " << highestAt.x << " " << highestAt.y << " " << highestAt.z;
  EXPECT_GT(lowest, 0.7f) << "tipped at " << lowestAt.x << " " << lowestAt.y << " " << lowestAt.z;
  ASSERT_TRUE(content::ReadPlayer(w.engine, r, why)) << why;
  EXPECT_GT(r.upright, 0.7f);
  EXPECT_EQ(jeep->Get<OverturnRecovery>()->SetBacks(), 0) << "it never lay on its side";
}

// A few frames either way put the jeep on another line over the beach, into
// the rail or past the corner of a block: a spread of the starts a person
// might make, each its own case.
std::vector<KeyTurn> KeyTurns() {
  std::vector<KeyTurn> out;
  for (engine::Key k : {engine::Key::Right, engine::Key::Left})
    for (float t : {1.5f, 4.0f})
      for (int late : {0, 2, 9, 18, 33, 55}) out.push_back({k, t, late});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Level16, LakeAvenueLock, ::testing::ValuesIn(KeyTurns()), [](const auto& info) {
  const KeyTurn& t = info.param;
  return std::string(t.key == engine::Key::Left ? "Left" : "Right") + std::to_string(static_cast<int>(t.seconds * 10)) +
         "ds" + std::to_string(t.lateFrames) + "late";
});

// A vehicle that still ends on its roof (here: turned over where it stands)
// is set back on its wheels 2.5 s later, on the same spot, facing along the
// road, behind a short fade; it is driven on through the pedals afterwards.
TEST(SetBack, AnOverturnedVehicleStandsOnItsWheelsAgainFacingAlongTheRoad) {
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  const content::LevelRecord& L = content::ShippedCatalogue().levels[16];
  autoplay::LevelSession s(w.engine, L);
  ASSERT_TRUE(s.Start());
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  engine::SceneObject* jeep = s.Object(L.vehicle);
  ASSERT_NE(jeep, nullptr);
  s.WaitFor(1.0f);
  auto* body = jeep->Get<engine::RigidBody>();
  // On its roof across Lake Avenue, nose pointing 30 degrees off the road.
  const engine::Vec3 at = body->Position() + engine::Vec3(0, 1.5f, 0);
  body->SetPosition(at);
  body->SetRotation(engine::FromEuler({0, 300, 180}));
  auto* recovery = jeep->Get<OverturnRecovery>();
  ASSERT_NE(recovery, nullptr);
  engine::SceneObject* fade = w.engine.FindByNameIncludingInactive("SetBackFade");
  ASSERT_NE(fade, nullptr);
  float darkest = 0, firstDark = -1;
  const double t0 = s.GameSeconds();
  s.WaitFor(4.0f, [&] {
    if (fade->ActiveSelf()) {
      darkest = std::max(darkest, fade->Get<engine::UiImage>()->color.a);
      if (firstDark < 0) firstDark = static_cast<float>(s.GameSeconds() - t0);
    }
  });
  EXPECT_EQ(recovery->SetBacks(), 1);
  EXPECT_GT(darkest, 0.9f) << "the screen fades";
  EXPECT_GE(firstDark, 2.0f);
  EXPECT_LE(firstDark, 3.0f);
  EXPECT_FALSE(fade->ActiveSelf()) << "and comes back";
  const engine::Vec3 p = body->Position();
  EXPECT_LT(std::hypot(p.x - at.x, p.z - at.z), 1.0f) << "on the same spot";
  EXPECT_GT(glm::dot(jeep->GetTransform().Up(), {0, 1, 0}), 0.95f);
  const engine::Vec3 f = jeep->GetTransform().Forward();
  EXPECT_GT(std::fabs(f.x), 0.98f) << "facing along Lake Avenue (east-west)";
  EXPECT_TRUE(w.log.Contains("Vehicle set back on its wheels"));

  auto* car = jeep->Get<engine::RoadVehicle>();
  s.Pointer().Hold("Accelerator", false, autoplay::kPedalFinger);
  s.WaitFor(3.0f);
  EXPECT_GT(car->SpeedKmh(), 20.0f) << "it drives on";
  EXPECT_EQ(s.Outcome(), autoplay::Result::Playing);
}

}  // namespace
