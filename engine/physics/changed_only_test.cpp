// A step looks only at what changed: poses written by code (also through a
// parent), Bullet's awake islands and the pairs it processed. These cases
// reach the world only through those paths.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

struct Counter : Component {
  std::vector<std::string> events;
  void OnTriggerEntered(Collider& c) override { events.push_back("enter " + c.Object().Name()); }
  void OnTriggerExited(Collider& c) override { events.push_back("exit " + c.Object().Name()); }
  void OnCollisionStarted(Contact& c) override { events.push_back("start " + c.object->Name()); }
  void OnCollisionEnded(Contact& c) override { events.push_back("end " + c.object->Name()); }
  std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
  }
};
using Events = std::vector<std::string>;

struct ChangedOnly : ::testing::Test {
  TestWorld w{0.02f};
  SceneObject& Zone(const char* name, Vec3 pos, SceneObject* parent = nullptr) {
    auto& z = w.engine.CreateObject(name, parent);
    z.GetTransform().SetPosition(pos);
    z.Add<BoxCollider>().SetSize({2, 2, 2}).SetTrigger(true);
    return z;
  }
};

TEST_F(ChangedOnly, AZoneMovedThroughItsParentMeetsWhatItReaches) {
  auto& carrier = w.engine.CreateObject("Carrier");
  auto& arm = w.engine.CreateObject("Arm", &carrier);
  auto& zone = Zone("Hand", {0, 0, 0}, &arm);
  auto& zc = zone.Add<Counter>();
  auto& post = Zone("Post", {10, 0, 0});
  auto& pc = post.Add<Counter>();
  post.Get<BoxCollider>()->SetTrigger(false);  // a solid post: zones meet solids
  w.Frames(3);
  // Only the grandparent moves; the zone two levels down goes with it.
  carrier.GetTransform().SetPosition({10, 0, 0});
  w.Frames(2);
  EXPECT_EQ(zc.Take(), Events{"enter Post"});
  EXPECT_EQ(pc.Take(), Events{"enter Hand"});
  arm.GetTransform().SetLocalPosition({0, 20, 0});
  w.Frames(2);
  EXPECT_EQ(zc.Take(), Events{"exit Post"});
}

TEST_F(ChangedOnly, AZoneRidingOnAFallingBodyFollowsItIntoAnother) {
  auto& ground = w.engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.Add<BoxCollider>().SetSize({50, 1, 50});
  auto& crate = w.engine.CreateObject("Crate");
  crate.GetTransform().SetPosition({0, 20, 0});
  crate.Add<BoxCollider>();
  crate.Add<RigidBody>();
  auto& sensor = Zone("Sensor", {0, 0, 0}, &crate);
  sensor.GetTransform().SetLocalPosition({0, 0, 0});
  auto& sc = sensor.Add<Counter>();
  auto& pad = Zone("Pad", {0, 1, 0});
  auto& padc = pad.Add<Counter>();
  w.RunFor(1.0);
  EXPECT_TRUE(sc.Take().empty());
  w.RunFor(3.0);  // lands on the ground, inside the pad; the larger sensor first
  EXPECT_EQ(padc.Take(), (Events{"enter Sensor", "enter Crate"}));
  EXPECT_TRUE(crate.Get<RigidBody>()->IsSleeping());
  // Asleep, nothing changes and nothing ends.
  w.RunFor(2.0);
  EXPECT_TRUE(padc.Take().empty());
  // Code lifts the sleeper: both leave the pad.
  crate.GetTransform().SetPosition({0, 30, 0});
  w.Frames(2);
  EXPECT_EQ(padc.Take(), (Events{"exit Crate", "exit Sensor"}));
}

TEST_F(ChangedOnly, MovedThenRemovedInOneFrameAndReparentedColliders) {
  auto& a = Zone("A", {0, 0, 0});
  auto& b = Zone("B", {5, 0, 0});
  auto& bc = b.Add<Counter>();
  b.Get<BoxCollider>()->SetTrigger(false);
  w.Frames(2);
  // Written, then removed before the world syncs it: nothing is left behind
  // (its queued pose goes with it).
  a.GetTransform().SetPosition({-50, 0, 0});
  Remove(&a);
  w.Frames(2);
  EXPECT_TRUE(bc.Take().empty());
  // A collider put under a moving parent moves with it from then on.
  auto& mover = w.engine.CreateObject("Mover");
  auto& c = Zone("C", {-10, 0, 0});
  w.Frames(2);
  c.SetParent(&mover, true);
  w.Frame();
  mover.GetTransform().SetPosition({15, 0, 0});  // C now at (5, 0, 0)
  w.Frames(2);
  EXPECT_EQ(bc.Take(), Events{"enter C"});
  Remove(&mover);
  w.Frames(2);
  EXPECT_EQ(bc.Take(), Events{"exit C"});
}

// Colliders that stand still share one Bullet object per surface; each
// still answers rays and contacts as itself, also after others left.
TEST_F(ChangedOnly, StandingCollidersShareAnObjectAndStayThemselves) {
  auto box = [&](const char* name, float x, float friction) -> SceneObject& {
    auto& o = w.engine.CreateObject(name);
    o.GetTransform().SetPosition({x, 0, 0});
    o.Add<BoxCollider>().SetSize({2, 1, 2}).SetFriction(friction);
    return o;
  };
  auto& a = box("A", 0, 0.6f);
  auto& b = box("B", 5, 0.6f);
  auto& c = box("C", 10, 0.6f);
  auto& d = box("D", 15, 0.2f);  // another surface
  auto& cc = c.Add<Counter>();
  auto& zone = Zone("Zone", {0, 10, 0});
  auto& zc = zone.Add<Counter>();
  w.Frames(2);
  auto hitAt = [&](float x) -> SceneObject* {
    RaycastHit hit;
    if (!Raycast({x, 5, 0}, {0, -1, 0}, 10, &hit)) return nullptr;
    return hit.collider ? &hit.collider->Object() : nullptr;
  };
  EXPECT_EQ(hitAt(0), &a);
  EXPECT_EQ(hitAt(5), &b);
  EXPECT_EQ(hitAt(10), &c);
  EXPECT_EQ(hitAt(15), &d);
  Remove(&b);  // from the middle: the last one takes its place
  w.Frame();
  EXPECT_EQ(hitAt(5), nullptr);
  EXPECT_EQ(hitAt(10), &c);
  EXPECT_EQ(hitAt(0), &a);
  auto& ball = w.engine.CreateObject("Ball");
  ball.GetTransform().SetPosition({10, 3, 0});
  ball.Add<SphereCollider>().SetRadius(0.5f);
  ball.Add<RigidBody>();
  w.RunFor(1.0);
  EXPECT_EQ(cc.Take(), Events{"start Ball"});
  // Moved by code, a standing collider stands alone and meets zones.
  a.GetTransform().SetPosition({0, 10, 0});
  w.Frames(2);
  EXPECT_EQ(zc.Take(), Events{"enter A"});
  EXPECT_EQ(hitAt(0), nullptr);
  EXPECT_TRUE(cc.Take().empty());  // the ball still rests on C
}

}  // namespace
}  // namespace engine
