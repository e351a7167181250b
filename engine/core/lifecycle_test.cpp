// The frame contract: build-then-wake, hook order, removal and checked refs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using engine::TestWorld;

// The hooks of all test components append here, so a test can compare the exact order of calls
// across objects. It outlives each test and is cleared in SetUp.
std::vector<std::string> gEvents;

// Writes each lifecycle hook to gEvents as "name.hook". The tag replaces the object's name, which
// tells two recorders on one object apart.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}
  std::string Name() const { return tag_.empty() ? Object().Name() : tag_; }
  void OnCreated() override { gEvents.push_back(Name() + ".created"); }
  void OnEnabled() override { gEvents.push_back(Name() + ".enabled"); }
  void OnFirstFrame() override { gEvents.push_back(Name() + ".first"); }
  void OnFrame() override {
    if (recordFrames) gEvents.push_back(Name() + ".frame");
  }
  void OnLateFrame() override {
    if (recordFrames) gEvents.push_back(Name() + ".late");
  }
  void OnPhysicsStep() override {
    if (recordFrames) gEvents.push_back(Name() + ".step");
  }
  void OnDisabled() override { gEvents.push_back(Name() + ".disabled"); }
  void OnDestroyed() override { gEvents.push_back(Name() + ".destroyed"); }
  // Off by default, so tests about waking and removal are not filled with per-frame entries.
  bool recordFrames = false;

 private:
  std::string tag_;
};

// Sorts ahead of plain recorders when a build wakes its components, even if it was added after
// them.
class Early : public Recorder {
 public:
  using Recorder::Recorder;
  int ExecutionOrder() const override { return -10; }
};

// Sees its wired partner and every object of the scene when it is created.
class Wired : public Component {
 public:
  Ref<SceneObject> partner;
  void OnCreated() override {
    gEvents.push_back(std::string("wired sees partner=") + (partner ? partner->Name() : "none") +
                      " objects=" + std::to_string(GetEngine().ObjectCount()));
  }
};

// Deactivates a level root in its creation step, as a level controller does.
class Deactivator : public Component {
 public:
  Ref<SceneObject> target;
  void OnCreated() override { target->SetActive(false); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
};

// The builder adds A before B, yet B wakes first because its order is -10. The others follow in
// creation order, and Ctl puts Level to sleep before Sleeper's turn comes, so Sleeper gets no
// hook.
TEST_F(LifecycleTest, SceneBuildWiresEverythingBeforeWakingInExecutionThenCreationOrder) {
  TestWorld w;
  w.engine.Scenes().Register("S", [](Engine& e) {
    auto& a = e.CreateObject("A");
    a.Add<Recorder>();
    auto& wired = e.CreateObject("W").Add<Wired>();
    auto& b = e.CreateObject("B");
    b.Add<Early>();
    wired.partner = &b;  // wired after the component was added: still seen at creation
    auto& ctl = e.CreateObject("Ctl").Add<Deactivator>();
    auto& level = e.CreateObject("Level");
    e.CreateObject("Sleeper", &level).Add<Recorder>();
    ctl.target = &level;
  });
  w.engine.LoadSceneNow("S");
  // All six objects (A, W, B, Ctl, Level, Sleeper) already exist when the wired component is
  // created, which shows that no waking happens during the build.
  const std::vector<std::string> want = {
      "B.created", "B.enabled",  // execution order first
      "A.created", "A.enabled", "wired sees partner=B objects=6",
      // Sleeper's root was deactivated by an earlier creation step: it stays asleep
  };
  EXPECT_EQ(gEvents, want);
  gEvents.clear();
  w.Frame();
  // First-frame hooks follow the order of waking, so B comes before A here too.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B.first", "A.first"}));
  gEvents.clear();
  // Level is inactive, so the lookup has to include inactive objects. Activating it outside a
  // build wakes Sleeper within the call, without waiting for a frame.
  w.engine.FindByNameIncludingInactive("Level")->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Sleeper.created", "Sleeper.enabled"}));
}

TEST_F(LifecycleTest, HooksRunInFrameStageOrderAndOnlyForActiveEnabledComponents) {
  TestWorld w(0.02f);  // one physics step per frame
  auto& o = w.engine.CreateObject("R");
  auto& r = o.Add<Recorder>();
  r.recordFrames = true;
  // Drops the created and enabled entries that Add wrote at once, as no build was open.
  gEvents.clear();
  w.Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"R.first", "R.step", "R.frame", "R.late"}));
  gEvents.clear();
  r.SetEnabled(false);
  w.Frame();
  r.SetEnabled(true);
  o.SetActive(false);
  w.Frame();
  o.SetActive(true);
  o.SetActive(true);  // a second activation does nothing
  // Two frames pass in this stretch, one with the component disabled and one with the object
  // inactive. Neither leaves a step, frame or late entry although recordFrames is on, and each
  // change gives exactly one hook.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"R.disabled", "R.enabled", "R.disabled", "R.enabled"}));
}

