// What one component does to another in the middle of a frame: which of the
// target's hooks still run in that frame and which wait for the next. The
// hook loops keep lists of who to call; these are the rules those lists
// must follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::SceneObject;
using engine::TestWorld;

std::vector<std::string> gLog;

class Probe : public Component {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void OnFirstFrame() override { gLog.push_back(name_ + " first"); }
  void OnFrame() override { gLog.push_back(name_ + " frame"); }
  void OnLateFrame() override { gLog.push_back(name_ + " late"); }
  void OnGuiPass() override { gLog.push_back(name_ + " gui"); }

 private:
  std::string name_;
};

struct Scene {
  Engine& engine;
  Probe* target = nullptr;
  SceneObject* parent = nullptr;  // the target's parent
  SceneObject* shelf = nullptr;   // an inactive object
};

// Acts once, in the frame it is armed for.
class Actor : public Component {
 public:
  std::function<void(Scene&)> act;
  Scene* scene = nullptr;
  bool armed = false;
  void OnFrame() override {
    if (!armed) return;
    armed = false;
    act(*scene);
  }
};

// The named probe's hooks in order, from what the log holds.
std::string EventsOf(const std::vector<std::string>& log, const std::string& name) {
  std::string out;
  for (const std::string& e : log)
    if (e.rfind(name + " ", 0) == 0) out += (out.empty() ? "" : " ") + e.substr(name.size() + 1);
  return out;
}

struct Case {
  const char* what;
  bool targetLater;  // the target runs after the actor in the frame
  std::function<void(Scene&)> fresh;    // before the first frame
  std::function<void(Scene&)> settled;  // after the first frame
  std::function<void(Scene&)> act;      // in the acting frame, from the actor's frame hook
  const char* thisFrame;                // the target's hooks in the acting frame
  const char* nextFrame;                // and in the one after
  const char* tail = "frame late gui";  // a bystander after both, in the acting frame
  const char* watched = "T";            // whose hooks: the target's, or one the act adds
};

