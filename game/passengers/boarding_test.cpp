// Boarding through the door button and drop-off at the destination, on a
// real navmesh with real agents and animators.
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "game/passengers/boarding_test_scene.h"

namespace {

using engine::SceneObject;
using engine::TestWorld;

// Loads the scene and brings it to the moment before the door button is tapped, which is where
// each test starts. The world must stay the first member: the pointers after it refer to objects
// in it, and members are destroyed in reverse order.
struct Boarding {
  explicit Boarding(boarding_test::Options opt = {}) {
    boarding_test::RegisterBoardingScene(w.engine, opt);
    w.engine.LoadSceneNow("Gameplay");
    // Runs the first-frame steps, in which MoveCharacter finds its agent and animator and switches
    // the agent off; before this frame Walker(i)->Agent would still be unset.
    w.Frame();
    s = GameplayTestScene::Find(w.engine);
    s.controller->ObjectiveOkButtonClick();
    // Hidden by hand so that a test finding it active later knows it was shown again since.
    s.controller->BlackOut->SetActive(false);
    pick = w.engine.FindFirst<PickHandler>();
    bus = w.engine.FindByName("Vehicle0");
    group = w.engine.FindByName("Passengers");
    door = w.engine.FindByName("Door")->Get<engine::AnimationController>();
  }
  bool Active(const char* name) {
    return w.engine.FindByNameIncludingInactive(name)->ActiveSelf();
  }
  MoveCharacter* Walker(int i) { return pick->Characters[i]->Get<MoveCharacter>(); }
  int Aboard() {
    int n = 0;
    for (auto& c : pick->Characters) n += c->Parent() == bus;
    return n;
  }
  // Runs the whole boarding: door button, walk, doors, controls back.
  void Board() {
    s.controller->DoorOpen();
    // The controls returning marks the end of boarding; 30 seconds is only the limit for the
    // two-second wait, the walk and the three seconds after the doors close.
    ASSERT_TRUE(w.RunUntil([&] { return Active("LandControls"); }, 30.0));
  }

  TestWorld w;
  GameplayTestScene s;
  PickHandler* pick = nullptr;
  SceneObject* bus = nullptr;
  SceneObject* group = nullptr;
  engine::AnimationController* door = nullptr;
};

TEST(Boarding, OpensOnTheCutSceneWithTheControlsHidden) {
  Boarding b;
  EXPECT_TRUE(b.w.log.Contains("passenger pick handler ..."));
  EXPECT_FALSE(b.Active("LandControls"));
  EXPECT_FALSE(b.Active("LandCamera"));
  EXPECT_FALSE(b.Active("Map"));
  EXPECT_TRUE(b.Active("PickCamera"));
  EXPECT_TRUE(b.Active("PickDoorOpenBtn"));
  // The controller has put the bus at its start pose.
  EXPECT_NEAR(glm::length(b.bus->GetTransform().Position()), 0.0f, 1e-4f);
  // Seats are already assigned, yet nobody walks: MoveCharacter::OnFrame passes a destination on
  // only while the agent is enabled.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.Walker(i)->DestinationPosition.Get(), b.pick->InPositions[i].Get());
    EXPECT_FALSE(b.Walker(i)->Agent->Enabled());
    EXPECT_TRUE(b.Walker(i)->isPassengerPick);
  }
}

