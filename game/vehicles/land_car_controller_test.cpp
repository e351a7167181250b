/*
 * Checks the hand-over between road vehicles in a small but complete scene. RoadScene builds the
 * vehicles, cameras and levels, and its Expect helpers describe a selected and a released vehicle.
 * One test lets the level set-up make the choice, the other calls the selector by name as a switch
 * bay would. Both step the world in game time, since the delayed switch-off counts in that.
 */
#include "game/vehicles/land_car_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/test_vehicles.h"
#include "engine/vehicle/vehicle.h"
#include "game/gameplay/game_play_controller.h"
#include "game/navaids/smooth_follow.h"

using engine::RoadVehicle;
using engine::SceneObject;
using engine::TestWorld;
using engine::Vec3;

namespace {

// The road-vehicle part of a gameplay scene: three vehicles under one
// parent, the road camera, the minimap camera, and a controller whose
// played level 1 is a jeep level starting far from where the jeep stands.
struct RoadScene {
  explicit RoadScene(TestWorld& w) : world(w) {
    // Index 1 is the second entry of the levels list below, the jeep level.
    engine::Prefs::SetInt("SelectedLevel", 1);
    auto& e = w.engine;
    e.BeginBuild();
    engine::testing::FlatRoad(e, 600);
    // Created before the controller it looks up: lookups wait for the wake.
    selector = &e.CreateObject("LandCarChanger").Add<LandCarController>();
    parent = &e.CreateObject("LandVehicles");
    bus = &engine::testing::MakeBus(e, {0, 0.6f, 0}).Object();
    jeep = &engine::testing::MakeJeep(e, {20, 0.6f, 0}).Object();
    truck = &engine::testing::MakeBus(e, {400, 0.6f, 400}).Object();
    truck->SetName("Truck");
    // Jeep and truck get different distances and heights, so a camera still holding another
    // vehicle's settings fails ExpectSelected.
    jeep->Get<engine::VehicleCameraSettings>()->distance = 6.5f;
    jeep->Get<engine::VehicleCameraSettings>()->height = 2.25f;
    truck->Get<engine::VehicleCameraSettings>()->distance = 17.0f;
    truck->Get<engine::VehicleCameraSettings>()->height = 6.0f;
    for (SceneObject* v : {bus, jeep, truck}) v->SetParent(parent);
    start = &e.CreateObject("StartPosition1");
    // About 278 units from the jeep and 579 from the truck, so only a real move can meet the 0.01
    // tolerance of ExpectAtStart.
    start->GetTransform().SetPosition({-150, 0.6f, 220});
    start->GetTransform().SetEulerAngles({0, 90, 0});
    camera = &e.CreateObject("LandCamera").Add<engine::FollowCamera>();
    map = &e.CreateObject("MapCamera");
    minimap = &map->Add<SmoothFollow>();

    auto& gp = e.CreateObject("GamePlay").Add<GamePlayController>();
    // The level that is not played has its own vehicle and start pose, so picking the wrong level
    // shows up in both checks.
    LevelInfo other;
    other.Vehicle = bus;
    other.StartPosition = &e.CreateObject("StartPosition0");
    other.isLandVehicle = true;
    LevelInfo played;
    played.Vehicle = jeep;
    played.StartPosition = start;
    played.isLandVehicle = true;
    gp.levels = {other, played};
    gp.LandCarChangeHandler = selector;
    gp.LandVehicles = parent;
    gp.TotalBusLevels = 2;
    controller = &gp;

    selector->Vehicles = {bus, jeep, truck};
    selector->landmainCamera = &camera->Object();
    selector->mapController = map;
    e.EndBuild();
  }

  RoadVehicle& Car(SceneObject* v) const { return *v->Get<RoadVehicle>(); }
  // Counting over all three vehicles catches a tag left behind on the previous one.
  int PlayerTags() const {
    int n = 0;
    for (SceneObject* v : {bus, jeep, truck}) n += v->CompareTag("Player") ? 1 : 0;
    return n;
  }
  // The tolerance suits a vehicle that has only just been placed; once it has settled on its
  // springs, the looser 0.5 further down applies.
  void ExpectAtStart(SceneObject* v) const {
    EXPECT_LT(engine::Distance(v->GetTransform().Position(), start->GetTransform().Position()),
              0.01f)
        << v->Name();
    EXPECT_LT(engine::AngleBetween(v->GetTransform().Rotation(), start->GetTransform().Rotation()),
              0.01f)
        << v->Name();
  }
  void ExpectSelected(SceneObject* v, float distance, float height) const {
    EXPECT_EQ(selector->CurrentVehicle.Get(), v);
    EXPECT_TRUE(v->ActiveSelf());
    EXPECT_EQ(v->Tag(), "Player");
    EXPECT_EQ(PlayerTags(), 1);
    EXPECT_TRUE(Car(v).CanBeControlled());
    EXPECT_TRUE(Car(v).EngineRunning());
    EXPECT_EQ(camera->Target(), v);
    EXPECT_FLOAT_EQ(camera->distance, distance);
    EXPECT_FLOAT_EQ(camera->height, height);
    EXPECT_EQ(minimap->target.Get(), v);
  }
  // Tag, control and engine must be gone in either stage; stillActive tells whether the delayed
  // switch-off is still to come.
  void ExpectReleased(SceneObject* v, bool stillActive) const {
    EXPECT_EQ(v->Tag(), "Untagged") << v->Name();
    EXPECT_FALSE(Car(v).CanBeControlled()) << v->Name();
    EXPECT_FALSE(Car(v).EngineRunning()) << v->Name();
    EXPECT_EQ(v->ActiveSelf(), stillActive) << v->Name();
  }
  // Waits on the game clock instead of using RunFor, whose seconds pass even while game time
  // crawls. The wait ends on the first frame at or past the target, so it can overshoot by part of
  // a frame.
  void GameSeconds(double s) {
    const double end = engine::Time::gameTime + s;
    world.RunUntil([&] { return engine::Time::gameTime >= end; });
  }

