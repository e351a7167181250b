// The pickup zone's dwell, black-out and cut-scene swap, with the door
// cut-scene driven by real triggers and animation graphs.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_graph.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_image.h"
#include "game/gameplay/gameplay_test_scene.h"
#include "game/passengers/door_opening.h"
#include "game/passengers/passenger_handler.h"
#include "game/passengers/pick_passenger.h"

namespace {

using engine::SceneObject;
using engine::TestWorld;
using engine::Vec3;

// The cut-scene door: opened and closed by the passengers' states, then
// "Finished" one second after it started closing.
std::shared_ptr<engine::AnimationGraph> CutSceneDoorGraph() {
  // The first two transitions wait for a bool, the last for time alone. The name "Finished" has to
  // match the state that PickPassenger::OnFrame looks for, or the cut-scene would not end.
  auto g = std::make_shared<engine::AnimationGraph>("CutSceneDoor");
  g->AddBool("doorOpen").AddBool("doorClosed");
  auto& base = g->AddLayer("Base");
  base.AddState("closed");
  base.AddState("open");
  base.AddState("closing");
  base.AddState("Finished");
  base.AddTransition("closed", "open").WhenTrue("doorOpen");
  base.AddTransition("open", "closing").WhenTrue("doorClosed");
  base.AddTransition("closing", "Finished").AtExitTime(1.0f);
  return g;
}

// A cut-scene passenger walks two metres into the door's trigger; told to
// open the door it stands there a second, then sits.
std::shared_ptr<engine::AnimationGraph> CutScenePassengerGraph() {
  auto walk = std::make_shared<engine::AnimationClip>("walk");
  // The keys go from z = 3 to z = 0 in two seconds. With half depths of 0.25 for the passenger and
  // 0.5 for the door, the boxes meet at z = 0.75, before the walk is over.
  walk->AnimatePosition("", {{0, {0, 0, 3}}, {2, {0, 0, 0}}});
  auto g = std::make_shared<engine::AnimationGraph>("CutScenePassenger");
  g->AddBool("OpenDoor");
  auto& base = g->AddLayer("Base");
  base.AddState("walking", walk);
  base.AddState("doorOpen");
  base.AddState("sitting");
  base.AddTransition("walking", "doorOpen").WhenTrue("OpenDoor");
  base.AddTransition("doorOpen", "sitting").AtExitTime(1.0f);
  return g;
}

// A started level with two pickup zones that share one cut-scene, a car tagged "Player" and an
// untagged crate. car, crate and zone are plain pointers into the scene held by w, so they hold
// good only while that scene stays loaded.
struct Pickup {
  Pickup() {
    gameplay_test::RegisterGameplayTestScene(w.engine);
    w.engine.Scenes().Register("Gameplay", [](engine::Engine& e) {
      GameplayTestOptions o;
      o.kinds = {};
      gameplay_test::BuildGameplayTestScene(e, o);
      SceneObject* level = e.FindByName("Level0");
      SceneObject* ui = e.FindByName("GameplayCanvas");
      auto* c = e.FindFirst<GamePlayController>();

      SceneObject& props = e.CreateObject("DrivingProps", level);
      SceneObject& cut = e.CreateObject("CutScene", level);
      // Far from the zones at x = 30, so the cut-scene's colliders and those of the zones do not
      // meet.
      cut.GetTransform().SetPosition({100, 0, 100});
      auto& door = e.CreateObject("CutDoor", &cut);
      door.Add<engine::BoxCollider>().SetSize({1, 2, 1}).SetTrigger(true);
      auto& doorAnim = door.Add<engine::AnimationController>(CutSceneDoorGraph());
      auto& opening = door.Add<DoorOpening>();
      opening.door = &doorAnim;
      for (int i = 0; i < 2; ++i) {
        auto& p = e.CreateObject("CutPassenger" + std::to_string(i), &cut);
        p.SetTag("Passenger");
        p.Add<engine::BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
        // This list and PassengersPosition are filled in the same pass, so one index means the
        // same passenger in both.
        opening.Passengers.push_back(&p.Add<engine::AnimationController>(CutScenePassengerGraph()));
        opening.PassengersPosition.push_back(&p);
      }
      opening.targetPosition = &e.CreateObject("CutSceneStart", &cut);
      // Hidden until a zone's swap turns it on; that makes its active flag a test of the swap.
      cut.SetActive(false);

      // The zones are centred at z = 0 and z = 30 and are six long, covering -3 to 3 and 27 to 33.
      // The four-long car in the middle of one cannot touch the other.
      for (int z = 0; z < 2; ++z) {
        const std::string n = std::to_string(z);
        SceneObject& zone = e.CreateObject("PickupZone" + n, level);
        zone.GetTransform().SetPosition({30.0f, 0, 30.0f * z});
        zone.Add<engine::BoxCollider>().SetSize({6, 4, 6}).SetTrigger(true);
        auto& pick = zone.Add<PickPassenger>();
        SceneObject& indicator = gameplay_test::UiNode(e, "ZoneIndicator" + n, ui);
        indicator.Add<engine::UiImage>().fillMode = engine::UiFillMode::Radial360;
        pick.ParkingController = &indicator;
        pick.BlackOut = c->BlackOut;
        pick.inactiveObjects = {&props};
        pick.activeObjects = {&cut};
        // Both zones watch the same door, so one finished cut-scene is seen by both.
        pick.doorClosed = &doorAnim;
      }

      auto& car = e.CreateObject("Car", e.FindByName("LandVehicles"));
      car.SetTag("Player");
      car.GetTransform().SetPosition({0, 0, -50});
      car.Add<engine::BoxCollider>().SetSize({2, 1.5f, 4});
      // The tests move the car by setting its position; a kinematic body is not shifted by forces
      // or gravity in between.
      car.Add<engine::RigidBody>().SetKinematic(true);
      c->levels[0].Vehicle = &car;
      // The same point as the car's, well outside both zones, so no dwell is running when a test
      // begins.
      e.FindByName("Start0")->GetTransform().SetPosition({0, 0, -50});
      auto& crate = e.CreateObject("Crate");
      crate.GetTransform().SetPosition({-50, 0, 0});
      crate.Add<engine::BoxCollider>().SetSize({1, 1, 1});
    });
    w.engine.LoadSceneNow("Gameplay");
    w.Frame();
    GameplayTestScene::Find(w.engine).controller->ObjectiveOkButtonClick();
    // Put down by hand, so that the tests can read a later black-out as the zone's.
    BlackOut()->SetActive(false);
    car = w.engine.FindByName("Car");
    crate = w.engine.FindByName("Crate");
    zone = w.engine.FindByName("PickupZone0")->Get<PickPassenger>();
  }
  // The cut-scene, the indicators and the black-out are inactive for much of a test, so the search
  // has to include inactive objects.
  SceneObject* Find(const std::string& name) { return w.engine.FindByNameIncludingInactive(name); }
  SceneObject* BlackOut() { return Find("BlackOut"); }
  SceneObject* Indicator(int z = 0) { return Find("ZoneIndicator" + std::to_string(z)); }
  float Fill() { return Indicator()->Get<engine::UiImage>()->FillAmount(); }
  // Jumps to the centre of zone z, then runs two frames so that the trigger event has been handled
  // before the caller checks.
  void Enter(SceneObject* o, int z = 0) {
    o->GetTransform().SetPosition({30.0f, 0, 30.0f * z});
    w.Frames(2);
  }
  void Leave(SceneObject* o) {
    // This point is clear of both zones, so the jump out of one does not enter the other.
    o->GetTransform().SetPosition({-50, 0, -80});
    w.Frames(2);
  }

