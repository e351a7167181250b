// Parking and vehicle-switch bays in a small gameplay scene with real triggers.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_image.h"
#include "game/gameplay/gameplay_test_scene.h"
#include "game/vehicles/land_car_controller.h"
#include "game/zones/next_vehicle.h"
#include "game/zones/parking_controller.h"

namespace {

using engine::TestWorld;
using engine::Vec3;

// Pointers into the loaded scene, gathered by Load and usable only while its TestWorld lives.
struct ZoneScene {
  engine::SceneObject* car = nullptr;
  engine::SceneObject* stranger = nullptr;
  ParkingController* parking = nullptr;
  NextVehicle* bay = nullptr;
  engine::SceneObject* nextCar = nullptr;
  engine::SceneObject* slot = nullptr;
};

// Level 0 holds a parking bay at x = 20 and a switch bay at x = -20; the car
// and an untagged box start far from both.
void RegisterZoneScene(engine::Engine& e) {
  gameplay_test::RegisterGameplayTestScene(e, [] {
    GameplayTestOptions o;
    o.kinds = {};  // all road-vehicle levels
    return o;
  }());
  // The builder captures nothing, so it makes its own options instead of sharing those above.
  e.Scenes().Register("Gameplay", [](engine::Engine& en) {
    GameplayTestOptions o;
    o.kinds = {};
    gameplay_test::BuildGameplayTestScene(en, o);
    auto* level = en.FindByName("Level0");
    auto& bay = en.CreateObject("ParkingBay", level);
    bay.GetTransform().SetPosition({20, 0, 0});
    bay.Add<engine::BoxCollider>().SetSize({6, 4, 6}).SetTrigger(true);
    bay.Add<ParkingController>();
    auto& sw = en.CreateObject("SwitchBay", level);
    sw.GetTransform().SetPosition({-20, 0, 0});
    sw.Add<engine::BoxCollider>().SetSize({6, 4, 6}).SetTrigger(true);
    auto& nv = sw.Add<NextVehicle>();
    nv.ParkingSlot = &en.CreateObject("ParkingSlot", level);
    nv.Vehicle = &en.CreateObject("NextCar", en.FindByName("LandVehicles"));
    auto& car = en.CreateObject("Car", en.FindByName("LandVehicles"));
    // Car is the one object given this tag here, and the bays react to the tag alone, not to the
    // object's type or name.
    car.SetTag("Player");
    car.GetTransform().SetPosition({0, 0, 50});
    car.Add<engine::BoxCollider>().SetSize({2, 1.5f, 4});
    // Vehicles are bodies; a kinematic one goes where the test puts it.
    car.Add<engine::RigidBody>().SetKinematic(true);
    auto& other = en.CreateObject("Crate");
    other.GetTransform().SetPosition({0, 0, -50});
    other.Add<engine::BoxCollider>().SetSize({1, 1, 1});
    auto* controller = en.FindFirst<GamePlayController>();
    auto& cars = en.CreateObject("LandCarChanger").Add<LandCarController>();
    // Both cars are listed so that the handler can move the player from one to the other.
    cars.Vehicles = {&car, nv.Vehicle};
    controller->LandCarChangeHandler = &cars;
    controller->levels[0].Vehicle = &car;  // the car drives level 0 and starts at its start pose
  });
}

// Loads the scene, runs one frame for the first-frame set-up, then dismisses the objective screen.
// That dismissal must come before any dwell, because the timers count game time.
ZoneScene Load(TestWorld& w) {
  RegisterZoneScene(w.engine);
  w.engine.LoadSceneNow("Gameplay");
  w.Frame();
  GameplayTestScene::Find(w.engine).controller->ObjectiveOkButtonClick();  // time scale back to 1
  ZoneScene z;
  z.car = w.engine.FindByName("Car");
  z.stranger = w.engine.FindByName("Crate");
  z.parking = w.engine.FindFirst<ParkingController>();
  z.bay = w.engine.FindFirst<NextVehicle>();
  z.nextCar = w.engine.FindByNameIncludingInactive("NextCar");
  // The bay's OnFirstFrame has already hidden the slot in the frame above, so the lookup has to
  // include inactive objects.
  z.slot = w.engine.FindByNameIncludingInactive("ParkingSlot");
  return z;
}

// The indicator is inactive outside a dwell, so a lookup limited to active objects could miss it.
engine::SceneObject* Indicator(TestWorld& w) { return w.engine.FindByNameIncludingInactive("Parking"); }
// The scene must hold a "Parking" object with a UiImage, as neither pointer is checked.
float Fill(TestWorld& w) { return Indicator(w)->Get<engine::UiImage>()->FillAmount(); }
bool Complete(TestWorld& w) { return w.engine.FindByNameIncludingInactive("GameCompleteScreen")->ActiveSelf(); }

TEST(ParkingBay, FillsOverFiveSecondsAndCompletesTheLevel) {
  TestWorld w;
  auto z = Load(w);
  EXPECT_FALSE(Indicator(w)->ActiveSelf());
  z.car->GetTransform().SetPosition({20, 0, 0});
  // Moving the car does not start the timer by itself; the trigger event arrives while frames run.
  w.Frame();
  w.Frame();
  EXPECT_TRUE(z.parking->timer.TimeStarted);
  EXPECT_TRUE(Indicator(w)->ActiveSelf());
  // The small tolerance absorbs rounding in the summed frame times. 2.5 s x 0.2 gives the half
  // fill checked next.
  ASSERT_TRUE(w.RunUntil([&] { return z.parking->timer.TimeValue >= 2.5f - 1e-4f; }, 3.0));
  EXPECT_NEAR(Fill(w), 0.5f, 0.01f);
  EXPECT_FALSE(Complete(w));
  w.RunUntil([&] { return Complete(w); }, 3.0);
  EXPECT_TRUE(Complete(w));
  EXPECT_FALSE(Indicator(w)->ActiveSelf());
  EXPECT_TRUE(w.log.Contains("Selected level0"));
  // The car is still inside, but the timer stays stopped because only a new entry event starts it.
  EXPECT_FALSE(z.parking->timer.TimeStarted);
}

TEST(ParkingBay, LeavingAt4Point9SecondsNeedsAnotherFullDwell) {
  TestWorld w;
  auto z = Load(w);
  z.car->GetTransform().SetPosition({20, 0, 0});
  w.Frames(2);
  // 4.9 s is a fill of 0.98, just short of completion.
  ASSERT_TRUE(w.RunUntil([&] { return z.parking->timer.TimeValue >= 4.9f; }, 6.0));
  z.car->GetTransform().SetPosition({0, 0, 50});
  w.Frames(2);
  EXPECT_FALSE(z.parking->timer.TimeStarted);
  EXPECT_EQ(z.parking->timer.TimeValue, 0.0f);
  EXPECT_FALSE(Indicator(w)->ActiveSelf());
  z.car->GetTransform().SetPosition({20, 0, 0});
  w.Frames(2);
  // Had the earlier 4.9 s been kept, 4.5 s more would complete the level, so staying incomplete
  // proves the restart from 0. The extra 0.6 s then brings the dwell past 5 s.
  w.RunFor(4.5);
  EXPECT_FALSE(Complete(w));
  w.RunFor(0.6);
  EXPECT_TRUE(Complete(w));
}

TEST(ParkingBay, UntaggedObjectsNeitherStartNorCancel) {
  TestWorld w;
  auto z = Load(w);
  z.stranger->GetTransform().SetPosition({20, 0, 0});
  w.Frames(5);
  EXPECT_FALSE(z.parking->timer.TimeStarted);
  // The car is placed 2 units off the bay's centre, where the crate stands, and still overlaps the
  // trigger.
  z.car->GetTransform().SetPosition({20, 0, 2});
  w.Frames(2);
  ASSERT_TRUE(z.parking->timer.TimeStarted);
  // The crate leaves while the car stays, so the timer must keep running: the exit handler checks
  // the tag just as the entry handler does.
  z.stranger->GetTransform().SetPosition({0, 0, -50});
  w.Frames(3);
  EXPECT_TRUE(z.parking->timer.TimeStarted);
}

TEST(SwitchBay, HandsOverTheNextVehicleAndSwitchesItselfOff) {
  TestWorld w;
  auto z = Load(w);
  EXPECT_FALSE(z.slot->ActiveSelf());
  z.car->GetTransform().SetPosition({-20, 0, 0});
  w.Frames(2);
  // 5.1 s passes the five-second dwell by a small margin.
  w.RunFor(5.1);
  EXPECT_TRUE(z.slot->ActiveSelf());
  EXPECT_TRUE(z.nextCar->ActiveSelf());
  EXPECT_TRUE(w.engine.FindByNameIncludingInactive("BlackOut")->ActiveSelf());
  EXPECT_FALSE(w.engine.FindByNameIncludingInactive("SwitchBay")->ActiveSelf());
  // Both bays use the same timer and indicator, but the switch bay never calls LevelComplete.
  EXPECT_FALSE(Complete(w));
  // The next car is the player's now, at the level's start pose; the old one lost its tag.
  EXPECT_EQ(z.nextCar->Tag(), "Player");
  EXPECT_EQ(z.car->Tag(), "Untagged");
  auto start = GameplayTestScene::Find(w.engine).controller->CurrentLevelInfo()->StartPosition->GetTransform().Position();
  EXPECT_LT(glm::length(z.nextCar->GetTransform().Position() - start), 0.01f);
  // The old car is given a further 0.6 s to be hidden, so the test does not demand it at the
  // moment of the switch.
  w.RunFor(0.6);
  EXPECT_FALSE(z.car->ActiveSelf());
}

// Runs the timer with no scene at all, which works because a null indicator is accepted by Start
// and Advance. Two steps of 2.5 s give 0.5 and then 1.0, and the step that reaches 1.0 returns
// true.
TEST(DwellTimerRule, FillIsClampedFifthOfTheTime) {
  DwellTimer t;
  t.Start(nullptr);
  EXPECT_FALSE(t.Advance(2.5f, nullptr));
  EXPECT_FLOAT_EQ(t.value, 0.5f);
  EXPECT_TRUE(t.Advance(2.5f, nullptr));
  EXPECT_FLOAT_EQ(t.value, 1.0f);
  EXPECT_FALSE(t.TimeStarted);
  EXPECT_FALSE(t.Advance(10.0f, nullptr));  // stopped timers stay put
}

}  // namespace
