/*
 * Drives the scene flow frame by frame in a test world and checks the current scene, the
 * preference store and the log. Each test makes a Flow, which registers the flow scenes, simple
 * destination scenes and a build order, then loads a scene and steps time, in places feeding keys
 * or clicks. LoadSceneNow switches at once, while a change requested by game code shows only after
 * frames have run, so the checks come after Frame, Frames or RunFor.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/loading_spin.h"
#include "flow/sceneflow/qarn_application.h"
#include "flow/sceneflow/qarn_start_loading.h"
#include "flow/sceneflow/store_back_buttons.h"

using engine::Prefs;

namespace {

// A world with the flow scenes and plain stand-ins for the screens they lead to.
struct Flow {
  engine::TestWorld w;
  Flow() {
    auto& scenes = w.engine.Scenes();
    RegisterGameplayFlowScenes(scenes);
    for (const char* name : {"MainMenu", "Gameplay", "Store", "ProductPurchase", "LevelSelection"})
      scenes.Register(name,
                      [name](engine::Engine& e) { e.CreateObject(std::string(name) + "Root"); });
    // The splash directly follows the gate, so passing the gate must lead there. The loading scene
    // is left out because it is opened by name.
    scenes.SetBuildOrder(
        {kPrivacyPolicySceneName, kSplashSceneName, "MainMenu", "LevelSelection", "Gameplay"});
  }
  const std::string& Scene() const { return w.engine.SceneName(); }
  // The first frame sees the key go down. The second runs with it released, which also gives a
  // requested scene change time to happen.
  void PressBack() {
    engine::Input::FeedKey(engine::Key::Back, true);
    w.Frame();
    engine::Input::FeedKey(engine::Key::Back, false);
    w.Frame();
  }
  // A refused click fails with the reason in why. ASSERT_TRUE leaves only this helper, not the
  // calling test, which goes on to its next line.
  void Click(const std::string& target) {
    std::string why;
    ASSERT_TRUE(engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why)) << why;
    w.Frames(2);
  }
  // Counts entries, not occurrences: a warning that contains the fragment twice still adds one,
  // and other log levels are ignored.
  int Warnings(const std::string& fragment) const {
    int n = 0;
    for (const auto& e : w.log.Entries())
      if (e.level == engine::LogLevel::Warning && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace

TEST(LoadLevel, GoesThroughTheLoadingSceneToTheNamedScene) {
  Flow f;
  f.w.engine.LoadSceneNow("MainMenu");
  QARNApplication::LoadLevel("Store");
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "Store");
  // This frame enters the loading scene; in the next one its component reads the key, and "Store"
  // is current by the end of it.
  f.w.Frame();
  EXPECT_EQ(f.Scene(), kLoadingSceneName);
  f.w.Frame();
  EXPECT_EQ(f.Scene(), "Store");
  // The key keeps its value until the next LoadLevel.
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "Store");
}

TEST(LoadLevel, RestartingTwiceOpensTheLoadingSceneTwice) {
  Flow f;
  f.w.engine.LoadSceneNow("Gameplay");
  // Taken after the initial load, so only the restarts count: two rounds of two loads each, the
  // loading scene and then Gameplay, make the 4 expected below.
  const uint64_t loads = f.w.engine.SceneLoadCount();
  for (int i = 0; i < 2; ++i) {
    QARNApplication::LoadLevel("Gameplay");
    f.w.Frame();
    EXPECT_EQ(f.Scene(), kLoadingSceneName);
    EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "Gameplay");
    f.w.Frame();
    EXPECT_EQ(f.Scene(), "Gameplay");
  }
  EXPECT_EQ(f.w.engine.SceneLoadCount(), loads + 4);
}

TEST(LoadingScene, EmptyKeyWarnsOnceAndStays) {
  Flow f;
  f.w.engine.LoadSceneNow(kLoadingSceneName);
  // Three seconds span many frames, so a warning repeated per frame would push the count above 1.
  f.w.RunFor(3.0);
  EXPECT_EQ(f.Scene(), kLoadingSceneName);
  EXPECT_EQ(f.Warnings("\"QARNSceneToLoadName\" is not set in the preference store"), 1);
  // Its spinner keeps turning while the player waits.
  auto* spinner = f.w.engine.FindByName("Spinner");
  ASSERT_NE(spinner, nullptr);
  // At -270 degrees per second, three seconds give about 810 degrees, a quarter turn past two full
  // ones and far from the 1 degree bound. The absolute value accepts either sign of the angle.
  EXPECT_GT(std::abs(spinner->GetTransform().LocalEulerAngles().z), 1.0f);
}

TEST(LoadingScene, UnknownSceneIsTheEnginesErrorAndTheLoadingSceneStays) {
  Flow f;
  // LoadLevel does not check the name. The loading scene is already open when the lookup fails,
  // which is why it stays current.
  QARNApplication::LoadLevel("Nowhere");
  f.w.Frames(3);
  EXPECT_EQ(f.Scene(), kLoadingSceneName);
  EXPECT_EQ(f.w.log.Count("Scene \"Nowhere\" cannot be loaded"), 1);
}

TEST(LoadingScene, EveryAliasReachesARealScene) {
  Flow f;
  const auto& reg = f.w.engine.Scenes();
  EXPECT_EQ(reg.Resolve("GamePlay"), "Gameplay");
  EXPECT_EQ(reg.Resolve("Selection"), "LevelSelection");
  EXPECT_EQ(reg.Resolve(kLoadingSceneName), kLoadingSceneName);

  // The stand-in selection only fills a gap.
  RegisterPlaceholderLevelSelectionScene(f.w.engine.Scenes());
  f.w.engine.LoadSceneNow("Selection");
  EXPECT_NE(f.w.engine.FindByName("LevelSelectionRoot"), nullptr);

  engine::TestWorld bare;
  RegisterGameplayFlowScenes(bare.engine.Scenes());
  EXPECT_FALSE(bare.engine.Scenes().Resolve("Selection"));
  RegisterPlaceholderLevelSelectionScene(bare.engine.Scenes());
  ASSERT_TRUE(bare.engine.LoadSceneNow("Selection"));
  EXPECT_NE(bare.engine.FindByName("PlayButton"), nullptr);
}

TEST(Splash, ChangesSceneAfterAnimationTimePlusTwoTenths) {
  struct Case {
    float animationTime;
    double changeAt;
  };
  for (const Case c : {Case{1.0f, 1.2}, Case{3.0f, 3.2}}) {
    SCOPED_TRACE(c.animationTime);
    Flow f;
    // A scene of its own lets the test set AnimationTime before the component's first frame
    // schedules the change.
    f.w.engine.Scenes().Register("TimedSplash", [c](engine::Engine& e) {
      e.CreateObject("Splash").Add<QARNStartLoading>().AnimationTime = c.animationTime;
    });
    f.w.engine.LoadSceneNow("TimedSplash");
    // The two checks sit 0.05 seconds either side of the change; for an animation time of 1.0 they
    // fall at 1.15 and 1.25 seconds.
    f.w.RunFor(c.changeAt - 0.05);
    EXPECT_EQ(f.Scene(), "TimedSplash");
    f.w.RunFor(0.1);
    EXPECT_EQ(f.Scene(), "MainMenu");
  }
}

TEST(Splash, RegisteredSplashUsesTheDefaults) {
  Flow f;
  f.w.engine.LoadSceneNow(kSplashSceneName);
  // The default animation time of 1.0 puts the change at 1.2 seconds, between the checks at 1.15
  // and 1.25.
  f.w.RunFor(1.15);
  EXPECT_EQ(f.Scene(), kSplashSceneName);
  f.w.RunFor(0.1);
  EXPECT_EQ(f.Scene(), "MainMenu");
}

TEST(Spinner, TurnsAndLeavesForSelectionOneGameSecondLater) {
  struct Case {
    float timeScale;
    double realSecondsBefore, realSecondsAfter;
  };
  // The spinner waits in game time. At scale 0.01 one game second takes 100 real ones, so the
  // scene must still be there at 99 and gone at 101.
  for (const Case c : {Case{1.0f, 0.95, 1.05}, Case{0.01f, 99.0, 101.0}}) {
    SCOPED_TRACE(c.timeScale);
    Flow f;
    f.w.engine.Scenes().Register("Menu", [](engine::Engine& e) {
      auto& s = e.CreateObject("Spinner").Add<LoadingSpin>();
      s.rotationDirection = {0, 0, 90};
    });
    f.w.engine.LoadSceneNow("Menu");
    engine::Time::scale = c.timeScale;
    f.w.RunFor(c.realSecondsBefore);
    EXPECT_EQ(f.Scene(), "Menu");
    if (c.timeScale == 1.0f) {
      // 90 degrees per game second about z.
      const float z = f.w.engine.FindByName("Spinner")->GetTransform().LocalEulerAngles().z;
      // One frame of 1/60 second is taken off the elapsed time: 90 * (0.95 - 0.0167) is about 84
      // degrees. A frame turns it 1.5 degrees, so the tolerance of 3 allows two frames of
      // difference.
      EXPECT_NEAR(z, 90.0f * (c.realSecondsBefore - 1.0 / 60.0), 3.0);
    }
    f.w.RunFor(c.realSecondsAfter - c.realSecondsBefore);
    // The spinner asks for "Selection", and the engine reports the name the alias resolves to.
    EXPECT_EQ(f.Scene(), "LevelSelection");
  }
}

TEST(PrivacyGate, AgreedOnceNeverShowsAgain) {
  Flow f;
  Prefs::SetInt(keys::PolicyAgreed, 1);
  f.w.engine.LoadSceneNow(kPrivacyPolicySceneName);
  f.w.Frame();
  EXPECT_EQ(f.Scene(), kSplashSceneName);
}

TEST(PrivacyGate, OutsideTheBuildOrderItReportsInsteadOfGuessing) {
  Flow f;
  // With the gate missing from the order there is no following scene, so even a player who has
  // agreed stays here, and the message appears once over three frames.
  f.w.engine.Scenes().SetBuildOrder({kSplashSceneName, "MainMenu"});
  Prefs::SetInt(keys::PolicyAgreed, 1);
  f.w.engine.LoadSceneNow(kPrivacyPolicySceneName);
  f.w.Frames(3);
  EXPECT_EQ(f.Scene(), kPrivacyPolicySceneName);
  EXPECT_EQ(f.w.log.Count("is not in the build order; the privacy gate has no next scene"), 1);
}

TEST(PrivacyGate, OtherwiseWaitsForContinue) {
  // 0 leaves the key unwritten, while 2 shows that just any non-zero value does not count as
  // agreement. Continue must then store exactly 1.
  for (int stored : {0, 2}) {
    SCOPED_TRACE(stored);
    Flow f;
    if (stored) Prefs::SetInt(keys::PolicyAgreed, stored);
    f.w.engine.LoadSceneNow(kPrivacyPolicySceneName);
    f.w.RunFor(5.0);
    EXPECT_EQ(f.Scene(), kPrivacyPolicySceneName);
    f.Click("ContinueButton");
    EXPECT_EQ(f.Scene(), kSplashSceneName);
    EXPECT_EQ(Prefs::GetInt(keys::PolicyAgreed), 1);
  }
}

TEST(PrivacyGate, QuitAndPrivacyButtons) {
  Flow f;
  f.w.engine.LoadSceneNow(kPrivacyPolicySceneName);
  f.w.Frame();
  // The placeholder link is no web address: the browser is not started and
  // the policy shows in the game instead, over the gate until Back.
  f.Click("PrivacyButton");
  EXPECT_NE(engine::Platform::LastOpenedUrl(), "Privacy Link");
  // The pointer is reused below after the page has closed, which works because closing deactivates
  // the page and does not destroy it.
  engine::SceneObject* page = f.w.engine.FindByNameIncludingInactive("PrivacyPage");
  ASSERT_TRUE(page && page->ActiveInHierarchy());
  std::string why;
  EXPECT_FALSE(engine::ScriptHooks::Pointer("QuitButton", engine::PointerAction::Click, why));  // covered
  f.Click("PrivacyPageBackButton");
  EXPECT_FALSE(page->ActiveInHierarchy());
  // The back key closes it too, and leaves the gate where it is.
  f.Click("PrivacyButton");
  ASSERT_TRUE(page->ActiveInHierarchy());
  engine::Input::FeedKey(engine::Key::Back, true);
  f.w.Frame();
  engine::Input::FeedKey(engine::Key::Back, false);
  f.w.Frame();
  EXPECT_FALSE(page->ActiveInHierarchy());
  EXPECT_EQ(f.Scene(), kPrivacyPolicySceneName);
  EXPECT_FALSE(engine::Platform::QuitRequested());
  f.Click("QuitButton");
  // Quitting is seen as a request on the platform. The scene stays and no agreement is stored, so
  // the gate would show again at the next start.
  EXPECT_TRUE(engine::Platform::QuitRequested());
  EXPECT_EQ(f.Scene(), kPrivacyPolicySceneName);
  EXPECT_FALSE(Prefs::Has(keys::PolicyAgreed));
}

TEST(BackKeys, LeaveDirectlyAndOnlyOnTheKeyDownFrame) {
  Flow f;
  f.w.engine.Scenes().Register("Sub", [](engine::Engine& e) {
    e.CreateObject("Back").Add<BackHandler>().BackSceneName = "Store";
  });
  f.w.engine.LoadSceneNow("Sub");
  // Frames without a key press must leave the scene alone; an unconditional handler would already
  // have left by now.
  f.w.Frames(5);
  EXPECT_EQ(f.Scene(), "Sub");
  f.PressBack();
  EXPECT_EQ(f.Scene(), "Store");
  EXPECT_EQ(f.w.log.CountExact("Returning to: Store"), 1);
  EXPECT_FALSE(Prefs::Has(keys::QARNSceneToLoadName));  // direct, not through the loading scene

  f.w.engine.Scenes().Register(
      "Sel", [](engine::Engine& e) { e.CreateObject("Back").Add<SelectionScreenBackHandler>(); });
  f.w.engine.LoadSceneNow("Sel");
  f.PressBack();
  EXPECT_EQ(f.Scene(), "MainMenu");
  const auto lines = f.w.log.Lines();
  // The comparison is exact, and the space at the end of the first text is part of the logged
  // line.
  auto first = std::find(lines.begin(), lines.end(), "selectionscene Back1 ");
  auto second = std::find(lines.begin(), lines.end(), "selectionscene Back 2");
  ASSERT_NE(first, lines.end());
  EXPECT_LT(first, second);
}

TEST(StoreBackButtons, ReturnToTheRecordedSceneOrTheMainMenu) {
  Flow f;
  f.w.engine.Scenes().Register("StoreScene", [](engine::Engine& e) {
    auto& o = e.CreateObject("Handlers");
    // Both handlers sit on one object and answer to the same operation name, so the test picks
    // each by type. Each follows its own key, StoreBackScene or ProductBackScene.
    o.Add<StoreSceneHandler>();
    o.Add<ProductSceneHandler>();
  });
  f.w.engine.LoadSceneNow("StoreScene");
  Prefs::SetString(keys::StoreBackScene, "LevelSelection");
  f.w.engine.FindFirst<StoreSceneHandler>()->Call("StoreBackPressed");
  f.w.Frames(2);
  EXPECT_EQ(f.Scene(), "LevelSelection");

  // Nothing recorded, or a name that is no scene: the main menu, never a
  // loading scene that waits for ever.
  for (const char* recorded : {"", "NoSuchScene"}) {
    SCOPED_TRACE(recorded);
    f.w.engine.LoadSceneNow("StoreScene");
    // The key is written only for a name that has characters; otherwise the handler has to cope
    // with an absent key.
    if (*recorded) Prefs::SetString(keys::ProductBackScene, recorded);
    f.w.engine.FindFirst<ProductSceneHandler>()->Call("StoreBackPressed");
    f.w.Frames(3);
    EXPECT_EQ(f.Scene(), "MainMenu");
  }
  // A loading scene opened with an empty key logs this warning, so a count of zero shows that
  // neither handler sent the player there without a destination.
  EXPECT_EQ(f.Warnings("QARNSceneToLoadName"), 0);
}