// The spawner adds a recorder from inside a frame hook. Creation and enabling happen at once, but
// the first-frame hook has to wait for the next frame.
TEST_F(LifecycleTest, ComponentWokenDuringAFrameGetsFirstFrameAtTheNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void OnFrame() override {
      // Without this the second frame would spawn another recorder and add its entries.
      if (done) return;
      done = true;
      auto& r = GetEngine().CreateObject("Late").Add<Recorder>();
      r.recordFrames = true;
    }
  };
  TestWorld w;
  w.engine.CreateObject("S").Add<Spawner>();
  w.Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Late.created", "Late.enabled"}));
  gEvents.clear();
  w.Frame();
  // Stops the test before gEvents[0] is read from an empty list. The rest is searched, not
  // compared whole, because the number of physics steps is not fixed here.
  ASSERT_GE(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "Late.first");
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Late.frame"), gEvents.end());
}

TEST_F(LifecycleTest, RemoveTakesEffectAtOnceAndReleasesAtEndOfFrame) {
  struct Remover : Component {
    Ref<SceneObject> victim;
    bool sawEmpty = false;
    void OnFrame() override {
      if (!victim) return;
      GetEngine().Remove(victim.Get());
      // Read right after Remove, which shows that references turn empty within the same hook and
      // not at the end of the frame.
      sawEmpty = victim.IsEmpty();
      gEvents.push_back("removed");
    }
  };
  TestWorld w(0.02f);  // one physics step per frame
  auto& parent = w.engine.CreateObject("Parent");
  auto& victim = w.engine.CreateObject("Victim", &parent);
  auto& rec = victim.Add<Recorder>();
  rec.recordFrames = true;
  w.engine.CreateObject("Child", &victim).Add<Recorder>();
  auto& remover = w.engine.CreateObject("Remover").Add<Remover>();
  // The checked reference can be asked after the release, when the plain reference rec no longer
  // points to a living component.
  Ref<Recorder> recRef = &rec;
  w.Frame();  // first frame hooks
  gEvents.clear();
  // Set only after a first frame has passed, so the first-frame hooks do not mix with the removal
  // being tested.
  remover.victim = &victim;
  // Victim is created before Remover, so its frame hook runs first this frame.
  w.Frame();
  EXPECT_TRUE(remover.sawEmpty);
  EXPECT_TRUE(recRef.IsEmpty());
  // The victim has left its parent's child list, and its own child can no longer be found, since
  // removal marks the whole subtree.
  EXPECT_EQ(parent.ChildCount(), 0);
  EXPECT_EQ(w.engine.FindByName("Child"), nullptr);
  // No late hook for the removed object; its release runs at the end of the frame.
  const std::vector<std::string> want = {"Victim.step", "Victim.frame",     "removed",        "Victim.disabled",
                                         "Victim.destroyed", "Child.disabled", "Child.destroyed"};
  // Victim still gets its step and frame hooks, as these run before the removal, but no late hook.
  // Release then goes parent first, each component being disabled before it is destroyed. Child
  // does not record frames, so only its last two hooks appear.
  EXPECT_EQ(gEvents, want);
}

// Both recorders sit on one object, so their tags are what shows which of them was released.
TEST_F(LifecycleTest, RemovingOneComponentKeepsItsObject) {
  TestWorld w;
  auto& o = w.engine.CreateObject("Keep");
  auto& a = o.Add<Recorder>("first");
  o.Add<Recorder>("second");
  w.Frame();
  gEvents.clear();
  w.engine.Remove(&a);
  // Lookups skip the removed component at once, although it stays in the object's list until the
  // frame ends.
  EXPECT_EQ(o.GetAll<Recorder>().size(), 1u);
  EXPECT_TRUE(gEvents.empty());  // released at the end of the frame
  w.Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"first.disabled", "first.destroyed"}));
  EXPECT_TRUE(o.IsAlive());
  // Only now has the list itself shrunk, which shows the component was really freed and its
  // neighbour left alone.
  EXPECT_EQ(o.Components().size(), 1u);
}

// One component throws in each frame while another counts its frames. Both must reach 3, so an
// exception neither stops the frame for others nor switches off the component that threw.
TEST_F(LifecycleTest, EmptyRefRaisesAndTheEngineContainsTheException) {
  struct Faulty : Component {
    Ref<SceneObject> missing;
    int frames = 0;
    void OnFrame() override {
      ++frames;
      missing->SetActive(false);  // throws DeadReferenceError
    }
  };
  struct Healthy : Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
  };
  TestWorld w;
  auto& f = w.engine.CreateObject("Broken").Add<Faulty>();
  auto& h = w.engine.CreateObject("Fine").Add<Healthy>();
  w.Frames(3);
  EXPECT_EQ(f.frames, 3);
  EXPECT_EQ(h.frames, 3);
  // One log entry per throw: three frames give three messages.
  EXPECT_EQ(w.log.Count("Exception in OnFrame of"), 3);
  EXPECT_TRUE(w.log.Contains("Faulty on \"Broken\""));
  Ref<SceneObject> r;
  // Outside the engine's hooks nothing catches the exception, so it reaches the caller directly.
  EXPECT_THROW(r->Name(), engine::DeadReferenceError);
}

// Menu leaves a kept object behind, Gameplay is loaded through its alias, and then Menu is loaded
// again. When Watcher is destroyed in the second deferred swap, the kept Survivor must still be
// found by a lookup.
TEST_F(LifecycleTest, SceneSwapDestroysOldSceneWhileSurvivorsAreReachable) {
  struct Survivor : Component {};
  struct Watcher : Component {
    void OnDestroyed() override {
      gEvents.push_back(std::string("destroyed, survivor ") +
                        (GetEngine().FindFirst<Survivor>() ? "reachable" : "gone"));
    }
  };
  TestWorld w;
  w.engine.Scenes().Register("Gameplay", [](Engine& e) {
    e.CreateObject("Watcher").Add<Watcher>();
    gEvents.push_back("built Gameplay");
  });
  w.engine.Scenes().Alias("GamePlay", "Gameplay");
  w.engine.Scenes().Register("Menu", [](Engine& e) {
    auto& s = e.CreateObject("Keeper");
    s.Add<Survivor>();
    e.KeepAcrossScenes(&s);
  });
  w.engine.LoadSceneNow("Menu");
  EXPECT_TRUE(w.engine.LoadScene("GamePlay"));
  EXPECT_EQ(w.engine.SceneName(), "Menu");  // deferred to the end of the frame
  w.Frame();
  // The name reported is the registered one, not the alias that was asked for.
  EXPECT_EQ(w.engine.SceneName(), "Gameplay");
  w.engine.LoadScene("Menu");
  w.Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"built Gameplay", "destroyed, survivor reachable"}));
  // The Menu builder ran twice and the first Keeper survived, so there are two: keeping an object
  // does not stop a builder from making it again.
  EXPECT_EQ(w.engine.FindAll<Survivor>().size(), 2u);  // the kept one and the new scene's copy
}

TEST_F(LifecycleTest, UnknownSceneWritesTheErrorAndChangesNothing) {
  TestWorld w;
  w.engine.Scenes().Register("Here", [](Engine& e) { e.CreateObject("Thing"); });
  w.engine.LoadSceneNow("Here");
  EXPECT_FALSE(w.engine.LoadScene("Nowhere"));
  // A frame has to pass, because a wrongly accepted request would only show at the swap at its
  // end.
  w.Frame();
  EXPECT_EQ(w.engine.SceneName(), "Here");
  EXPECT_NE(w.engine.FindByName("Thing"), nullptr);
  EXPECT_EQ(w.log.CountExact(
                "Scene \"Nowhere\" cannot be loaded: no scene of that name is registered"),
            1);
  // No build order was set, so position 7 is out of range and is refused before any name is looked
  // up.
  EXPECT_FALSE(w.engine.LoadSceneAt(7));
  EXPECT_TRUE(w.log.Contains("build position 7"));
}

// Counts builder runs: Gate loaded at once makes 1, Splash at position 0 + 1 makes 2, and
// reloading Splash makes 3.
TEST_F(LifecycleTest, BuildOrderPositionAndReload) {
  TestWorld w;
  int builds = 0;
  w.engine.Scenes().Register("Gate", [&](Engine&) { ++builds; });
  w.engine.Scenes().Register("Splash", [&](Engine&) { ++builds; });
  w.engine.Scenes().SetBuildOrder({"Gate", "Splash"});
  w.engine.LoadSceneNow("Gate");
  EXPECT_EQ(w.engine.SceneBuildIndex(), 0);
  w.engine.LoadSceneAt(w.engine.SceneBuildIndex() + 1);
  w.Frame();
  EXPECT_EQ(w.engine.SceneName(), "Splash");
  w.engine.ReloadScene();
  w.Frame();
  EXPECT_EQ(builds, 3);
}

// A template has to behave like a small scene build: the root's component is added before its
// partner exists, yet finds it wired when it is created.
TEST_F(LifecycleTest, SpawnBuildsThenWakesTheWholeTree) {
  TestWorld w;
  engine::Template dialog = [](Engine& e) -> SceneObject& {
    auto& root = e.CreateObject("Dialog");
    auto& wired = root.Add<Wired>();
    auto& ok = e.CreateObject("OK", &root);
    ok.Add<Recorder>();
    wired.partner = &ok;
    return root;
  };
  // By the time Spawn returns the tree is awake, so the hooks are already in gEvents without a
  // frame.
  auto& root = w.engine.Spawn(dialog);
  EXPECT_EQ(root.ChildNamed("OK")->Name(), "OK");
  EXPECT_EQ(root.Child(0), root.ChildNamed("OK"));
  // Asking for a child past the end gives null and does not fail.
  EXPECT_EQ(root.Child(1), nullptr);
  // Both objects of the tree are counted when the root's component is created, and the root comes
  // first because it was added first.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"wired sees partner=OK objects=2", "OK.created",
                                               "OK.enabled"}));
}

// Two objects share a name and a tag, so each single lookup has to choose: the older one wins
// while it is active, and the younger one takes over once it sleeps.
TEST_F(LifecycleTest, LookupsSeeActiveObjectsInCreationOrder) {
  TestWorld w;
  auto& a = w.engine.CreateObject("Same");
  a.SetTag("Player");
  auto& b = w.engine.CreateObject("Same");
  b.SetTag("Player");
  auto& r1 = a.Add<Recorder>();
  auto& r2 = b.Add<Recorder>();
  EXPECT_EQ(w.engine.FindFirst<Recorder>(), &r1);
  a.SetActive(false);
  EXPECT_EQ(w.engine.FindFirst<Recorder>(), &r2);
  EXPECT_EQ(w.engine.FindByName("Same"), &b);
  EXPECT_EQ(w.engine.FindByTag("Player"), &b);
  EXPECT_EQ(w.engine.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(w.engine.FindByTag("Untagged"), nullptr);
  auto& child = w.engine.CreateObject("Kid", &b);
  auto& r3 = child.Add<Recorder>();
  // The search starts with the object's own components, so b finds its own recorder before the one
  // on its child.
  EXPECT_EQ(b.GetInChildren<Recorder>(), &r2);
  EXPECT_EQ(b.GetAllInChildren<Recorder>().size(), 2u);
  // Searching towards the parents starts at the object itself as well, which gives r3 and not the
  // parent's r2.
  EXPECT_EQ(child.GetInParent<Recorder>(), &r3);
  child.SetActive(false);
  EXPECT_EQ(b.GetAllInChildren<Recorder>().size(), 1u);
  // Passing true brings the sleeping child back in: r2 and r3 make 2, against 1 without it.
  EXPECT_EQ(b.GetAllInChildren<Recorder>(true).size(), 2u);
}

}  // namespace
