/*
 * Checks both single-instance patterns against a test world. Scenes are registered as small
 * builder functions, loaded, and then searched for the surviving instances. Log lines serve as
 * evidence too, since creating a missing instance and claiming the place each write one.
 */
#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace game_test {

// Sits in a named namespace because the expected error line contains the full type name.
class Panel : public engine::SingletonComponent<Panel> {
 public:
  // Counts claims, so a second copy that wrongly became the instance would show.
  int created = 0;
  void OnSingletonCreated() override { ++created; }
};

}  // namespace game_test

namespace {

using engine::Engine;
using engine::SceneSingleton;
using engine::TestWorld;
using game_test::Panel;

TEST(SingletonComponent, FirstFoundStaysAndTheSecondRemovesOnlyItself) {
  TestWorld w;
  w.engine.Scenes().Register("S", [](Engine& e) {
    e.CreateObject("P1").Add<Panel>();
    e.CreateObject("P2").Add<Panel>();
  });
  w.engine.LoadSceneNow("S");
  Panel& p = Panel::Instance();
  EXPECT_EQ(&p.Object(), w.engine.FindByName("P1"));
  EXPECT_EQ(p.created, 1);
  // The removal is checked a frame later, so the test does not depend on it being immediate.
  w.Frame();
  EXPECT_EQ(w.engine.FindAll<Panel>().size(), 1u);
  ASSERT_NE(w.engine.FindByName("P2"), nullptr);  // its object remains
  EXPECT_EQ(w.engine.FindByName("P2")->Get<Panel>(), nullptr);
  EXPECT_FALSE(w.log.Contains("is nothing"));
}

TEST(SingletonComponent, InstanceCreatesOneWithTheErrorLineAndDoesNotKeepIt) {
  TestWorld w;
  w.engine.Scenes().Register("A", [](Engine&) {});
  w.engine.LoadSceneNow("A");
  Panel& p = Panel::Instance();
  // The name and the text are joined without a space.
  EXPECT_EQ(w.log.CountExact("game_test.Panelis nothing"), 1);
  EXPECT_EQ(p.Object().Name(), "Panel");
  EXPECT_EQ(&Panel::Instance(), &p);
  EXPECT_EQ(w.log.Count("is nothing"), 1);
  w.engine.LoadScene("A");
  w.Frame();
  EXPECT_EQ(Panel::Known(), nullptr);  // gone with the scene
}

TEST(SceneSingletonPattern, SurvivesSceneChangesAndALaterCopyDestroysItsObject) {
  TestWorld w;
  w.engine.Scenes().Register("MainMenu", [](Engine& e) { e.CreateObject("Keeper").Add<SceneSingleton>(); });
  w.engine.Scenes().Register("Other", [](Engine&) {});
  w.engine.LoadSceneNow("MainMenu");
  SceneSingleton* first = &SceneSingleton::Instance();
  EXPECT_EQ(w.log.CountExact("This Will Get Called One Time Only, No Matter What Happens"), 1);
  w.engine.LoadScene("Other");
  w.Frame();
  EXPECT_EQ(&SceneSingleton::Instance(), first);
  // Builds a second Keeper, whose component finds the first one known and removes its own object.
  w.engine.LoadScene("MainMenu");
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.engine.FindAll<SceneSingleton>().size(), 1u);
  EXPECT_EQ(&SceneSingleton::Instance(), first);
  // Still one line, so the copy left before it could claim the place.
  EXPECT_EQ(w.log.Count("This Will Get Called One Time Only"), 1);
}

TEST(SceneSingletonPattern, InstanceCreatesANamedObjectWhenNoneExists) {
  TestWorld w;
  SceneSingleton& s = SceneSingleton::Instance();
  EXPECT_EQ(s.Object().Name(), "SceneSingleton");
  EXPECT_TRUE(s.Object().KeptAcrossScenes());
}

}  // namespace
