/*
 * Checks overlays, end buttons and the exit dialog against a loaded gameplay scene. Each test
 * builds Screens, which stores the selection, loads the scene, dismisses the objective dialog and
 * clears the log, so that counts start at zero. The tests then call the handler directly or feed
 * clicks and keys, and read the outcome from the time scale, object activity, stored prefs and
 * exact log lines. A scene load leaves the pointers in Screens::s behind, so they must be found
 * again before further use.
 */
#include "game/gameplay/gameplay_screens_handler.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"
#include "flow/sceneflow/qarn_gameplay_settings.h"
#include "game/gameplay/gameplay_test_scene.h"

using engine::Prefs;
using engine::SceneObject;
using engine::Time;

namespace {

struct Screens {
  engine::TestWorld w;
  GameplayTestScene s;
  // The selection is stored before the load because the scene reads it while starting. One frame
  // then runs the first-frame hooks, which hide the overlays, before the objective dialog is
  // confirmed and the scale leaves 0.0001.
  explicit Screens(GameplayTestOptions opt = {}, int selected = 0) {
    gameplay_test::RegisterGameplayTestScene(w.engine, opt);
    Prefs::SetInt(keys::SelectedLevel, selected);
    w.engine.LoadSceneNow(kGameplaySceneName);
    s = GameplayTestScene::Find(w.engine);
    w.Frame();
    s.controller->ObjectiveOkButtonClick();
    w.log.Clear();
  }
  // Searches inactive objects too, since a hidden overlay must be found to be reported as down.
  // The name has to exist in the scene, as the result is dereferenced unchecked.
  bool Up(const std::string& name) const {
    return w.engine.FindByNameIncludingInactive(name)->ActiveSelf();
  }
  int Interstitials() const { return w.log.CountExact("ShowInterstitial"); }
  // The release gets a frame of its own, so that a following call registers as a new press and not
  // as a held key.
  void PressBack() {
    engine::Input::FeedKey(engine::Key::Back, true);
    w.Frame();
    engine::Input::FeedKey(engine::Key::Back, false);
    w.Frame();
  }
  // A failed assertion returns from this helper only. Two frames are enough for a click that loads
  // a scene: the first ends in the loading scene, the second in the target.
  void Click(const std::string& target) {
    std::string why;
    ASSERT_TRUE(engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why)) << why;
    w.Frames(2);
  }
  // Ends the frame's requested load, then lets the loading scene move on.
  void FollowLoads() { w.Frames(2); }
};

}  // namespace

TEST(ScreensStart, UnwiredScreensAreFoundByNameAndHidden) {
  // The unwired pass leaves the three references empty, so the handler has to fill them by name;
  // both passes must end in the same state.
  for (bool wired : {true, false}) {
    SCOPED_TRACE(wired);
    GameplayTestOptions opt;
    opt.wireScreens = wired;
    Screens sc(opt);
    EXPECT_EQ(GameplayScreensHandler::Instance.Get(), sc.s.screens);
    for (const char* name : {"PauseScreen", "GameCompleteScreen", "GameFailScreen"})
      EXPECT_FALSE(sc.Up(name)) << name;
    EXPECT_EQ(sc.s.screens->GCScreen->Name(), "GameCompleteScreen");
    EXPECT_EQ(sc.s.ads->gameplayScreensHandler.Get(), sc.s.screens);
  }
}

TEST(Pause, PressedTwiceAsksForOneInterstitial) {
  Screens sc;
  sc.s.screens->PauseButtonPressed();
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  // A value that neither pausing nor resuming sets, so the 0.01 below proves that the second press
  // wrote the scale again.
  Time::scale = 0.5f;
  sc.s.screens->PauseButtonPressed();
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  EXPECT_TRUE(sc.Up("PauseScreen"));
  EXPECT_EQ(sc.Interstitials(), 1);

  sc.w.Frame();
  sc.Click("ResumeButton");
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_FALSE(sc.Up("PauseScreen"));
}

TEST(Pause, ResumeWhileNotPausedOnlyRestoresTheTimeScale) {
  Screens sc;
  Time::scale = 0.01f;
  sc.s.screens->ResumeButtonPressed();
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_FALSE(sc.Up("PauseScreen"));
  EXPECT_EQ(sc.Interstitials(), 0);
}