TEST(Boarding, ThreePassengersWalkInSitDownAndTheControlsComeBack) {
  Boarding b;
  b.s.controller->DoorOpen();
  EXPECT_TRUE(b.door->Enabled());
  EXPECT_TRUE(b.door->GetBool("DoorOpen"));
  EXPECT_FALSE(b.door->GetBool("DoorClose"));
  EXPECT_FALSE(b.Active("PickDoorOpenBtn"));

  // The passengers wait two seconds for the doors.
  b.w.RunFor(1.9);
  // Checks at 1.9 and 2.05 seconds bracket the two-second delay, so the test does not depend on
  // the exact frame in which it ends.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.Walker(i)->Agent->Enabled());
  b.w.RunFor(0.15);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.Walker(i)->Agent->Enabled());
  // Speed is written by MoveCharacter::OnFrame once the agent is enabled, so the animator needs a
  // frame before it shows a walking value.
  b.w.Frame();
  EXPECT_EQ(b.door->CurrentState().name, "Open");
  EXPECT_GT(b.Walker(0)->Controller->GetFloat("Speed"), 0.0f);

  // Each passenger: arrival seen on one frame, seated and attached on the next.
  std::vector<bool> seated(3, false);
  int boarded = 0;
  while (boarded < 3) {
    // A walking passenger has AgentSpeed 1, the scene's speed, and arrival sets it to 0. Those
    // already seated keep 0 and are skipped through seated, or the wait would end at once on them.
    ASSERT_TRUE(b.w.RunUntil(
        [&] {
          for (int i = 0; i < 3; ++i)
            if (!seated[i] && b.Walker(i)->AgentSpeed == 0.0f) return true;
          return false;
        },
        20.0));
    // Several may arrive on one frame, so they are handled as a batch: with one aboard and two
    // arriving together, boarded goes from 1 to 3 and the doors must close in that same round.
    std::vector<int> arrived;
    for (int i = 0; i < 3; ++i)
      if (!seated[i] && b.Walker(i)->AgentSpeed == 0.0f) arrived.push_back(i);
    for (int i : arrived) {
      MoveCharacter* m = b.Walker(i);
      SCOPED_TRACE("passenger " + std::to_string(i));
      // On the arrival frame the animator still holds Speed 1, written before the distance check,
      // so PassengerHandler returns early. The next frame writes 0 first and then gets through.
      EXPECT_FALSE(m->Controller->GetBool("Sit"));
      EXPECT_EQ(m->Object().Parent(), b.group);
    }
    EXPECT_FALSE(b.door->GetBool("DoorClose"));
    b.w.Frame();
    for (int i : arrived) {
      MoveCharacter* m = b.Walker(i);
      SCOPED_TRACE("passenger " + std::to_string(i));
      EXPECT_TRUE(m->Controller->GetBool("Sit"));
      EXPECT_EQ(m->Object().Parent(), b.bus);
      EXPECT_FALSE(m->Agent->updateRotation);
      EXPECT_LT(engine::AngleBetween(m->GetTransform().Rotation(),
                                     b.pick->InPositions[i]->GetTransform().Rotation()),
                0.5f);
      // On the bus floor, which the handler rebaked where the bus stands now.
      EXPECT_LT(engine::Distance(m->GetTransform().Position(),
                                 b.pick->InPositions[i]->GetTransform().Position()),
                0.3f);
      // The floor box is centred at 0.15 and is 0.3 high, so its top is at 0.3. The ground's top
      // is at 0, and a passenger left there would miss the 0.12 tolerance.
      EXPECT_NEAR(m->GetTransform().Position().y, 0.3f, 0.12f);
      EXPECT_FALSE(m->isPassengerPick);
      seated[i] = true;
    }
    boarded += static_cast<int>(arrived.size());
    // The doors close behind the last one only.
    EXPECT_EQ(b.door->GetBool("DoorClose"), boarded == 3);
    EXPECT_EQ(b.pick->count, boarded);
  }
  EXPECT_FALSE(b.door->GetBool("DoorOpen"));
  EXPECT_TRUE(b.pick->isDoorClosed);

  // Controls come back three seconds after the doors closed.
  b.w.RunFor(2.9);
  EXPECT_FALSE(b.Active("LandControls"));
  EXPECT_TRUE(b.Active("PickCamera"));
  b.w.RunFor(0.15);
  EXPECT_TRUE(b.Active("LandControls"));
  EXPECT_TRUE(b.Active("LandCamera"));
  EXPECT_TRUE(b.Active("Map"));
  EXPECT_FALSE(b.Active("PickCamera"));
  EXPECT_TRUE(b.Active("BlackOut"));
  EXPECT_FALSE(b.pick->isDoorClosed);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(b.Walker(i)->Agent->Enabled());
    EXPECT_TRUE(b.Walker(i)->isPassengerDrop);
    EXPECT_EQ(b.Walker(i)->Object().Parent(), b.bus);
  }
  // Riding passengers go where the bus goes.
  const engine::Vec3 before = b.Walker(0)->GetTransform().Position();
  b.bus->GetTransform().SetPosition({5, 0, 0});
  EXPECT_NEAR(b.Walker(0)->GetTransform().Position().x, before.x + 5, 1e-3f);
}

// Doors are closed by arriving passengers, so with none there is no DoorClose call and no
// scheduled completion. Ten seconds is well past the two-second wait plus the three-second delay.
TEST(Boarding, WithoutPassengersTheDoorsStayOpenAndTheControlsHidden) {
  Boarding b({.passengers = 0, .destination = false});
  b.s.controller->DoorOpen();
  b.w.RunFor(10.0);
  EXPECT_TRUE(b.door->GetBool("DoorOpen"));
  EXPECT_FALSE(b.door->GetBool("DoorClose"));
  EXPECT_FALSE(b.pick->isDoorClosed);
  EXPECT_FALSE(b.pick->IsScheduled("AnimationComplete"));
  EXPECT_FALSE(b.Active("LandControls"));
  EXPECT_TRUE(b.Active("PickCamera"));
}

TEST(Boarding, APassengerNotUnderItsParentDropKeepsTheDoorsOpen) {
  Boarding b;
  // The passenger's actual parent is still the Passengers group, so the parent test in
  // PassengerHandler fails: it is neither attached nor reported to the handler. Sitting is decided
  // before that test and happens anyway.
  b.Walker(1)->ParentDrop = &b.w.engine.CreateObject("ElsewhereGroup");
  b.s.controller->DoorOpen();
  b.w.RunFor(20.0);
  EXPECT_EQ(b.Aboard(), 2);
  EXPECT_TRUE(b.Walker(1)->isPassengerPick);
  EXPECT_TRUE(b.Walker(1)->Controller->GetBool("Sit"));  // it sits where it stands
  EXPECT_EQ(b.pick->count, 2);
  EXPECT_TRUE(b.door->GetBool("DoorOpen"));
  EXPECT_FALSE(b.pick->isDoorClosed);
  EXPECT_FALSE(b.Active("LandControls"));
}

TEST(Boarding, AStrayCompletionCallChangesNothing) {
  Boarding b;
  b.pick->AnimationComplete();
  EXPECT_FALSE(b.Active("LandControls"));
  EXPECT_FALSE(b.Active("BlackOut"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.Walker(i)->isPassengerDrop);
}

TEST(DropOff, ArrivalParksTheBusOnTheNextFrame) {
  Boarding b;
  b.Board();
  // Cleared again because boarding leaves it active; otherwise the check after parking would prove
  // nothing.
  b.s.controller->BlackOut->SetActive(false);
  auto* dest = b.w.engine.FindFirst<DestinationHandler>();
  EXPECT_TRUE(b.Active("DestinationSign"));
  EXPECT_FALSE(b.Active("DropCamera"));
  EXPECT_FALSE(b.Active("DropDoorOpenBtn"));

  // Inside the zone but off the parking pose: z is -2 and yaw 0 here, against 1 and 90 there, so
  // the checks below show that the bus was really moved.
  b.bus->GetTransform().SetPosition({25, 0, -2});
  bool indicatorSeen = false;
  ASSERT_TRUE(b.w.RunUntil([&] {
    indicatorSeen = indicatorSeen || dest->TimeStarted;
    return b.Active("DropCamera");
  }, 1.0));
  EXPECT_FALSE(b.Active("Parking"));
  EXPECT_FALSE(dest->TimeStarted);
  EXPECT_TRUE(b.bus->Get<engine::RigidBody>()->IsKinematic());
  EXPECT_NEAR(engine::Distance(b.bus->GetTransform().Position(), {25, 0, 1}), 0.0f, 1e-3f);
  EXPECT_NEAR(b.bus->GetTransform().EulerAngles().y, 90.0f, 0.01f);
  EXPECT_FALSE(b.door->Enabled());
  EXPECT_TRUE(b.Active("DropDoorOpenBtn"));
  EXPECT_TRUE(b.Active("BlackOut"));
  EXPECT_FALSE(b.Active("DestinationSign"));
  EXPECT_FALSE(b.Active("LandControls"));
  EXPECT_FALSE(b.Active("Map"));
}

TEST(DropOff, ThreePassengersLeaveAndTheLevelCompletesThreeSecondsAfterTheLast) {
  Boarding b;
  b.Board();
  b.bus->GetTransform().SetPosition({25, 0, -2});
  ASSERT_TRUE(b.w.RunUntil([&] { return b.Active("DropDoorOpenBtn"); }, 1.0));
  b.s.controller->DestinationDoorOpen();
  EXPECT_TRUE(b.door->Enabled());
  EXPECT_TRUE(b.door->GetBool("DoorOpen"));
  EXPECT_FALSE(b.Active("DropDoorOpenBtn"));

  b.w.RunFor(1.9);
  EXPECT_TRUE(b.Walker(0)->Controller->GetBool("Sit"));
  b.w.RunFor(0.15);
  for (int i = 0; i < 3; ++i) {
    // They get up on the floor of the bus where it is parked now.
    EXPECT_NEAR(b.Walker(i)->GetTransform().Position().y, 0.3f, 0.12f);
    EXPECT_FALSE(b.Walker(i)->Controller->GetBool("Sit"));
    EXPECT_TRUE(b.Walker(i)->Agent->Enabled());
    EXPECT_TRUE(b.Walker(i)->Agent->updateRotation);
  }

  ASSERT_TRUE(b.w.RunUntil([&] { return b.w.log.CountExact("door is closed.") > 0; }, 30.0));
  // Each leaving passenger calls DoorClose, which logs this line before it counts; the other
  // message comes only when all three are outside.
  EXPECT_EQ(b.w.log.CountExact("Door closing ............."), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.Walker(i)->Object().Parent(), b.group);
    EXPECT_FALSE(b.Walker(i)->isPassengerDrop);
  }
  EXPECT_TRUE(b.door->GetBool("DoorClose"));
  b.w.RunFor(2.9);
  EXPECT_FALSE(b.Active("GameCompleteScreen"));
  b.w.RunFor(0.15);
  EXPECT_TRUE(b.Active("GameCompleteScreen"));
  EXPECT_EQ(b.w.log.CountExact("Selected level0"), 1);
  // Standing at their exits, the passengers change nothing further.
  b.w.RunFor(1.0);
  // Arrival may be noticed again here, but isPassengerPick and isPassengerDrop are both false by
  // now, so DoorClose is not called.
  EXPECT_EQ(b.w.log.CountExact("Door closing ............."), 3);
  EXPECT_EQ(b.w.log.CountExact("door is closed."), 1);
}

// Calls the trigger methods directly, so that entry and exit fall between two frames and OnFrame
// has had no chance to park.
TEST(DropOff, LeavingBeforeTheNextFrameCancelsTheArrival) {
  Boarding b;
  auto* dest = b.w.engine.FindFirst<DestinationHandler>();
  engine::SceneObject* crate = &b.w.engine.CreateObject("Crate");
  crate->Add<engine::BoxCollider>().SetSize({1, 1, 1});
  auto& player = *b.bus->Get<engine::BoxCollider>();
  dest->OnTriggerEntered(player);
  dest->OnTriggerExited(*crate->Get<engine::BoxCollider>());  // not the vehicle: ignored
  EXPECT_TRUE(dest->TimeStarted);
  dest->OnTriggerExited(player);
  b.w.Frame();
  EXPECT_FALSE(b.Active("DropCamera"));
  EXPECT_FALSE(b.Active("Parking"));
  EXPECT_FALSE(b.bus->Get<engine::RigidBody>()->IsKinematic());
}

}  // namespace
