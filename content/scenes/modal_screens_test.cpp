// The gameplay and menu scenes as a player meets their dialogs: one at a
// time, the top one taking every touch, prompts that wait their turn.
#include <gtest/gtest.h>

#include "content/register.h"
#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_system.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"

namespace {

// Each test builds its own Game, sets the prefs its scene should start from, and only then calls
// Open. The constructor registers the content first, so that Open can load a scene by name.
struct Game {
  engine::TestWorld w;
  Game() {
    engine::Platform::SetScreenSize(1280, 720);
    content::RegisterAll(w.engine);
  }
  void Open(const std::string& scene) {
    w.engine.LoadSceneNow(scene);
    w.Frames(3);
  }
  // Two frames run whether or not the click landed, so callers see the state after it. On failure
  // the reason goes into last; a success leaves last alone, so its text only means something right
  // after a false return.
  bool Click(const std::string& target) {
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    w.Frames(2);
    if (!ok) last = why;
    return ok;
  }
  // The key is down for one frame and then released, so that a following Back counts as a new
  // press.
  void Back() {
    engine::Input::FeedKey(engine::Key::Back, true);
    w.Frame();
    engine::Input::FeedKey(engine::Key::Back, false);
    w.Frames(2);
  }
  // False covers both a hidden object and one that does not exist under that name.
  bool Active(const std::string& name) {
    engine::SceneObject* o = w.engine.FindByName(name);
    return o && o->ActiveInHierarchy();
  }
  // Modal screens drawn now.
  int ModalsUp() {
    int n = 0;
    for (engine::UiModal* m : w.engine.FindAll<engine::UiModal>())
      if (m->Object().ActiveInHierarchy()) ++n;
    return n;
  }
  std::string last;
};

TEST(ModalScreens, InALevelTheExitQuestionAndThePauseNeverShowTogether) {
  Game g;
  engine::Prefs::SetInt(keys::SelectedLevel, 0);
  g.Open("Gameplay");
  ASSERT_TRUE(g.Click("ObjectiveOkButton")) << g.last;
  g.w.Frames(10);

  g.Back();
  ASSERT_TRUE(g.Active("ExitDialogue"));
  // The click has to be refused, and the reason has to name the dialog that holds the screen.
  EXPECT_FALSE(g.Click("PauseButton")) << "the question holds the screen";
  EXPECT_NE(g.last.find("ExitDialogue"), std::string::npos) << g.last;
  EXPECT_FALSE(g.Active("PauseScreen"));
  g.Back();
  EXPECT_FALSE(g.Active("ExitDialogue"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);

  ASSERT_TRUE(g.Click("PauseButton")) << g.last;
  EXPECT_TRUE(g.Active("PauseScreen"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.01f) << "pausing pauses at once";
  // The back key on the pause panel asks to leave instead of piling up.
  g.Back();
  EXPECT_TRUE(g.Active("ExitDialogue"));
  EXPECT_FALSE(g.Active("PauseScreen"));
  EXPECT_EQ(g.ModalsUp(), 1);
  // Answering no returns straight to play: the pause panel that the question replaced does not
  // come back, and time runs at full scale again.
  ASSERT_TRUE(g.Click("ExitNoButton")) << g.last;
  EXPECT_EQ(g.ModalsUp(), 0);
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
  ASSERT_TRUE(g.Click("PauseButton")) << g.last;
  ASSERT_TRUE(g.Click("ResumeButton")) << g.last;
  EXPECT_EQ(g.ModalsUp(), 0);
}

TEST(ModalScreens, TheTwoRatingDialogsComeOneAtATimeAndNeverUnderATap) {
  Game g;
  // This count is static and outlives a Game, so each menu test sets it before opening the scene.
  QARNApplication::MainMenuDisplayCount = 1;  // a display with the rate-us dialog
  engine::Prefs::SetInt(keys::NewUser, 1);
  engine::Prefs::SetInt(keys::Accept, 1);
  // The launch whose count brings the rating prompt as well.
  engine::Prefs::SetInt(keys::LaunchedCount, 5);
  // Both stored times get the same present moment.
  const std::string now = engine::Clock::FormatLocal(engine::Clock::NowLocal());
  engine::Prefs::SetString(keys::LastLaunchTime, now);
  engine::Prefs::SetString(keys::DayBasedRatingTimeStart, now);
  g.Open("MainMenu");
  ASSERT_TRUE(g.w.RunUntil([&] { return g.ModalsUp() == 1; }, 1));
  // Thirty more frames give the second dialog time to appear wrongly beside the first.
  g.w.Frames(30);
  ASSERT_EQ(g.ModalsUp(), 1) << "the second dialog waits for the first";
  // Either dialog may come first; the test notes which one did and picks the buttons to match. The
  // two flags must differ, so exactly one is showing.
  const bool rateUsFirst = g.Active("RateUsDialogue");
  EXPECT_NE(rateUsFirst, g.Active("RatingDialogue"));

  ASSERT_TRUE(g.Click(rateUsFirst ? "RateUsCloseButton" : "NotNowButton")) << g.last;
  // Read after Click has run its two frames, so the gap measured below is slightly shorter than
  // the time since the tap itself.
  const double tapped = engine::Time::realTime;
  EXPECT_EQ(g.ModalsUp(), 0) << "nothing opens under the finger that just answered";
  ASSERT_TRUE(g.w.RunUntil([&] { return g.ModalsUp() == 1; }, 2));
  EXPECT_GE(engine::Time::realTime - tapped, 0.45);
  EXPECT_TRUE(g.Active(rateUsFirst ? "RatingDialogue" : "RateUsDialogue"));
  g.w.Frames(2);
  ASSERT_TRUE(g.Click(rateUsFirst ? "NotNowButton" : "RateUsCloseButton")) << g.last;
  g.w.Frames(60);
  EXPECT_EQ(g.ModalsUp(), 0);
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
  // With both dialogs answered, a menu button must take touches again.
  ASSERT_TRUE(g.Click("Store")) << g.last;
}

TEST(ModalScreens, InTheMenuTheBackKeyClosesThePanelOnTop) {
  Game g;
  QARNApplication::MainMenuDisplayCount = 0;
  engine::Prefs::SetInt(keys::NewUser, 1);
  engine::Prefs::SetInt(keys::Accept, 1);
  g.Open("MainMenu");
  ASSERT_EQ(g.ModalsUp(), 0);

  ASSERT_TRUE(g.Click("VehiclesButton")) << g.last;
  ASSERT_TRUE(g.Active("PickerCloseButton"));
  g.Back();
  EXPECT_FALSE(g.Active("PickerCloseButton"));
  EXPECT_FALSE(g.Active("ExitDialogue")) << "back leaves the vehicles, not the game";
  EXPECT_EQ(g.ModalsUp(), 0);

  // Settings, then its keys page: back steps out one page at a time.
  ASSERT_TRUE(g.Click("SettingsButton")) << g.last;
  ASSERT_TRUE(g.Click("KeysButton")) << g.last;
  ASSERT_TRUE(g.Active("KeysCloseButton"));
  g.Back();
  EXPECT_FALSE(g.Active("KeysCloseButton"));
  EXPECT_TRUE(g.Active("SettingsCloseButton"));
  g.Back();
  EXPECT_EQ(g.ModalsUp(), 0);
  EXPECT_FALSE(g.Active("ExitDialogue"));

  // With nothing up, back asks to quit, and closes the question again.
  g.Back();
  EXPECT_TRUE(g.Active("ExitDialogue"));
  g.Back();
  EXPECT_FALSE(g.Active("ExitDialogue"));
  // The click succeeds only if the closed question no longer holds the screen.
  EXPECT_TRUE(g.Click("Store")) << g.last;
}

}  // namespace