TEST(LevelFailedScreen, SecondRequestWhileUpDoesNothing) {
  Screens sc;
  GameplayScreensHandler::LevelDidFailed();
  EXPECT_TRUE(sc.Up("GameFailScreen"));
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  EXPECT_EQ(sc.Interstitials(), 1);

  Time::scale = 1.0f;
  // Called by name, which also covers the operation table entry and the wrapper around the static
  // function.
  sc.s.screens->Call("LevelDidFailedNonStatic");
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);  // not even the time scale changes
  EXPECT_EQ(sc.Interstitials(), 1);
}

TEST(LevelCompleteScreen, SingleListUnlockWithTotalLevelsAbsent) {
  struct Case {
    int unlocked, selected, after;
  };
  // With 3 unlocked, index 2 is the newest level, so finishing it gives 4; index 1 is a replay and
  // leaves 3. At 17 the count is at its ceiling and stays there.
  for (const Case c : {Case{3, 2, 4}, Case{3, 1, 3}, Case{17, 16, 17}}) {
    SCOPED_TRACE(testing::Message() << "u=" << c.unlocked << " s=" << c.selected);
    GameplayTestOptions opt;
    // All 17 levels go into the first family, which keeps the catalogue as long as the single-list
    // limit.
    opt.bus = 17, opt.trailer = 0, opt.cargoTruck = 0, opt.jeep = 0;
    Screens sc(opt, c.selected);
    Prefs::SetInt(keys::UnlockedLevelsCount, c.unlocked);
    sc.s.screens->Call("LevelDidCompletedNonStatic");
    sc.s.screens->Call("LevelDidCompletedNonStatic");
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevelsCount), c.after);
    EXPECT_TRUE(sc.Up("GameCompleteScreen"));
    EXPECT_FLOAT_EQ(Time::scale, 0.01f);
    EXPECT_EQ(sc.Interstitials(), 1);
  }
}

TEST(LevelCompleteScreen, GiftCardComesFirstWhenConfigured) {
  GameplayTestOptions opt;
  opt.giveCard = true;
  Screens sc(opt);
  sc.s.screens->LevelDidCompletedNonStatic();
  EXPECT_TRUE(sc.Up("RandomCardResult"));
  EXPECT_FALSE(sc.Up("GameCompleteScreen"));
  EXPECT_EQ(sc.Interstitials(), 0);

  // Delivers the gift report as a message to the object by operation name; the complete screen and
  // its one ad follow from this and not from the completion itself.
  sc.w.engine.Send(sc.s.screens->Object().GetEngine().FindByName("Screens"),
                   "GiftDidGivenNonStatic");
  EXPECT_EQ(sc.w.log.CountExact("Gift Did Given Non Static"), 1);
  EXPECT_FALSE(sc.Up("RandomCardResult"));
  EXPECT_TRUE(sc.Up("GameCompleteScreen"));
  EXPECT_EQ(sc.Interstitials(), 1);
}

TEST(EndButtons, NextLevelIsBoundedBySeventeenWhenTotalLevelsIsAbsent) {
  struct Case {
    int selected, next;
  };
  // Indices run from 0 to 16. From 15 the button moves on to 16; from 16 there is no next level,
  // so the same one is loaded again.
  for (const Case c : {Case{15, 16}, Case{16, 16}}) {
    SCOPED_TRACE(c.selected);
    GameplayTestOptions opt;
    opt.bus = 17, opt.trailer = 0, opt.cargoTruck = 0, opt.jeep = 0;
    Screens sc(opt, c.selected);
    sc.s.controller->LevelComplete();
    sc.w.Frame();
    sc.Click("NextLevelButton");
    EXPECT_FLOAT_EQ(Time::scale, 0.0001f);  // the fresh scene's objective dialog
    EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), c.next);
    EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "Gameplay");
    EXPECT_EQ(sc.w.engine.SceneName(), "Gameplay");
    EXPECT_EQ(sc.w.engine.FindFirst<GamePlayController>()->currentLevel, c.next);
  }
}