  TestWorld w;
  SceneObject* car = nullptr;
  SceneObject* crate = nullptr;
  PickPassenger* zone = nullptr;
};

TEST(PickupZone, FillsOverFiveSecondsThenBlacksOutAndSwapsInTheCutScene) {
  Pickup p;
  EXPECT_FALSE(p.Indicator()->ActiveSelf());
  // The flag is static and outlives a test. It is down here even after a test that raised it,
  // because the zones' first frame lowers it.
  EXPECT_FALSE(PickPassenger::IsPassengerPicked);
  p.Enter(p.car);
  EXPECT_TRUE(p.zone->timer.TimeStarted);
  EXPECT_TRUE(p.Indicator()->ActiveSelf());
  EXPECT_FALSE(p.Indicator(1)->ActiveSelf());  // each zone has its own indicator

  // 2.5 of the 5 seconds is half the dwell, hence the fill of 0.5 below. The small slack takes up
  // rounding in the summed frame times.
  ASSERT_TRUE(p.w.RunUntil([&] { return p.zone->timer.TimeValue >= 2.5f - 1e-4f; }, 3.0));
  EXPECT_NEAR(p.Fill(), 0.5f, 0.01f);
  EXPECT_NEAR(p.zone->timer.value, 0.5f, 0.01f);
  ASSERT_TRUE(p.w.RunUntil([&] { return p.BlackOut()->ActiveSelf(); }, 3.0));
  // Completion clears the running flag and the elapsed time but leaves value at its full 1, so a
  // full value beside a zero TimeValue is expected.
  EXPECT_NEAR(p.zone->timer.value, 1.0f, 1e-6f);
  EXPECT_FALSE(p.Indicator()->ActiveSelf());
  EXPECT_FALSE(p.zone->timer.TimeStarted);
  EXPECT_EQ(p.zone->timer.TimeValue, 0.0f);
  EXPECT_FALSE(p.Find("CutScene")->ActiveSelf());

  // Half a second behind the black-out the cut-scene takes over.
  p.w.RunFor(0.45);
  // 0.45 seconds falls short of the half-second delay and the further 0.1 passes it, so the two
  // checks bracket the moment of the swap.
  EXPECT_TRUE(p.BlackOut()->ActiveSelf());
  p.w.RunFor(0.1);
  EXPECT_FALSE(p.BlackOut()->ActiveSelf());
  EXPECT_TRUE(p.w.log.Contains("Car entered into bus station"));
  EXPECT_TRUE(p.Find("CutScene")->ActiveSelf());
  EXPECT_FALSE(p.Find("DrivingProps")->ActiveSelf());
}

TEST(PickupZone, TheCutSceneRunsToTheDoorsFinishAndSwapsItselfOut) {
  Pickup p;
  p.Enter(p.car);
  // Five seconds of dwell and half a second of black-out make 5.5, inside the limit of 6.
  ASSERT_TRUE(p.w.RunUntil([&] { return p.Find("CutScene")->ActiveSelf(); }, 6.0));
  auto* door = p.Find("CutDoor")->Get<engine::AnimationController>();
  ASSERT_TRUE(p.w.RunUntil([&] { return door->GetBool("doorOpen"); }, 5.0));
  EXPECT_TRUE(p.w.log.Contains("Man collided with cube"));
  EXPECT_FALSE(door->GetBool("doorClosed"));
  // The passengers stand for a second before sitting and the door needs another to finish closing,
  // so this takes about two seconds of the six allowed.
  ASSERT_TRUE(p.w.RunUntil([&] { return PickPassenger::IsPassengerPicked; }, 6.0));
  EXPECT_TRUE(door->GetBool("doorClosed"));
  EXPECT_TRUE(PickPassenger::resetPositions);
  EXPECT_FALSE(p.Find("CutScene")->ActiveSelf());
  EXPECT_TRUE(p.Find("DrivingProps")->ActiveSelf());
  EXPECT_EQ(p.w.log.CountExact("Car entered into bus station"), 1);

  // Served: neither this zone nor another starts a dwell again.
  p.Leave(p.car);
  // Having left first, the car makes a fresh entry, so it is the served flag and not a missing
  // event that keeps the timer still.
  p.Enter(p.car);
  EXPECT_FALSE(p.zone->timer.TimeStarted);
  EXPECT_FALSE(p.Indicator()->ActiveSelf());
  p.Leave(p.car);
  p.Enter(p.car, 1);
  // Longer than the 5.5 seconds from entry to swap, so a dwell started by mistake would have shown
  // the cut-scene by now.
  p.w.RunFor(6.0);
  EXPECT_FALSE(p.Indicator(1)->ActiveSelf());
  EXPECT_FALSE(p.Find("CutScene")->ActiveSelf());
  EXPECT_EQ(p.w.log.CountExact("Car entered into bus station"), 1);
  // Nothing moves the passenger group counter, so the position reset waits.
  EXPECT_TRUE(PickPassenger::resetPositions);
  EXPECT_FALSE(p.w.log.Contains("Getting targeted positions"));
}

TEST(PickupZone, OnlyThePlayerStartsADwellButAnythingLeavingCancelsIt) {
  Pickup p;
  p.Enter(p.crate);
  EXPECT_FALSE(p.zone->timer.TimeStarted);
  EXPECT_FALSE(p.Indicator()->ActiveSelf());
  p.Leave(p.crate);

  p.Enter(p.car);
  p.w.RunFor(2.0);
  // Two of five seconds give a fill of about 0.4; the bound of 0.3 leaves room for frame steps.
  EXPECT_GT(p.Fill(), 0.3f);
  p.Enter(p.crate);
  // The crate's entry fails the tag check and leaves the car's running dwell alone.
  EXPECT_TRUE(p.zone->timer.TimeStarted);
  p.Leave(p.crate);  // an untagged object on its way out still resets the timer
  EXPECT_FALSE(p.zone->timer.TimeStarted);
  EXPECT_EQ(p.zone->timer.TimeValue, 0.0f);
  EXPECT_FALSE(p.Indicator()->ActiveSelf());
  // The car still stands in the zone, but a dwell starts on entry and not on presence, so six more
  // seconds bring no black-out.
  p.w.RunFor(6.0);
  EXPECT_FALSE(p.BlackOut()->ActiveSelf());
  EXPECT_FALSE(p.w.log.Contains("Car entered into bus station"));
}

TEST(PickupZone, AZoneThatWakesLaterLowersTheServedFlags) {
  Pickup p;
  // Raised by hand, as a finished cut-scene leaves them. The new zone has no references set, yet
  // its first frame resets the flags for the whole scene.
  PickPassenger::IsPassengerPicked = true;
  PickPassenger::resetPositions = true;
  SceneObject& late = p.w.engine.CreateObject("LateZone");
  late.Add<PickPassenger>();
  p.w.Frame();
  EXPECT_FALSE(PickPassenger::IsPassengerPicked);
  EXPECT_FALSE(PickPassenger::resetPositions);
}

// The group selector and the cut-scene's position reset stand idle in play
// (nothing raises PFlag or moves Pcount); raised by hand they do their part.
TEST(PassengerGroups, ARaisedFlagShowsGroupPcountAndTheResetWaitsForPcountAboveSix) {
  Pickup p;
  std::vector<engine::Ref<SceneObject>> drop, pick, images;
  // Eight objects per array are one more than the groups 0 to 6, so index 7 exists and can be seen
  // to stay off.
  for (int i = 0; i < 8; ++i) {
    drop.push_back(&p.w.engine.CreateObject("Drop" + std::to_string(i)));
    pick.push_back(&p.w.engine.CreateObject("Pick" + std::to_string(i)));
    images.push_back(&p.w.engine.CreateObject("Image" + std::to_string(i)));
  }
  auto& groups = p.w.engine.CreateObject("Groups").Add<PassengerHandler>();
  groups.Drop = drop;
  groups.Pick = pick;
  groups.Images = images;
  struct Case {
    int pcount;
    int shown;
  };
  // 2 is an ordinary group, 6 is the last one, and 7 lies past the end and wraps to 0.
  for (Case c : {Case{2, 2}, Case{6, 6}, Case{7, 0}}) {
    SCOPED_TRACE(c.pcount);
    PassengerHandler::Pcount = c.pcount;
    PassengerHandler::PFlag = true;
    // Cleared for each case, so that the count of 1 below belongs to this case alone.
    p.w.log.Clear();
    p.w.Frame();
    EXPECT_FALSE(PassengerHandler::PFlag);
    EXPECT_EQ(PassengerHandler::Pcount, c.shown);
    EXPECT_EQ(p.w.log.CountExact("PFlag"), 1);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(drop[i]->ActiveSelf(), i == c.shown);
      EXPECT_EQ(pick[i]->ActiveSelf(), i == c.shown);
      EXPECT_EQ(images[i]->ActiveSelf(), i == c.shown);
    }
  }
  // Further frames with the flag down add no log line: the flag triggers the switch, not the value
  // of Pcount.
  p.w.Frames(3);
  EXPECT_EQ(p.w.log.CountExact("PFlag"), 1);

  p.Find("CutScene")->SetActive(true);
  auto* opening = p.Find("CutDoor")->Get<DoorOpening>();
  opening->targetPosition->GetTransform().SetPosition({90, 0, 95});
  // Raised so that the reset has something to lower; the last loop checks that it did.
  for (auto& a : opening->Passengers) a->SetBool("OpenDoor", true);
  PickPassenger::resetPositions = true;
  // 6 is the highest value that still holds the reset back, and 7 the first that lets it through.
  // PFlag is down, so the group selector does not wrap the 7 to 0.
  PassengerHandler::Pcount = 6;
  p.w.Frame();
  EXPECT_FALSE(p.w.log.Contains("Getting targeted positions"));
  PassengerHandler::Pcount = 7;
  p.w.Frame();
  // The two lines match the two passengers of the cut-scene.
  EXPECT_EQ(p.w.log.CountExact("Getting targeted positions"), 2);
  EXPECT_FALSE(PickPassenger::resetPositions);
  for (auto& a : opening->Passengers) EXPECT_FALSE(a->GetBool("OpenDoor"));
  // The counter is static, so a leftover 7 would carry over into later tests.
  PassengerHandler::Pcount = 0;
}

}  // namespace