  // The pointers below are borrowed from this world's engine, so the TestWorld has to be declared
  // first and outlive the scene.
  TestWorld& world;
  LandCarController* selector;
  GamePlayController* controller;
  SceneObject *parent, *bus, *jeep, *truck, *start, *map;
  engine::FollowCamera* camera;
  SmoothFollow* minimap;
};

}  // namespace

// Nothing here calls SelectingVehicle: the first frame's level set-up has to do it.
TEST(LandCarController, LevelSetUpSelectsTheLevelsVehicle) {
  TestWorld w;
  RoadScene s(w);
  w.Frame();
  EXPECT_EQ(s.selector->gpController.Get(), s.controller);
  s.ExpectSelected(s.jeep, 6.5f, 2.25f);
  s.ExpectAtStart(s.jeep);
  s.ExpectReleased(s.bus, true);
  s.ExpectReleased(s.truck, true);

  // Behind the objective dialog game time crawls: the others stay.
  w.RunFor(2.0);
  EXPECT_TRUE(s.bus->ActiveSelf());
  EXPECT_TRUE(s.truck->ActiveSelf());

  s.controller->ObjectiveOkButtonClick();
  // 0.4 s is short of the 0.5 s delay; the further 0.15 s brings the total to 0.55 s, just past
  // it.
  s.GameSeconds(0.4);
  EXPECT_TRUE(s.bus->ActiveSelf());
  s.GameSeconds(0.15);
  s.ExpectReleased(s.bus, false);
  s.ExpectReleased(s.truck, false);
  EXPECT_TRUE(s.jeep->ActiveSelf());
  // Also fails if the shared parent was switched off, which ActiveSelf alone would not show.
  EXPECT_TRUE(s.jeep->ActiveInHierarchy());
}

// A vehicle-switch bay hands over a vehicle that stands far away and is
// switched off: it comes back at the level's start pose, and the previous
// vehicle goes half a second later.
TEST(LandCarController, SwitchBayHandsOverAFarVehicleAtTheStartPose) {
  TestWorld w;
  RoadScene s(w);
  w.Frame();
  s.controller->ObjectiveOkButtonClick();
  // Long enough for the first switch-off to run, which leaves the truck inactive as asserted
  // below.
  s.GameSeconds(1.0);  // the jeep drives off the start
  s.Car(s.jeep).SetThrottle(1);
  s.GameSeconds(6.0);
  // With the jeep well away from the start, a truck placed where the jeep now stands would fail
  // ExpectAtStart.
  ASSERT_GT(engine::Distance(s.jeep->GetTransform().Position(), s.start->GetTransform().Position()),
            20.0f);
  ASSERT_FALSE(s.truck->ActiveSelf());

  // Goes through the operations table, so the registered name and its argument type are tested
  // too.
  ASSERT_TRUE(s.selector->Call("SelectingVehicle", engine::Ref<SceneObject>(s.truck)));
  s.ExpectSelected(s.truck, 17.0f, 6.0f);
  s.ExpectAtStart(s.truck);
  s.ExpectReleased(s.jeep, true);
  // The bus was already off, and releasing it a second time must not wake it.
  s.ExpectReleased(s.bus, false);

  // Just past the 0.5 s delay, counted from this second hand-over.
  s.GameSeconds(0.55);
  s.ExpectReleased(s.jeep, false);
  EXPECT_TRUE(s.truck->ActiveSelf());
  EXPECT_EQ(s.PlayerTags(), 1);
  // Parked there since, only settled on its springs.
  EXPECT_LT(
      engine::Distance(s.truck->GetTransform().Position(), s.start->GetTransform().Position()),
      0.5f);
}