TEST(EndButtons, RestartAndHomeGoThroughTheLoadingScene) {
  Screens sc;
  GameplayScreensHandler::LevelDidFailed();
  sc.s.screens->RestartButtonPressed();
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  // The first frame ends in the loading scene and the second in gameplay, so both stops can be
  // checked separately.
  sc.w.Frame();
  EXPECT_EQ(sc.w.engine.SceneName(), kLoadingSceneName);
  sc.w.Frame();
  EXPECT_EQ(sc.w.engine.SceneName(), "Gameplay");
  EXPECT_EQ(sc.Interstitials(), 1);  // only the failed screen's

  // The restart replaced the scene, so the old handler pointer must not be used for the home
  // button.
  sc.s = GameplayTestScene::Find(sc.w.engine);
  sc.w.Frame();
  sc.s.screens->HomeButtonPressed();
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  // One request came from the failed screen and one from going home; the restart added none.
  EXPECT_EQ(sc.Interstitials(), 2);
  sc.FollowLoads();
  EXPECT_EQ(sc.w.engine.SceneName(), "LevelSelection");
}

TEST(BackKey, FirstPressOpensTheExitDialogSecondClosesIt) {
  Screens sc;
  sc.PressBack();
  ASSERT_TRUE(sc.s.back->ExitDialogueInstance);
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  EXPECT_EQ(sc.w.log.CountExact("Escape Button Pressed"), 1);
  EXPECT_EQ(sc.w.log.CountExact("Instantiating Exit Dialogue"), 1);

  sc.PressBack();
  EXPECT_FALSE(sc.s.back->ExitDialogueInstance);
  EXPECT_EQ(sc.w.engine.FindByName("ExitDialogue"), nullptr);
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_EQ(sc.w.log.CountExact("Destroy Exit Dialogue"), 1);

  // Held keys do nothing more.
  engine::Input::FeedKey(engine::Key::Back, true);
  sc.w.Frames(5);
  engine::Input::FeedKey(engine::Key::Back, false);
  sc.w.Frame();
  // Two full presses plus one held for five frames make three; counting held frames would give
  // more.
  EXPECT_EQ(sc.w.log.CountExact("Escape Button Pressed"), 3);
}

TEST(ExitDialog, NoClosesItAndTheNextBackKeyOpensAFreshOne) {
  Screens sc;
  sc.PressBack();
  // Kept for comparing addresses only; it is not dereferenced once the dialog has closed.
  SceneObject* first = sc.s.back->ExitDialogueInstance.Get();
  sc.Click("ExitNoButton");
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_FALSE(sc.s.back->ExitDialogueInstance);
  // The No button closes the dialog without going through the back handler, so that handler's log
  // line stays absent.
  EXPECT_EQ(sc.w.log.CountExact("Destroy Exit Dialogue"), 0);

  sc.PressBack();
  ASSERT_TRUE(sc.s.back->ExitDialogueInstance);
  EXPECT_NE(sc.s.back->ExitDialogueInstance.Get(), first);
  EXPECT_EQ(sc.w.log.CountExact("Instantiating Exit Dialogue"), 2);
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
}

TEST(ExitDialog, YesLeavesForTheConfiguredMainMenu) {
  // The null entry runs with default settings. Its cast gives both list elements the same type,
  // which a bare nullptr beside a string literal would not.
  for (const char* settings :
       {static_cast<const char*>(nullptr), R"({"MAIN_MENU_NAME": "LevelSelection"})"}) {
    SCOPED_TRACE(settings ? settings : "(defaults)");
    engine::Resources::RemoveAdded(kGameplaySettingsResource);
    if (settings) engine::Resources::AddText(kGameplaySettingsResource, "json", settings);
    // Has to follow the resource change and precede the Yes click, which takes its target scene
    // from these settings.
    QARNGameplaySettings::Reload();
    const std::string expected = settings ? "LevelSelection" : "MainMenu";
    Screens sc;
    sc.PressBack();
    sc.Click("ExitYesButton");
    EXPECT_FLOAT_EQ(Time::scale, 1.0f);
    EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), expected);
    sc.FollowLoads();
    EXPECT_EQ(sc.w.engine.SceneName(), expected);
  }
  // Puts the defaults back so that later tests in this process do not inherit the changed main
  // menu.
  engine::Resources::RemoveAdded(kGameplaySettingsResource);
  QARNGameplaySettings::Reload();
}
