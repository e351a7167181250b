#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <cstdlib>
#include <unistd.h>

#include "ads/ad_manager.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "content/scenes/frontend/gameplay_extras.h"
#include "engine/audio/listener.h"
#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include <algorithm>
#include "frontend/menu/main_menu.h"
#include "frontend/menu/rating_system.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"

using engine::Prefs;

namespace {

// The front end as the game registers it, with a stand-in gameplay scene.
struct FrontEnd {
  engine::TestWorld w;
  FrontEnd() {
    // The display count is a static that outlives a single fixture, so without this reset the
    // first menu of one test could count as a later display of the test before it.
    QARNApplication::MainMenuDisplayCount = 0;
    auto& scenes = w.engine.Scenes();
    RegisterGameplayFlowScenes(scenes);
    RegisterFrontEndScenes(scenes);
    // An empty scene is enough here, since the tests only check that the flow arrives in
    // "Gameplay".
    scenes.Register("Gameplay", [](engine::Engine& e) { e.CreateObject("GameplayRoot"); });
    scenes.SetBuildOrder({"PrivacyPolicy", "Splash", "MainMenu", "LevelSelection", "Gameplay"});
  }
  const std::string& Scene() const { return w.engine.SceneName(); }
  void Open(const char* scene) {
    w.engine.LoadSceneNow(scene);
    // Gives the new scene two frames to run its start-up callbacks before a test looks at it or
    // clicks.
    w.Frames(2);
  }
  // A pointer click on the element of that name (or label), as a player would.
  bool Click(const std::string& target) {
    // The reason for a failed click is kept in last, so that assertions can print it with "<<
    // f.last". The frames run in either case, which lets a click take effect before the next
    // check.
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    w.Frames(2);
    if (!ok) last = why;
    return ok;
  }
  bool RunUntilScene(const std::string& name, double seconds = 5) {
    return w.RunUntil([&] { return Scene() == name; }, seconds);
  }
  // False for a hidden object and for one that does not exist, so EXPECT_FALSE(Active(...)) alone
  // does not prove that the object was built.
  bool Active(const std::string& name) {
    engine::SceneObject* o = w.engine.FindByName(name);
    return o && o->ActiveInHierarchy();
  }
  bool Interactable(const std::string& name) {
    engine::SceneObject* o = w.engine.FindByName(name);
    return o && o->Get<engine::UiButton>() && o->Get<engine::UiButton>()->Interactable();
  }
  std::string last;
};

}  // namespace

TEST(FrontEndScenes, ANewPlayerGoesFromTheGateToLevelZero) {
  FrontEnd f;
  f.Open("PrivacyPolicy");
  ASSERT_TRUE(f.Click("Continue")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("MainMenu"));
  // The first menu display moves straight on through the loading scene.
  ASSERT_TRUE(f.RunUntilScene(kLoadingSceneName, 1));
  ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1));
  f.w.Frames(2);
  EXPECT_TRUE(Prefs::Has(keys::NewUser));
  EXPECT_FALSE(f.Active("BackButton"));
  EXPECT_FALSE(f.w.log.Contains("ShowBanner"));
  // 17 levels in rows of 5, 4, 4, 4: the first of each row is open.
  std::string open;
  // Runs one past the last level on purpose: the valid indices are 0 to 16, and 17 must find
  // nothing. With rows of 5, 4, 4 and 4 the first buttons are 0, 0+5=5, 5+4=9 and 9+4=13.
  for (int i = 0; i < 18; ++i)
    if (f.Interactable("LevelButton" + std::to_string(i))) open += std::to_string(i) + " ";
  EXPECT_EQ(open, "0 5 9 13 ");
  EXPECT_EQ(f.w.engine.FindByName("LevelButton17"), nullptr);
  EXPECT_TRUE(f.Active("LevelButton1"));
  EXPECT_FALSE(f.Click("LevelButton1"));  // locked

  ASSERT_TRUE(f.Click("LevelButton0")) << f.last;
  // The loading scene takes its target from this stored name, so it has to be written before the
  // change of scene.
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "Gameplay");
  ASSERT_TRUE(f.RunUntilScene("Gameplay", 1));
  EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), 0);
}

TEST(FrontEndScenes, AReturningPlayerStaysInTheMenuAndSeesTheNotices) {
  FrontEnd f;
  f.Open("MainMenu");  // display 1: on to the level selection
  ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1));
  // Coming back through LoadLevel makes this display 2 of the same run, and by now the visit to
  // the level selection has marked the player as known.
  QARNApplication::LoadLevel("MainMenu");
  ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
  f.w.RunFor(1);
  EXPECT_EQ(f.Scene(), "MainMenu");
  // Display 2 opens the rate-us dialog; the privacy notice waits below it.
  EXPECT_TRUE(f.Active("RateUsDialogue"));
  EXPECT_TRUE(f.Active("PrivacyContainer"));
  EXPECT_FALSE(f.Click("Play"));  // covered by the dialog
  ASSERT_TRUE(f.Click("Later")) << f.last;
  EXPECT_FALSE(f.Active("RateUsDialogue"));
  ASSERT_TRUE(f.Click("Accept")) << f.last;
  EXPECT_FALSE(f.Active("PrivacyContainer"));
  EXPECT_EQ(Prefs::GetInt(keys::Accept), 1);

  // Both survivors of the run exist once, however often the menu is shown.
  EXPECT_EQ(f.w.engine.FindAll<AdManager>().size(), 1u);
  EXPECT_EQ(f.w.engine.FindAll<RatingSystem>().size(), 1u);
  // The menu has been shown twice by now, yet it counts as one launch, because the rating system
  // of the first display is the one still alive.
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 1);

  ASSERT_TRUE(f.Click("Play")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1));
  f.w.Frames(2);
  EXPECT_TRUE(f.Active("BackButton"));
  // A returning player gets the banner on the level selection exactly once; the new player's run
  // above must not log it at all.
  EXPECT_EQ(f.w.log.Count("ShowBanner"), 1);
  ASSERT_TRUE(f.Click("BackButton")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
}

TEST(FrontEndScenes, MenuPanelsAndDialogs) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  f.Open("MainMenu");
  ASSERT_TRUE(f.Click("Settings")) << f.last;
  ASSERT_TRUE(f.Click("Sound Off")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::SoundOFF), 1);
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 0);
  ASSERT_TRUE(f.Click("Sound On")) << f.last;
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 1);
  // The best run's ghost, on until switched off.
  ASSERT_TRUE(f.Click("GhostLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt("GhostOff"), 1);
  ASSERT_TRUE(f.Click("GhostMoreButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt("GhostOff"), 0);
  ASSERT_TRUE(f.Click("SettingsCloseButton")) << f.last;
  EXPECT_FALSE(f.Active("Settings"));

  ASSERT_TRUE(f.Click("Quit")) << f.last;
  EXPECT_TRUE(f.Active("ExitDialogue"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.01f);
  ASSERT_TRUE(f.Click("No")) << f.last;
  EXPECT_FALSE(f.Active("ExitDialogue"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);

  // The vehicle picker agrees with the level selection, where the first
  // level of every family is open from the start: no vehicle is locked.
  ASSERT_TRUE(f.Click("Vehicles")) << f.last;
  for (int n = 0; n < 4; ++n) {
    engine::SceneObject* task = f.w.engine.FindByName("Task" + std::to_string(n));
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->Child(1)->ActiveSelf()) << "Task" << n << " shows its lock";
  }
  ASSERT_TRUE(f.Click("Task3")) << f.last;
  EXPECT_TRUE(f.Active("LoadingSpinner"));
  ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1.5));
}

// Settings' privacy button shows the policy in the game (the configured
// address is no web page); it takes the settings' place, and Back or the
// back key gives them back. A web address goes to the browser instead.
TEST(FrontEndScenes, ThePrivacyButtonShowsThePolicy) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  f.Open("MainMenu");
  ASSERT_TRUE(f.Click("SettingsButton")) << f.last;
  ASSERT_TRUE(f.Click("PrivacyPolicyButton")) << f.last;
  EXPECT_TRUE(f.Active("PrivacyPage"));
  EXPECT_FALSE(f.Active("Settings"));
  ASSERT_TRUE(f.Click("PrivacyPageBackButton")) << f.last;
  EXPECT_FALSE(f.Active("PrivacyPage"));
  EXPECT_TRUE(f.Active("Settings"));
  ASSERT_TRUE(f.Click("PrivacyPolicyButton")) << f.last;
  engine::Input::FeedKey(engine::Key::Back, true);
  f.w.Frame();
  engine::Input::FeedKey(engine::Key::Back, false);
  f.w.Frames(2);
  EXPECT_FALSE(f.Active("PrivacyPage"));
  EXPECT_TRUE(f.Active("Settings"));
  EXPECT_FALSE(f.Active("ExitDialogue(Clone)") || f.w.log.Contains("Instantiating Exit Dialogue"));

  ::setenv("T3D_NO_BROWSER", "1", 1);  // the address is noted, no browser started
  f.w.engine.FindFirst<MainMenu>()->PrivacyPolicyLink = "https://127.0.0.1/privacy";
  ASSERT_TRUE(f.Click("PrivacyPolicyButton")) << f.last;
  ::unsetenv("T3D_NO_BROWSER");
  EXPECT_FALSE(f.Active("PrivacyPage"));
  EXPECT_EQ(engine::Platform::LastOpenedUrl(), "https://127.0.0.1/privacy");
}

// The settings rows: each press stores its key at once; volumes move in
// steps of ten and stay within 0-100; the shown values follow.
TEST(FrontEndScenes, SettingsRowsStoreGraphicsVolumesAndWindowMode) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  f.Open("MainMenu");
  ASSERT_TRUE(f.Click("Settings")) << f.last;
  auto shown = [&](const char* name) {
    engine::SceneObject* o = f.w.engine.FindByName(name);
    return o && o->Get<engine::UiText>() ? o->Get<engine::UiText>()->text : std::string("?");
  };
  // The button of the choice in force is the bright one.
  auto bright = [&](const char* name) {
    engine::SceneObject* o = f.w.engine.FindByName(name);
    const engine::Color c = o->Get<engine::UiImage>()->color;
    return c.r + c.g + c.b > 1.3f;
  };
  EXPECT_EQ(shown("QualityValue"), "低 Low");  // absent keys read their defaults
  EXPECT_EQ(shown("MusicValue"), "100%");
  EXPECT_EQ(shown("FullscreenValue"), "关 Off");
  EXPECT_TRUE(bright("QualityLessButton"));
  EXPECT_FALSE(bright("QualityMoreButton"));
  EXPECT_TRUE(bright("SoundOnButton"));
  ASSERT_TRUE(f.Click("QualityMoreButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::GraphicsQuality, 0), 1);
  EXPECT_EQ(shown("QualityValue"), "高 High");
  EXPECT_TRUE(bright("QualityMoreButton"));
  EXPECT_FALSE(bright("QualityLessButton"));
  ASSERT_TRUE(f.Click("QualityLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::GraphicsQuality, 1), 0);
  EXPECT_TRUE(bright("QualityLessButton")) << "Low is on: Low is lit, not High";
  EXPECT_FALSE(bright("QualityMoreButton"));
  ASSERT_TRUE(f.Click("SoundOffButton")) << f.last;
  EXPECT_TRUE(bright("SoundOffButton"));
  EXPECT_FALSE(bright("SoundOnButton"));
  ASSERT_TRUE(f.Click("SoundOnButton")) << f.last;
  // Steering: 100% by default, in steps of 25 between 50 and 200.
  EXPECT_EQ(shown("SteeringValue"), "100%");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Click("SteeringLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::SteeringSensitivity), 50);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(f.Click("SteeringMoreButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::SteeringSensitivity), 200);
  EXPECT_EQ(shown("SteeringValue"), "200%");
  // The keys page takes the settings' place and gives it back.
  ASSERT_TRUE(f.Click("按键 Keys")) << f.last;
  EXPECT_TRUE(f.Active("KeysPage"));
  EXPECT_FALSE(f.Active("Settings"));
  EXPECT_NE(shown("RoadAction1").find("reverse"), std::string::npos);
  ASSERT_TRUE(f.Click("KeysCloseButton")) << f.last;
  EXPECT_TRUE(f.Active("Settings"));
  EXPECT_FALSE(f.Active("KeysPage"));
  ASSERT_TRUE(f.Click("MusicMoreButton")) << f.last;  // already at the top
  EXPECT_EQ(Prefs::GetInt(keys::MusicVolume, -1), 100);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Click("MusicLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::MusicVolume, -1), 70);
  EXPECT_EQ(shown("MusicValue"), "70%");
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(f.Click("EffectsLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::EffectsVolume, -1), 0);
  ASSERT_TRUE(f.Click("FullscreenMoreButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::Fullscreen), 1);
  EXPECT_EQ(shown("FullscreenValue"), "开 On");
  EXPECT_TRUE(bright("FullscreenMoreButton"));
  ASSERT_TRUE(f.Click("FullscreenLessButton")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::Fullscreen), 0);
  // The frame-rate cap: 60 when absent, steps through 30, 60 and unlimited.
  EXPECT_EQ(shown("FrameCapValue"), "60");
  const struct {
    const char* button;
    int stored;
    const char* value;
  } caps[] = {{"FrameCapMoreButton", 0, "不限 Unlimited"}, {"FrameCapMoreButton", 0, "不限 Unlimited"},
              {"FrameCapLessButton", 60, "60"},       {"FrameCapLessButton", 30, "30"},
              {"FrameCapLessButton", 30, "30"}};
  for (const auto& c : caps) {
    ASSERT_TRUE(f.Click(c.button)) << f.last;
    EXPECT_EQ(Prefs::GetInt(keys::FrameRateCap, -1), c.stored) << c.button;
    EXPECT_EQ(shown("FrameCapValue"), c.value);
  }
}

TEST(FrontEndScenes, TheRatingPromptOnTheSixthLaunch) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  // Opening the menu counts as a launch itself, so a stored 5 becomes the sixth. Both times below
  // are set to the present, which leaves the count, not elapsed days, to raise the prompt.
  Prefs::SetInt(keys::LaunchedCount, 5);
  Prefs::SetString(keys::LastLaunchTime, engine::Clock::FormatLocal(engine::Clock::NowLocal()));
  Prefs::SetString(keys::DayBasedRatingTimeStart,
                   engine::Clock::FormatLocal(engine::Clock::NowLocal()));
  f.Open("MainMenu");
  EXPECT_TRUE(f.Active("RatingDialogue"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.1f);
  ASSERT_TRUE(f.Click("Remind Me Later")) << f.last;
  EXPECT_FALSE(f.Active("RatingDialogue"));
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
  EXPECT_EQ(Prefs::GetInt(keys::LaunchCountRemindMeLatterStarted), 1);
}

TEST(FrontEndScenes, StoreBuysWithCoinsAndReturnsWhereItCameFrom) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  Prefs::SetInt(keys::TotalCoins, 320);
  f.Open("MainMenu");
  ASSERT_TRUE(f.Click("Store")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("Store", 1));
  f.w.Frames(2);
  ASSERT_TRUE(f.Click("BuyCoins0")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 20);
  EXPECT_EQ(Prefs::GetInt("Product20"), 1);
  EXPECT_EQ(Prefs::GetInt("AnyCoinPurchase"), 1);
  f.w.Frame();
  EXPECT_EQ(f.w.engine.FindByName("CoinsCount")->Get<engine::UiText>()->Text(), "20");
  EXPECT_EQ(f.w.engine.FindByName("StoreStatus")->Get<engine::UiText>()->Text(),
            "已购买 巴士红漆 Bought Bus Red Paint");
  // Goods not sold for diamonds offer no diamond button.
  EXPECT_FALSE(f.Active("BuyDiamonds0"));
  ASSERT_TRUE(f.Click("Back")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
  f.w.Frames(2);
  // Display 2: the rate-us dialog, once the finger that tapped Back rests.
  ASSERT_TRUE(f.w.RunUntil([&] { return f.Active("RateUsDialogue"); }, 1));
  f.w.Frames(1);
  ASSERT_TRUE(f.Click("Later")) << f.last;

  ASSERT_TRUE(f.Click("Premium Items")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("ProductPurchase", 1));
  f.w.Frames(2);
  EXPECT_FALSE(f.Active("BuyCoins0"));
  EXPECT_TRUE(f.Active("BuyDiamonds0"));
  ASSERT_TRUE(f.Click("Back")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
}

TEST(FrontEndScenes, AdsTestSceneCallsThePlacements) {
  FrontEnd f;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  f.Open("MainMenu");
  EXPECT_FALSE(f.Active("AdsTestButton")) << "a player's run has no developer hooks";
  EXPECT_FALSE(f.Click("Ads Test"));
  SetDeveloperRun(true);
  // Counting starts again, so the next menu is display 1. It still stays open, because NewUser is
  // already stored.
  QARNApplication::MainMenuDisplayCount = 0;  // no rate-us dialog over it
  f.Open("MainMenu");
  // Kept to compare after the scene change: the same pointer must still be the run's manager.
  AdManager* ads = AdManager::Instance().Get();
  ASSERT_TRUE(f.Click("Ads Test")) << f.last;
  // The flag is global to the process, so it is cleared once the button has served, before it can
  // reach later tests.
  SetDeveloperRun(false);
  ASSERT_TRUE(f.RunUntilScene("AdsTestScene", 1));
  f.w.Frames(2);
  EXPECT_EQ(AdManager::Instance().Get(), ads);  // the scene's own copy removed itself
  EXPECT_EQ(f.w.engine.FindAll<AdManager>().size(), 1u);
  for (const char* b : {"Show Banner", "Hide Banner", "Show Interstitial"}) {
    // Emptied before each click so that a match can only come from this placement, not from an
    // earlier banner call.
    f.w.log.Clear();
    ASSERT_TRUE(f.Click(b)) << f.last;
    // The log is searched for the label without its spaces: "Show Banner" becomes "ShowBanner".
    std::string op(b);
    op.erase(std::remove(op.begin(), op.end(), ' '), op.end());
    EXPECT_TRUE(f.w.log.Contains(op)) << b;
  }
  ASSERT_TRUE(f.Click("Back")) << f.last;
  ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
}

TEST(FrontEndScenes, TutorialTipsAlongTheLevelSelection) {
  FrontEnd f;
  f.Open("LevelSelection");
  EXPECT_FALSE(f.Active("TutorialHelp0"));
  f.w.RunFor(1.1);
  EXPECT_TRUE(f.Active("TutorialHelp0"));
  ASSERT_TRUE(f.Click("TutorialGotIt0")) << f.last;
  EXPECT_EQ(Prefs::GetInt(keys::HelpToShow), 1);
  EXPECT_FALSE(f.Active("TutorialHelp0"));
  f.w.RunFor(0.6);
  EXPECT_TRUE(f.Active("TutorialHelp1"));
  // The last chosen level is shown as stored, and only once there is one.
  EXPECT_EQ(f.w.engine.FindByName("LastLevel")->Get<engine::UiText>()->Text(), "");
  Prefs::SetInt(keys::SelectedLevel, 6);
  f.Open("LevelSelection");
  EXPECT_EQ(f.w.engine.FindByName("LastLevel")->Get<engine::UiText>()->Text(),
            "上次 Last chosen: 拖车 Trailer Truck 2");
}

// The first tip belongs to the first visit, as the store on disk knows it
// ("NewUser"): a player who went on without dismissing it never sees it
// again, in this run or the next, and the tips after it still come.
TEST(FrontEndScenes, TheFirstTipShowsOnTheFirstVisitOnly) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("first_tip_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "prefs.db").string();
  {
    FrontEnd f;
    Prefs::Use(engine::PrefStore::Open(db));
    f.Open("MainMenu");  // a new player: on to the level selection
    ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1));
    f.w.Frames(2);
    EXPECT_FALSE(f.Active("TutorialHelp0"));  // after its delay
    ASSERT_TRUE(f.w.RunUntil([&] { return f.Active("TutorialHelp0"); }, 2));
    // Back to the menu and in again, the tip not dismissed: a later visit.
    QARNApplication::LoadLevel("MainMenu");
    ASSERT_TRUE(f.RunUntilScene("MainMenu", 1));
    f.w.RunFor(0.5);
    if (f.Active("RateUsDialogue")) {
      ASSERT_TRUE(f.Click("Later")) << f.last;
    }
    if (f.Active("PrivacyContainer")) {
      ASSERT_TRUE(f.Click("Accept")) << f.last;
    }
    ASSERT_TRUE(f.Click("Play")) << f.last;
    ASSERT_TRUE(f.RunUntilScene("LevelSelection", 1));
    f.w.Frames(2);
    EXPECT_FALSE(f.w.RunUntil([&] { return f.Active("TutorialHelp0"); }, 2));
    EXPECT_TRUE(f.Active("TutorialHelp1"));
    engine::Prefs::Close();
  }
  {
    FrontEnd f;  // the next run, on the same store
    Prefs::Use(engine::PrefStore::Open(db));
    EXPECT_TRUE(Prefs::Has(keys::NewUser));
    f.Open("LevelSelection");
    EXPECT_FALSE(f.w.RunUntil([&] { return f.Active("TutorialHelp0"); }, 2));
    EXPECT_TRUE(f.Active("TutorialHelp1"));
    ASSERT_TRUE(f.Click("TutorialGotIt1")) << f.last;
    f.w.RunFor(0.6);
    EXPECT_TRUE(f.Active("TutorialHelp2"));
    EXPECT_EQ(Prefs::GetInt(keys::HelpToShow), 2);
    engine::Prefs::Close();
  }
  std::filesystem::remove_all(dir);
}

namespace {

// Stands in for the gameplay screens: it counts how often the gift screen reports back. The
// operation name has to equal the message set in BuildGiftCardScreen.
class GiftReceiver : public engine::Component {
 public:
  int gifts = 0;
  void GiftDidGivenNonStatic() { ++gifts; }
  const engine::Operations* GetOperations() const override {
    static const engine::OpTable<GiftReceiver> ops{
        {"GiftDidGivenNonStatic", &GiftReceiver::GiftDidGivenNonStatic}};
    return &ops;
  }
};

}  // namespace

TEST(GameplayExtras, GiftCardScreenGivesOneGiftAndReports) {
  engine::TestWorld w;
  Prefs::SetInt(keys::SelectedLevel, 16);
  w.engine.Scenes().Register("Cards", [](engine::Engine& e) {
    auto& receiver = e.CreateObject("Screens");
    receiver.Add<GiftReceiver>();
    engine::SceneObject& canvas = fe_ui::Overlay("Canvas");
    engine::SceneObject& screen = flow_ui::Node(canvas, "RandomCardResult", {0, 0}, {620, 420});
    BuildGiftCardScreen(screen, receiver);
  });
  w.engine.LoadSceneNow("Cards");
  w.Frames(2);
  std::string why;
  EXPECT_FALSE(w.engine.FindByName("GiftDoneButton"));
  ASSERT_TRUE(engine::ScriptHooks::Pointer("GiftCard1", engine::PointerAction::Click, why)) << why;
  w.Frames(2);
  EXPECT_TRUE(w.log.Contains("Tier 2"));  // the last level draws from the last tier
  const std::string shown = w.engine.FindByName("GiftResultText")->Get<engine::UiText>()->Text();
  EXPECT_EQ(shown.rfind("Congratulations You Have Recieved ", 0), 0u) << shown;
  int products = 0;
  for (int id : {24, 30, 31, 32}) products += Prefs::GetInt(keys::Product(id));
  EXPECT_GT(Prefs::GetInt(keys::TotalCoins) + Prefs::GetInt(keys::TotalDiamonds) + products, 0);
  EXPECT_FALSE(w.engine.FindByName("GiftCard0"));
  ASSERT_TRUE(engine::ScriptHooks::Pointer("GiftDoneButton", engine::PointerAction::Click, why)) << why;
  w.Frames(2);
  EXPECT_EQ(w.engine.FindFirst<GiftReceiver>()->gifts, 1);
}

TEST(GameplayExtras, HelpPanelShowsTheLevelHelpThenTucksAway) {
  engine::TestWorld w;
  // Filled in by the scene builder, which runs inside LoadSceneNow; the pointer is therefore valid
  // only after that call.
  engine::UiText* text = nullptr;
  w.engine.Scenes().Register("Hud", [&text](engine::Engine&) {
    text = &BuildGameplayHelpPanel(fe_ui::Overlay("Hud"));
  });
  w.engine.LoadSceneNow("Hud");
  text->SetText("Drive to the bus stop");
  w.Frames(2);
  EXPECT_TRUE(w.engine.FindByName("HelpCloseButton"));
  // The button was built inactive and the lookup by name does not return it, so in this test being
  // found means being visible.
  EXPECT_FALSE(w.engine.FindByName("HelpButton"));
  // Long enough for the six seconds on screen and the 0.35 s slide out, 6.35 s together.
  w.RunFor(6.6);
  EXPECT_TRUE(w.engine.FindByName("HelpButton"));
  std::string why;
  ASSERT_TRUE(engine::ScriptHooks::Pointer("HelpButton", engine::PointerAction::Click, why)) << why;
  w.RunFor(0.5);
  EXPECT_TRUE(w.engine.FindByName("HelpCloseButton"));
}
