// Lookups by type read an index that attaching, enabling, disabling and
// removing keep current; they must answer exactly as a walk of the scene.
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

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// Not first in its bases: its pointer as Base differs from its pointer as Component.
struct Mixin {
  virtual ~Mixin() = default;
  int pad = 0;
};
struct Offset : Mixin, Base {};

// What a walk of every live object in creation order finds.
template <class T>
std::vector<T*> Walk(const Engine& e, bool includeInactive) {
  std::vector<T*> out;
  for (SceneObject* o : e.AllObjects())
    if (includeInactive || o->ActiveInHierarchy())
      for (T* t : o->GetAll<T>()) out.push_back(t);
  return out;
}

template <class T>
void ExpectAsWalk(const Engine& e, const std::string& step) {
  SCOPED_TRACE(step);
  const auto walk = Walk<T>(e, false);
  EXPECT_EQ(e.FindAll<T>(), walk);
  EXPECT_EQ(e.FindFirst<T>(), walk.empty() ? nullptr : walk.front());
  EXPECT_EQ(e.FindAllIncludingInactive<T>(), Walk<T>(e, true));
}

void ExpectAllAsWalk(const Engine& e, const std::string& step) {
  ExpectAsWalk<Base>(e, step);
  ExpectAsWalk<Derived>(e, step);
  ExpectAsWalk<Other>(e, step);
  ExpectAsWalk<Offset>(e, step);
}

// Runs a list of steps inside one component's OnFrame, so that they all
// happen within a single frame, checking the lookups after each.
struct Script : Component {
  std::vector<std::pair<std::string, std::function<void()>>> steps;
  bool ran = false;
  void OnFrame() override {
    if (ran) return;
    ran = true;
    for (auto& [name, step] : steps) {
      step();
      ExpectAllAsWalk(GetEngine(), name);
    }
  }
};

TEST(TypeIndex, AddDisableEnableRemoveInOneFrameAnswerAsAWalk) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A");
  auto& b = w.engine.CreateObject("B");
  auto& kid = w.engine.CreateObject("Kid", &a);
  auto& doomed = w.engine.CreateObject("Doomed");
  b.Add<Derived>();
  // The indexes exist before the frame: everything below must keep them current.
  ExpectAllAsWalk(w.engine, "built");
  auto& script = w.engine.CreateObject("Script").Add<Script>();
  Base* added = nullptr;
  Derived* late = nullptr;
  script.steps = {
      {"add to an older object", [&] { added = &a.Add<Base>(); }},
      {"add a derived one to a child", [&] { late = &kid.Add<Derived>(); }},
      {"add one with an offset base", [&] { b.Add<Offset>(); }},
      {"disable", [&] { added->SetEnabled(false); }},
      {"re-enable", [&] { added->SetEnabled(true); }},
      {"deactivate the parent", [&] { a.SetActive(false); }},
      {"reactivate it", [&] { a.SetActive(true); }},
      {"remove the component", [&] { engine::Remove(added); }},
      {"remove the child object", [&] { engine::Remove(&kid); }},
      {"add again", [&] { b.Add<Other>(); }},
      {"remove an object", [&] { engine::Remove(&doomed); }},
      {"add to the removed object", [&] { doomed.Add<Derived>(); }},
  };
  w.Frame();
  EXPECT_TRUE(script.ran);
  EXPECT_EQ(w.engine.FindAll<Base>().size(), 2u);  // b's Derived and Offset
  EXPECT_EQ(w.engine.FindFirst<Derived>(), b.Get<Derived>());
  EXPECT_NE(late, nullptr);
  // After the releases at the end of the frame, and once more in the next.
  ExpectAllAsWalk(w.engine, "next frame");
  w.Frame();
  ExpectAllAsWalk(w.engine, "frame after");
}

TEST(TypeIndex, FirstLookupDuringABuildAndAcrossSceneLoads) {
  TestWorld w;
  w.engine.Scenes().Register("One", [](Engine& e) {
    for (int i = 0; i < 5; ++i) e.CreateObject("O" + std::to_string(i)).Add<Derived>();
    // Looked up for the first time while the scene is still asleep.
    EXPECT_EQ(e.FindAll<Derived>().size(), 5u);
    e.CreateObject("Late").Add<Other>();
  });
  w.engine.Scenes().Register("Two", [](Engine& e) { e.CreateObject("X").Add<Other>(); });
  ASSERT_TRUE(w.engine.LoadSceneNow("One"));
  ExpectAllAsWalk(w.engine, "scene one");
  w.engine.LoadScene("Two");
  w.Frame();
  ExpectAllAsWalk(w.engine, "scene two");
  EXPECT_EQ(w.engine.FindFirst<Derived>(), nullptr);
  EXPECT_EQ(w.engine.FindAll<Other>().size(), 1u);
}

// Lookups by tag read an index as well; they answer as a walk of the scene.
TEST(TypeIndex, TagLookupsAnswerAsAWalk) {
  TestWorld w;
  auto walk = [&](const std::string& tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : w.engine.AllObjects())
      if (o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o);
    return out;
  };
  auto expect = [&](const std::string& step) {
    SCOPED_TRACE(step);
    for (const std::string tag : {"Player", "Water", "Untagged"}) {
      const auto all = walk(tag);
      EXPECT_EQ(w.engine.FindAllByTag(tag), all) << tag;
      EXPECT_EQ(w.engine.FindByTag(tag), all.empty() ? nullptr : all.front()) << tag;
    }
  };
  auto& a = w.engine.CreateObject("A");
  auto& b = w.engine.CreateObject("B");
  auto& c = w.engine.CreateObject("C", &b);
  b.SetTag("Player");
  expect("one tagged");
  a.SetTag("Player");  // older than b: found first
  c.SetTag("Water");
  expect("an older one tagged");
  b.SetActive(false);
  expect("parent deactivated");
  b.SetActive(true);
  a.SetTag("Water");
  expect("retagged");
  engine::Remove(&b);
  expect("removed");
  b.SetTag("Untagged");  // a removed object retagged before its release
  w.Frame();
  expect("released");
  w.engine.CreateObject("D").SetTag("Player");
  expect("a new one");
}

}  // namespace