TEST(FrameRules, WhatAChangeDuringTheFrameDoesToTheHooksOfThatFrame) {
  auto disable = [](Scene& s) { s.target->SetEnabled(false); };
  auto enable = [](Scene& s) { s.target->SetEnabled(true); };
  auto parentOff = [](Scene& s) { s.parent->SetActive(false); };
  auto parentOn = [](Scene& s) { s.parent->SetActive(true); };
  auto remove = [](Scene& s) { s.engine.Remove(s.target); };
  auto removeObject = [](Scene& s) { s.engine.Remove(&s.target->Object()); };
  const std::vector<Case> cases = {
      {"disabled by an earlier one", true, {}, {}, disable, "", ""},
      {"disabled after its frame hook ran", false, {}, {}, disable, "frame", ""},
      {"enabled by an earlier one", true, {}, disable, enable, "frame late gui", "frame late gui"},
      {"enabled by a later one", false, {}, disable, enable, "late gui", "frame late gui"},
      // The GUI pass is not held back for the first frame.
      {"enabled before it ever had a first frame", true, disable, {}, enable, "gui",
       "first frame late gui"},
      {"removed by an earlier one", true, {}, {}, remove, "", ""},
      {"removed after its frame hook ran", false, {}, {}, remove, "frame", ""},
      {"its object removed", true, {}, {}, removeObject, "", ""},
      {"deactivated with its parent", true, {}, {}, parentOff, "", ""},
      {"deactivated with its parent after its frame hook ran", false, {}, {}, parentOff, "frame", ""},
      {"activated with its parent", true, {}, parentOff, parentOn, "frame late gui", "frame late gui"},
      {"activated with its parent by a later one", false, {}, parentOff, parentOn, "late gui",
       "frame late gui"},
      {"moved under an inactive object", true, {}, {},
       [](Scene& s) { s.target->Object().SetParent(s.shelf); }, "", ""},
      {"disabled and enabled again by an earlier one", true, {}, {},
       [](Scene& s) {
         s.target->SetEnabled(false);
         s.target->SetEnabled(true);
       },
       "frame late gui", "frame late gui"},
      // Merged at the next phase: no frame or late hook before its first
      // frame, but the GUI pass of the same frame.
      {"added during the frame", true, {}, {},
       [](Scene& s) { s.engine.CreateObject("New").Add<Probe>("N"); }, "gui", "first frame late gui",
       "frame late gui", "N"},
      {"added during the frame to an inactive object", true, {}, {},
       [](Scene& s) { s.engine.CreateObject("New", s.shelf).Add<Probe>("N"); }, "", "",
       "frame late gui", "N"},
      // It goes with its object at the end of the frame and gets no hook
      // before that.
      {"added during the frame to an object removed before", true, {}, {},
       [](Scene& s) {
         SceneObject& o = s.engine.CreateObject("Doomed");
         s.engine.Remove(&o);
         o.Add<Probe>("N");
       },
       "", "", "frame late gui", "N"},
      {"its scene loaded over at once", true, {}, {}, [](Scene& s) { s.engine.LoadSceneNow("Empty"); },
       "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gLog.clear();
    TestWorld w;
    Scene s{w.engine};
    w.engine.Scenes().Register("Empty", [](Engine&) {});
    auto addTarget = [&] {
      s.parent = &w.engine.CreateObject("Parent");
      s.target = &w.engine.CreateObject("Target", s.parent).Add<Probe>("T");
    };
    if (!c.targetLater) addTarget();
    auto& actor = w.engine.CreateObject("Actor").Add<Actor>();
    if (c.targetLater) addTarget();
    w.engine.CreateObject("Tail").Add<Probe>("tail");
    s.shelf = &w.engine.CreateObject("Shelf");
    s.shelf->SetActive(false);
    actor.scene = &s;
    actor.act = c.act;
    if (c.fresh) c.fresh(s);
    w.Frame();
    if (c.settled) c.settled(s);
    gLog.clear();
    actor.armed = true;
    w.Frame();
    EXPECT_EQ(EventsOf(gLog, c.watched), c.thisFrame);
    EXPECT_EQ(EventsOf(gLog, "tail"), c.tail);
    gLog.clear();
    w.Frame();
    EXPECT_EQ(EventsOf(gLog, c.watched), c.nextFrame);
  }
}

// Many components switched off and removed in one frame, by one of them:
// the frame goes on over the rest in order, and the next frame calls only
// those left.
TEST(FrameRules, ManyChangesInOneFrameKeepTheOrderOfTheRest) {
  struct Switcher : Component {
    std::vector<Probe*> others;
    bool armed = false;
    void OnFrame() override {
      if (!armed) return;
      armed = false;
      for (size_t i = 0; i < others.size(); ++i) {
        if (i % 3 == 0) GetEngine().Remove(&others[i]->Object());
        if (i % 3 == 1) others[i]->SetEnabled(false);
      }
      GetEngine().CreateObject("Late").Add<Probe>("late");
    }
  };
  gLog.clear();
  TestWorld w;
  auto& sw = w.engine.CreateObject("Switcher").Add<Switcher>();
  for (int i = 0; i < 30; ++i)
    sw.others.push_back(&w.engine.CreateObject("P").Add<Probe>("p" + std::to_string(i)));
  w.Frame();
  sw.armed = true;
  gLog.clear();
  w.Frame();
  std::string want;
  for (int i = 2; i < 30; i += 3) want += (want.empty() ? "p" : " p") + std::to_string(i) + " frame";
  std::string got;
  for (const std::string& e : gLog)
    if (e.size() > 6 && e.compare(e.size() - 6, 6, " frame") == 0) got += (got.empty() ? "" : " ") + e;
  EXPECT_EQ(got, want);
  gLog.clear();
  w.Frame();
  EXPECT_EQ(EventsOf(gLog, "late"), "first frame late gui");
  EXPECT_EQ(EventsOf(gLog, "p0"), "");
  EXPECT_EQ(EventsOf(gLog, "p1"), "");
  EXPECT_EQ(EventsOf(gLog, "p29"), "frame late gui");
}

}  // namespace
