// One player's road through the registered scenes: level selection, the
// loading scene, the gameplay scene, its end screen, the next level and the
// exit dialog, all by clicks and keys.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"
#include "game/gameplay/gameplay_test_scene.h"

using engine::Prefs;
using engine::Time;

TEST(GameplayCourse, FromSelectionThroughTwoLevelsToTheMainMenu) {
  engine::TestWorld w;
  gameplay_test::RegisterGameplayTestScene(w.engine);
  w.engine.Scenes().Register("LevelSelection", BuildPlaceholderLevelSelectionScene);
  // A failed assertion leaves just this lambda, so the test body goes on. Three frames let a
  // requested scene change pass through the loading scene, reach its target and run a further
  // frame there.
  auto click = [&](const std::string& target) {
    std::string why;
    ASSERT_TRUE(engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why)) << why;
    w.Frames(3);
  };

  // The stale 4 makes the 0 expected after the play click prove that the selection was rewritten.
  Prefs::SetInt(keys::SelectedLevel, 4);
  Prefs::SetInt(keys::UnlockedBusLevelsCount, 1);
  w.engine.LoadSceneNow("Selection");
  w.Frame();
  click("PlayButton");
  EXPECT_EQ(w.engine.SceneName(), "Gameplay");
  EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), 0);
  EXPECT_FLOAT_EQ(Time::scale, 0.0001f);

  click("ObjectiveOkButton");
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_EQ(w.log.CountExact("ShowBanner"), 1);

  // Running for 1.1 leaves a margin of 0.1 after the scheduled completion. Finishing level 0 with
  // one bus level unlocked raises the count to 2.
  engine::FindFirst<GamePlayController>()->Schedule("LevelComplete", 1.0f);
  w.RunFor(1.1);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedBusLevelsCount), 2);
  EXPECT_EQ(w.log.CountExact("ShowInterstitial"), 1);
  EXPECT_EQ(w.log.CountExact("HideBanner"), 1);

  click("NextLevelButton");
  EXPECT_EQ(w.engine.SceneName(), "Gameplay");
  EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), 1);
  EXPECT_EQ(engine::FindFirst<GamePlayController>()->currentLevel, 1);
  EXPECT_TRUE(w.engine.FindByNameIncludingInactive("Level1")->ActiveSelf());
  EXPECT_FALSE(w.engine.FindByNameIncludingInactive("Level0")->ActiveSelf());

  // Held over two frames, Back counts as one press; a second count would close the dialog again
  // and put the scale back to 1 instead of 0.01.
  engine::Input::FeedKey(engine::Key::Back, true);
  w.Frames(2);
  engine::Input::FeedKey(engine::Key::Back, false);
  w.Frame();
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  click("ExitYesButton");
  EXPECT_EQ(w.engine.SceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_FALSE(AdManager::Instance()->isInGame);
}
