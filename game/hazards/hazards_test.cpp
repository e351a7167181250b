/*
 * Runs the hazard components in a simulated world that the tests step by frames or seconds. The
 * level tests register a scene built on the shared gameplay test scene, add a hazard and a car,
 * load it, and press the objective's OK button before any timing starts. Results are read from the
 * log and from whether the fail screen is active. The remaining tests need just a bare world and
 * one small component each.
 */
#include "game/hazards/hazards.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_world.h"
#include "game/gameplay/gameplay_test_scene.h"

namespace {

using engine::TestWorld;

void LoadWithWater(TestWorld& w, const char* dropTag) {
  // The lambda keeps its own copy of the text, so building the scene does not depend on the
  // caller's pointer.
  std::string tag = dropTag;
  gameplay_test::RegisterGameplayTestScene(w.engine);
  w.engine.Scenes().Register("Gameplay", [tag](engine::Engine& e) {
    gameplay_test::BuildGameplayTestScene(e, {});
    auto& water = e.CreateObject("Lake");
    water.Add<engine::BoxCollider>().SetSize({40, 1, 40});
    water.Add<UnderWaterDetection>();
    auto& car = e.CreateObject("Car");
    car.SetTag(tag);
    // The car starts above the lake and has to fall onto it: with centred boxes its underside is
    // at 2.5 and the water's top at 0.5.
    car.GetTransform().SetPosition({0, 3, 0});
    car.Add<engine::BoxCollider>().SetSize({2, 1, 4});
    car.Add<engine::RigidBody>().SetMass(1000);
  });
  w.engine.LoadSceneNow("Gameplay");
  w.Frame();
  GameplayTestScene::Find(w.engine).controller->ObjectiveOkButtonClick();
}

// The search includes inactive objects because the screen is inactive until the level fails.
bool Failed(TestWorld& w) { return w.engine.FindByNameIncludingInactive("GameFailScreen")->ActiveSelf(); }

TEST(WaterHazard, APlayerVehicleInTheWaterFailsTheLevelOneSecondLater) {
  TestWorld w;
  LoadWithWater(w, "Player");
  ASSERT_TRUE(w.RunUntil([&] { return w.log.Contains("Underwater detected"); }, 3.0));
  double touched = engine::Time::gameTime;
  EXPECT_FALSE(Failed(w));
  ASSERT_TRUE(w.RunUntil([&] { return Failed(w); }, 2.0));
  // Both moments are seen at frame steps, so the measured second may be off by a little.
  EXPECT_NEAR(engine::Time::gameTime - touched, 1.0, 0.05);
}

// The car falls into the same water; the missing tag alone makes the difference.
TEST(WaterHazard, UntaggedObjectsDoNothing) {
  TestWorld w;
  LoadWithWater(w, "Untagged");
  w.RunFor(3.0);
  EXPECT_FALSE(w.log.Contains("Underwater detected"));
  EXPECT_FALSE(Failed(w));
}

// A vehicle left standing at where, with the watch over a 100 m city.
engine::SceneObject& LoadWithWatch(TestWorld& w, const char* tag, engine::Vec3 where) {
  // Statics let the lambda below work without captures. Each call overwrites them before it loads
  // its scene, so the car gets the values of the latest call.
  static std::string t;
  static engine::Vec3 at;
  t = tag;
  at = where;
  gameplay_test::RegisterGameplayTestScene(w.engine);
  w.engine.Scenes().Register("Gameplay", [](engine::Engine& e) {
    gameplay_test::BuildGameplayTestScene(e, {});
    auto& watch = e.CreateObject("OffWorld").Add<OffWorldDetection>();
    // One number fills both components, so the square runs from -50 to 50 in x and z.
    watch.CityMin = engine::Vec2(-50);
    watch.CityMax = engine::Vec2(50);
    auto& car = e.CreateObject("Car");
    car.SetTag(t);
    car.GetTransform().SetPosition(at);
  });
  w.engine.LoadSceneNow("Gameplay");
  w.Frame();
  GameplayTestScene::Find(w.engine).controller->ObjectiveOkButtonClick();
  return *w.engine.FindByName("Car");
}

TEST(OffTheWorld, AVehicleOutsideTheCityOrBelowTheGroundForASecondFailsTheLevel) {
  // One position for each kind of exit: x beyond 50, z beyond -50, and y under the default FloorY
  // of -10.
  for (engine::Vec3 where : {engine::Vec3(60, 1, 0), engine::Vec3(0, 1, -75), engine::Vec3(0, -30, 0)}) {
    TestWorld w;
    LoadWithWatch(w, "Player", where);
    // Just short of the one second of Grace, so the exit is logged but the level still runs.
    w.RunFor(0.9);
    EXPECT_TRUE(w.log.Contains("Vehicle off the world detected"));
    EXPECT_FALSE(Failed(w));
    ASSERT_TRUE(w.RunUntil([&] { return Failed(w); }, 0.3)) << where.x << " " << where.y << " " << where.z;
    w.RunFor(2.0);  // the failure is called once, not every frame after
    EXPECT_EQ(w.log.Count("Vehicle off the world detected"), 1);
  }
}

TEST(OffTheWorld, InsideTheCityAVehicleThatCameBackInTimeOrCarriesNoTagIsLeftAlone) {
  TestWorld w;
  auto& car = LoadWithWatch(w, "Player", {0, 1, 0});
  w.RunFor(2.0);
  // At x 70 the car is outside the limit of 50, but 0.8 seconds is less than Grace. Back at x 40
  // the count is dropped, and the single log line belongs to this one trip.
  car.GetTransform().SetPosition({70, 1, 0});
  w.RunFor(0.8);
  car.GetTransform().SetPosition({40, 1, 0});
  w.RunFor(2.0);
  EXPECT_FALSE(Failed(w));
  EXPECT_EQ(w.log.Count("Vehicle off the world detected"), 1);
  TestWorld w2;
  // Far outside on both axes, yet ignored because the car is not tagged "Player".
  LoadWithWatch(w2, "Untagged", {400, 1, 400});
  w2.RunFor(3.0);
  EXPECT_FALSE(Failed(w2));
}

TEST(TimedRemoval, DestroyAfterRemovesOnTheFirstFrameAtOrAfterFiveSeconds) {
  TestWorld w(0.1f);
  auto& o = w.engine.CreateObject("Spark");
  auto& d = o.Add<destroyAfter>();
  engine::Ref<engine::SceneObject> ref = &o;
  // Frames last 0.1 seconds, so this stops with the timer near 4.9. The threshold of 4.85 leaves
  // room for rounding in the sum.
  w.RunUntil([&] { return d.timer >= 4.85f; });
  EXPECT_TRUE(ref);
  // The timer passes 5.0 within these two frames, even if rounding leaves the first of them just
  // short.
  w.Frames(2);
  EXPECT_FALSE(ref);
}

TEST(DelayedActivation, ObjectsComeOnAfterPointThreeGameSecondsAndWaitBehindTheDialog) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A");
  a.SetActive(false);
  auto& b = w.engine.CreateObject("B");
  b.SetActive(false);
  // Game time almost stands still: five seconds of running add about 0.0005 seconds to it, far
  // from the 0.3 needed.
  engine::Time::scale = 0.0001f;
  auto& s = w.engine.CreateObject("Enabler").Add<SceneObjectsForcFullyEnable>();
  s.ObjectsToEnable = {&a, &b};
  w.RunFor(5.0);
  EXPECT_FALSE(a.ActiveSelf());
  engine::Time::scale = 1.0f;
  // About 0.25 seconds of game time have passed after this, and about 0.35 after the next run, so
  // the switch falls between the two checks.
  w.RunFor(0.25);
  EXPECT_FALSE(a.ActiveSelf());
  w.RunFor(0.1);
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_TRUE(b.ActiveSelf());
}

TEST(SceneReset, ResetButtonReloadsTheCurrentScene) {
  TestWorld w;
  int builds = 0;
  w.engine.Scenes().Register("Gameplay", [&](engine::Engine& e) {
    ++builds;
    e.CreateObject("Reset").Add<ForcedResets>();
  });
  w.engine.LoadSceneNow("Gameplay");
  w.Frames(3);
  EXPECT_EQ(builds, 1);
  engine::Input::FeedButton("ResetObject", true);
  w.Frame();
  // The second frame gives the requested load time to take place. The button is still down then,
  // and the count of 2 shows that holding it does not reload again.
  w.Frame();
  EXPECT_EQ(builds, 2);
  engine::Input::FeedButton("ResetObject", false);
  w.Frames(3);
  EXPECT_EQ(builds, 2);
}

TEST(BlackOut, HideDeactivatesItsObject) {
  TestWorld w;
  auto& o = w.engine.CreateObject("BlackOut");
  o.Add<BlackOutControll>();
  // Sent by name, so the test also covers the entry in the operations table.
  w.engine.Send(&o, "hide");
  EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace
