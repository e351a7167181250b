#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Writes every contact hook as "<hook> <other object> <its tag>".
struct Recorder : Component {
  std::vector<std::string> events;
  void Add(const char* what, Collider& c) {
    events.push_back(std::string(what) + " " + c.Object().Name() + " " + c.Object().Tag());
  }
  void OnTriggerEntered(Collider& c) override { Add("enter", c); }
  void OnTriggerExited(Collider& c) override { Add("exit", c); }
  Vec3 normal{0.0f};
  void OnCollisionStarted(Contact& c) override {
    EXPECT_EQ(c.object, &c.collider->Object());
    // Ours: on this object, or on a child when this object holds the body.
    EXPECT_TRUE(&c.thisCollider->Object() == &Object() || c.thisCollider->Object().Parent() == &Object());
    normal = c.normal;
    Add("start", *c.collider);
  }
  void OnCollisionEnded(Contact& c) override { Add("end", *c.collider); }
  std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
  }
};

using Events = std::vector<std::string>;

struct ContactTest : ::testing::Test {
  TestWorld w{0.02f};

  SceneObject& Ground() {
    auto& g = w.engine.CreateObject("Ground");
    g.GetTransform().SetPosition({0, -0.5f, 0});
    g.Add<BoxCollider>().SetSize({100, 1, 100});
    return g;
  }
  SceneObject& Zone(Vec3 pos, Vec3 size = {4, 4, 4}) {
    auto& z = w.engine.CreateObject("Zone");
    z.GetTransform().SetPosition(pos);
    z.Add<BoxCollider>().SetSize(size).SetTrigger(true);
    return z;
  }
  RigidBody& Ball(const char* name, Vec3 pos, const char* tag = "Untagged") {
    auto& b = w.engine.CreateObject(name);
    b.SetTag(tag);
    b.GetTransform().SetPosition(pos);
    b.Add<SphereCollider>().SetRadius(0.5f);
    return b.Add<RigidBody>();
  }
};

TEST_F(ContactTest, TriggerEnterAndExitCarryTheOtherObjectsTag) {
  auto& zone = Zone({0, 0, 0});
  auto& zr = zone.Add<Recorder>();
  auto& ball = Ball("Bus", {0, 5, 0}, "Player");
  auto& br = ball.Object().Add<Recorder>();
  w.RunFor(0.8);
  EXPECT_EQ(zr.Take(), Events{"enter Bus Player"});
  EXPECT_EQ(br.Take(), Events{"enter Zone Untagged"});
  w.RunFor(1.0);
  EXPECT_EQ(zr.Take(), Events{"exit Bus Player"});
  EXPECT_EQ(br.Take(), Events{"exit Zone Untagged"});
  EXPECT_LT(ball.Position().y, -3.0f);  // a trigger stops nothing
}

TEST_F(ContactTest, CollisionStartsAndEnds) {
  auto& ground = Ground();
  auto& gr = ground.Add<Recorder>();
  auto& ball = Ball("Crate", {0, 2, 0});
  auto& br = ball.Object().Add<Recorder>();
  w.RunFor(2.0);
  EXPECT_EQ(gr.Take(), Events{"start Crate Untagged"});
  EXPECT_EQ(br.Take(), Events{"start Ground Untagged"});
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
  // Normals point from the other side towards the one that hears it.
  EXPECT_GT(br.normal.y, 0.99f);
  EXPECT_LT(gr.normal.y, -0.99f);
  w.RunFor(2.0);  // resting, even asleep, is no new contact
  EXPECT_TRUE(gr.Take().empty());
  ball.SetVelocity({0, 8, 0});
  w.Frames(5);
  EXPECT_EQ(gr.Take(), Events{"end Crate Untagged"});
  EXPECT_EQ(br.Take(), Events{"end Ground Untagged"});
}

// Standing colliders share a compound once there are enough of them; the
// crate resting on the ground keeps its contact through the change, and
// starts one with a new neighbour as before.
TEST_F(ContactTest, ARestingContactLastsWhileStandingCollidersComeToShareOneObject) {
  auto& ground = Ground();
  auto& gr = ground.Add<Recorder>();
  auto& crate = Ball("Crate", {0, 1, 0});
  auto& cr = crate.Object().Add<Recorder>();
  w.RunFor(1.5);
  EXPECT_EQ(cr.Take(), Events{"start Ground Untagged"});
  gr.Take();
  for (int i = 0; i < 24; ++i) {
    auto& post = w.engine.CreateObject("Post");
    post.GetTransform().SetPosition({20.0f + 2 * i, 0.5f, 20});
    post.Add<BoxCollider>();
  }
  w.RunFor(1.0);
  EXPECT_TRUE(cr.Take().empty());
  EXPECT_TRUE(gr.Take().empty());
  // A standing neighbour it rolls into is still met, and named.
  auto& wall = w.engine.CreateObject("Wall");
  wall.GetTransform().SetPosition({3, 1, 0});
  wall.Add<BoxCollider>().SetSize({1, 2, 4});
  crate.SetVelocity({4, 0, 0});
  w.RunFor(1.0);
  const Events met = cr.Take();
  EXPECT_NE(std::find(met.begin(), met.end(), "start Wall Untagged"), met.end());
}

// A settling pile, whose contacts come and go while it settles, comes to
// rest: losing a contact wakes a body that sleeps, and leaves an awake
// one's count towards sleep alone.
TEST_F(ContactTest, APileOfCratesComesToRestAndSleeps) {
  Ground();
  std::vector<RigidBody*> crates;
  // Five layers of 6 x 6 dropped onto each other.
  for (int i = 0; i < 180; ++i) {
    auto& c = w.engine.CreateObject("Crate");
    const int x = i % 6, z = (i / 6) % 6, y = i / 36;
    c.GetTransform().SetPosition({x * 1.05f + 0.05f * y, 0.8f + y * 1.3f, z * 1.05f});
    c.Add<BoxCollider>();
    crates.push_back(&c.Add<RigidBody>());
  }
  w.RunFor(20.0);
  int asleep = 0;
  for (RigidBody* c : crates) asleep += c->IsSleeping() ? 1 : 0;
  EXPECT_EQ(asleep, 180);
}

TEST_F(ContactTest, CollidersMovedByCodeMeetTriggers) {
  auto& zone = Zone({10, 0, 0});
  auto& zr = zone.Add<Recorder>();
  auto& walker = w.engine.CreateObject("Passenger");
  walker.Add<CapsuleCollider>();
  auto& wr = walker.Add<Recorder>();
  w.Frames(3);
  EXPECT_TRUE(zr.Take().empty());
  for (int i = 0; i < 50; ++i) {
    walker.GetTransform().Translate({0.2f, 0, 0}, false);
    w.Frame();
  }
  EXPECT_EQ(zr.Take(), Events{"enter Passenger Untagged"});
  EXPECT_EQ(wr.Take(), Events{"enter Zone Untagged"});
  walker.GetTransform().SetPosition({30, 0, 0});
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"exit Passenger Untagged"});

  // A zone that moves onto a sleeping body finds it too.
  auto& ground = Ground();
  (void)ground;
  auto& ball = Ball("Sleeper", {-20, 0.5f, 0});
  w.RunFor(4.0);
  ASSERT_TRUE(ball.IsSleeping());
  zone.GetTransform().SetPosition({-20, 0, 0});
  w.Frame();
  // Once moved, the zone also meets the ground it was placed on.
  EXPECT_EQ(zr.Take(), (Events{"enter Ground Untagged", "enter Sleeper Untagged"}));
}

TEST_F(ContactTest, DeactivatingOrRemovingEndsContactsOnTheOtherSide) {
  Ground();
  auto& zone = Zone({0, 0, 0});
  auto& zr = zone.Add<Recorder>();
  auto& ball = Ball("Car", {0, 0.5f, 0}, "Player");
  auto& br = ball.Object().Add<Recorder>();
  w.Frames(2);
  EXPECT_EQ(zr.Take(), Events{"enter Car Player"});
  br.Take();

  ball.Object().SetActive(false);
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"exit Car Player"});
  EXPECT_TRUE(br.Take().empty());  // an inactive side hears nothing

  ball.Object().SetActive(true);
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"enter Car Player"});
  EXPECT_EQ(br.Take(), (Events{"start Ground Untagged", "enter Zone Untagged"}));

  // Removing only the zone's collider ends the contact for the car.
  auto* zoneBox = zone.Get<BoxCollider>();
  Remove(zoneBox);
  w.Frame();
  EXPECT_EQ(br.Take(), Events{"exit Zone Untagged"});
  EXPECT_TRUE(zr.Take().empty());
  zone.Add<BoxCollider>().SetSize({4, 4, 4}).SetTrigger(true);
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"enter Car Player"});
  br.Take();

  Remove(&ball.Object());
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"exit Car Player"});

  // An inactive zone reports nothing, and nothing on reactivation of others.
  zone.SetActive(false);
  Ball("Ghost", {0, 0.5f, 0});
  w.Frames(3);
  EXPECT_TRUE(zr.Take().empty());
  zone.SetActive(true);
  w.Frame();
  EXPECT_EQ(zr.Take(), Events{"enter Ghost Untagged"});
}

// Removing either side of a touching pair in a frame (released at that
// frame's end, before the next physics step could see it gone) ends the
// contact for the side that stays.
TEST_F(ContactTest, RemovingEitherSideOfAPairInAFrameEndsItForTheOther) {
  struct Remover : Component {
    SceneObject* target = nullptr;
    void OnFrame() override {
      if (target) Remove(std::exchange(target, nullptr));
    }
  };
  Ground();
  auto& zone = Zone({0, 0, 0});
  auto& zr = zone.Add<Recorder>();
  auto& car = Ball("Car", {0, 0.5f, 0}, "Player");  // spawned inside the zone: newer
  auto& remover = w.engine.CreateObject("Remover").Add<Remover>();
  w.Frames(2);
  EXPECT_EQ(zr.Take(), Events{"enter Car Player"});
  remover.target = &car.Object();
  w.Frames(2);
  EXPECT_EQ(zr.Take(), Events{"exit Car Player"});

  // And the other way round: the older side goes, the newer one hears it.
  auto& bus = Ball("Bus", {20, 0.5f, 0}, "Player");
  auto& late = Zone({20, 0, 0});  // a zone made around the bus: newer
  auto& lr = late.Add<Recorder>();
  w.Frames(2);
  EXPECT_EQ(lr.Take(), Events{"enter Bus Player"});
  remover.target = &bus.Object();
  w.Frames(2);
  EXPECT_EQ(lr.Take(), Events{"exit Bus Player"});
}

TEST_F(ContactTest, SleepersKeepTheirContactsAndWakeWhenTheyEnd) {
  auto& ground = Ground();
  auto& zone = Zone({0, 0, 0});
  auto& zr = zone.Add<Recorder>();
  auto& ball = Ball("Parcel", {0, 0.5f, 0});
  auto& br = ball.Object().Add<Recorder>();
  w.RunFor(4.0);
  ASSERT_TRUE(ball.IsSleeping());
  EXPECT_EQ(br.Take(), (Events{"start Ground Untagged", "enter Zone Untagged"}));
  zr.Take();

  zone.SetActive(false);
  w.Frame();
  EXPECT_EQ(br.Take(), Events{"exit Zone Untagged"});
  zone.SetActive(true);  // comes back around the sleeper
  w.Frame();
  EXPECT_EQ(br.Take(), Events{"enter Zone Untagged"});
  EXPECT_EQ(zr.Take(), Events{"enter Parcel Untagged"});

  ground.SetActive(false);  // the floor goes: the parcel falls
  w.RunFor(1.0);
  EXPECT_EQ(br.Take(), (Events{"end Ground Untagged", "exit Zone Untagged"}));
  EXPECT_LT(ball.Position().y, -2.0f);
}

TEST_F(ContactTest, SwitchingToKinematicKeepsContacts) {
  auto& ground = Ground();
  auto& gr = ground.Add<Recorder>();
  Zone({0, 0, 0}).Add<Recorder>();
  auto& ball = Ball("Bus", {0, 0.5f, 0});
  auto& br = ball.Object().Add<Recorder>();
  w.Frames(5);
  EXPECT_EQ(br.Take(), (Events{"start Ground Untagged", "enter Zone Untagged"}));
  gr.Take();
  ball.SetKinematic(true);
  w.Frames(10);
  ball.SetKinematic(false);
  w.Frames(10);
  EXPECT_TRUE(br.Take().empty());
  EXPECT_TRUE(gr.Take().empty());
}

TEST_F(ContactTest, ChildCollidersBelongToTheBody) {
  // A triangle ground, so the compound meets a mesh.
  auto& ground = w.engine.CreateObject("Ground");
  ground.Add<MeshCollider>().SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                                     {0, 2, 1, 0, 3, 2});
  auto& gr = ground.Add<Recorder>();
  auto& root = w.engine.CreateObject("Truck");
  root.SetTag("Player");
  root.GetTransform().SetPosition({0, 3, 0});
  auto& rb = root.Add<RigidBody>();
  auto& rr = root.Add<Recorder>();
  auto& roof = w.engine.CreateObject("Roof", &root);
  roof.GetTransform().SetLocalPosition({0, 1, 0});
  roof.Add<BoxCollider>().SetSize({2, 0.5f, 2});
  auto& wheel = w.engine.CreateObject("Wheel", &root);
  wheel.GetTransform().SetLocalPosition({0, -1, 0});
  wheel.Add<BoxCollider>().SetSize({1, 1, 1});
  auto& cr = wheel.Add<Recorder>();
  w.RunFor(2.0);
  // The truck rests on its child's box: origin one unit above its bottom.
  EXPECT_NEAR(rb.Position().y, 1.5f, 0.03f);
  EXPECT_EQ(gr.Take(), Events{"start Wheel Untagged"});  // the collider's own object
  EXPECT_EQ(cr.Take(), Events{"start Ground Untagged"});
  EXPECT_EQ(rr.Take(), Events{"start Ground Untagged"});  // and the body's object
}

TEST_F(ContactTest, HooksMayRemoveAndDeactivateWithoutHarm) {
  struct Breaker : Component {
    void OnTriggerEntered(Collider& other) override {
      Remove(&other.Object());
      Object().SetActive(false);
    }
  };
  auto& zone = Zone({0, 0, 0});
  zone.Add<Breaker>();
  auto& zr = zone.Add<Recorder>();
  auto& a = Ball("A", {0, 0.1f, 0});
  auto& other = Ball("B", {1.5f, 0.1f, 0});
  auto& orr = other.Object().Add<Recorder>();
  (void)a;
  w.Frames(3);
  // The zone went inactive within its first hook: its recorder (after the
  // breaker) heard nothing, B saw the zone come and go.
  EXPECT_TRUE(zr.Take().empty());
  EXPECT_EQ(orr.Take(), (Events{"enter Zone Untagged", "exit Zone Untagged"}));
}

TEST_F(ContactTest, AHookMayLoadASceneAtOnce) {
  struct Loader : Component {
    void OnTriggerEntered(Collider&) override { GetEngine().LoadSceneNow("Next"); }
  };
  w.engine.Scenes().Register("Next", [](Engine& e) {
    auto& z = e.CreateObject("NextZone");
    z.Add<BoxCollider>().SetTrigger(true);
  });
  auto& zone = Zone({0, 0, 0});
  zone.Add<Loader>();
  zone.Add<Recorder>();
  for (int i = 0; i < 3; ++i) Ball("Ball", {0.3f * i, 0, 0});
  w.Frames(3);
  EXPECT_NE(w.engine.FindByName("NextZone"), nullptr);
  EXPECT_EQ(w.engine.FindByName("Zone"), nullptr);
  EXPECT_EQ(PhysicsWorld::Of(w.engine).ColliderCount(), 1);
}

}  // namespace
}  // namespace engine
