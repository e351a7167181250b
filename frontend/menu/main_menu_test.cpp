/*
 * Tests the menu components in a small scene built from plain objects, with stub scenes as the
 * places its buttons lead to. The Menu fixture registers the scenes, and Open loads the menu and
 * runs its first frame; a test sets its preferences before Open because the start code reads them
 * there. Results are read from preferences, active flags, the log and the current scene name.
 * Scene changes take effect on later frames, so the number of frames run tells a direct load from
 * one through the loading scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_manager.h"
#include "engine/audio/listener.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/main_menu_back_handler.h"
#include "frontend/menu/main_menu_buttons.h"
#include "frontend/menu/main_menu_extras.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"
#include "frontend/click_counter_test_helper.h"

using engine::Prefs;

namespace {

// A bare main menu: the components with plain objects for their screens.
struct Menu {
  engine::TestWorld w;
  Menu() {
    // The counter is static and survives from test to test; without this reset the rating dialog
    // would open on the wrong displays.
    QARNApplication::MainMenuDisplayCount = 0;
    auto& scenes = w.engine.Scenes();
    RegisterGameplayFlowScenes(scenes);
    scenes.Register("MainMenu", [](engine::Engine& e) {
      e.CreateObject("AdManager").Add<AdManager>();
      auto& sounds = e.CreateObject("GameSounds");
      // Takes the place of the SoundController and counts the clicks, so no audio is needed.
      sounds.Add<ClickCounter>();
      auto& root = e.CreateObject("Menu");
      auto& m = root.Add<MainMenu>();
      root.Add<MainMenuButtons>();
      m.GameSounds = &sounds;
      // These panels are left active so that StartClosesItsScreens can see them being closed.
      m.EnvSelection = &e.CreateObject("EnvSelection");
      m.LevelSelection = &e.CreateObject("LevelSelectionPanel");
      m.Loading = &e.CreateObject("Loading");
      m.SettingController = &e.CreateObject("Settings");
      m.EnvironmentSelection = &e.CreateObject("EnvironmentSelection");
      m.blackOut = &e.CreateObject("BlackOut");
      // The start code does not touch blackOut or LoadingSpine, so they begin inactive and a later
      // active flag must come from a button.
      m.blackOut->SetActive(false);
      m.LoadingSpine = &e.CreateObject("LoadingSpine");
      m.LoadingSpine->SetActive(false);
      // Left unwired on purpose: MainMenuButtons has to find it by name.
      e.CreateObject(kRateUsDialogueName);
      auto& back = e.CreateObject("BackKey").Add<MainMenuBackHandler>();
      // Each call builds a new dialog, so two spawns give two separate objects.
      back.ExitDialogue = [](engine::Engine& en) -> engine::SceneObject& {
        auto& d = en.CreateObject("ExitDialogue");
        d.Add<ExitButtonMainMenuHandler>();
        return d;
      };
    });
    // Each stub holds a single root object. The lambda captures name by value because it runs when
    // the scene loads, after the loop variable is gone.
    for (const char* name : {"LevelSelection", "Gameplay", "Store", "ProductPurchase", "AdsTestScene"})
      scenes.Register(name, [name](engine::Engine& e) { e.CreateObject(std::string(name) + "Root"); });
  }
  void Open() {
    w.engine.LoadSceneNow("MainMenu");
    w.Frame();
  }
  // Looked up on each call because loading the menu again creates new components. It may only be
  // used while the menu scene is loaded, since the result is dereferenced unchecked.
  MainMenu& M() { return *w.engine.FindFirst<MainMenu>(); }
  MainMenuButtons& B() { return *w.engine.FindFirst<MainMenuButtons>(); }
  // False means either that the object is inactive or that it does not exist.
  bool Active(const char* name) {
    auto* o = w.engine.FindByNameIncludingInactive(name);
    return o && o->ActiveSelf();
  }
  int Clicks() { return w.engine.FindFirst<ClickCounter>()->clicks; }
  const std::string& Scene() { return w.engine.SceneName(); }
  // The release lets the next call count as a new press, and the second frame gives a dialog
  // spawned in the first one time to run its own first frame.
  void PressBack() {
    engine::Input::FeedKey(engine::Key::Back, true);
    w.Frame();
    engine::Input::FeedKey(engine::Key::Back, false);
    w.Frame();
  }
};

}  // namespace

TEST(MainMenu, FirstRunMovesOnToTheLevelSelectionThroughTheLoadingScene) {
  Menu m;
  m.Open();
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "LevelSelection");
  EXPECT_EQ(m.Scene(), kLoadingSceneName);
  // One frame has already led to the loading scene; this one completes the move.
  m.w.Frame();
  EXPECT_EQ(m.Scene(), "LevelSelection");

  // Once the level selection has marked the visit the menu stays.
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  // The redirect above needed two frames in all, so five would reveal one.
  m.w.Frames(5);
  EXPECT_EQ(m.Scene(), "MainMenu");
}

TEST(MainMenu, StartClosesItsScreens) {
  Menu m;
  // Without this entry the menu would leave for the level selection at once; the later tests set
  // it for the same reason.
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  for (const char* name :
       {"EnvironmentSelection", "Settings", "EnvSelection", "LevelSelectionPanel", "Loading"})
    EXPECT_FALSE(m.Active(name)) << name;
}

TEST(MainMenu, StoredSoundSettingAtStart) {
  struct Case {
    int stored;
    bool set;
    float volume;
  };
  // The first row stores nothing and checks the default; the others check that 0 plays and that 1,
  // 7 and -1 mute.
  for (Case c : {Case{0, false, 1}, Case{0, true, 1}, Case{1, true, 0}, Case{7, true, 0},
                 Case{-1, true, 0}}) {
    Menu m;
    Prefs::SetInt(keys::NewUser, 1);
    if (c.set) Prefs::SetInt(keys::SoundOFF, c.stored);
    // 0.5 is neither expected result, so a volume left over from an earlier case cannot pass.
    engine::Listener::SetVolume(0.5f);
    m.Open();
    EXPECT_FLOAT_EQ(engine::Listener::Volume(), c.volume) << "SoundOFF " << c.stored;
  }
  // The volume is global, so it is restored for the tests that follow.
  engine::Listener::SetVolume(1);
}

TEST(MainMenu, SoundButtonsStoreAndApply) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  m.M().SoundOFF();
  EXPECT_EQ(Prefs::GetInt(keys::SoundOFF), 1);
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 0);
  m.M().SoundON();
  EXPECT_EQ(Prefs::GetInt(keys::SoundOFF), 0);
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 1);
}

TEST(MainMenu, RateUsOpensOnDisplaysTwoFourSevenTen) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  std::string opened;
  // Each Open reloads the scene while the counter keeps running. On the last round it is 12 before
  // the check, a multiple of 3, so the dialog is open for the CloseRateUs check below.
  for (int display = 1; display <= 13; ++display) {
    m.Open();
    if (m.Active(kRateUsDialogueName)) opened += std::to_string(display) + " ";
  }
  EXPECT_EQ(opened, "2 4 7 10 13 ");
  EXPECT_EQ(QARNApplication::MainMenuDisplayCount, 13);
  m.B().CloseRateUs();
  EXPECT_FALSE(m.Active(kRateUsDialogueName));
}

TEST(MainMenu, PlayAndFreeDriveLoadDirectlyWithTheirMode) {
  struct Case {
    const char* op;
    int freeMode;
    const char* scene;
  };
  for (Case c : {Case{"PlayClick", 0, "LevelSelection"}, Case{"FreeClick", 1, "Gameplay"}}) {
    Menu m;
    Prefs::SetInt(keys::NewUser, 1);
    // 5 belongs to neither button, so the value read later must have been written by the handler.
    Prefs::SetInt(keys::FreeMode, 5);
    m.Open();
    // Calling by name also checks the entry in GetOperations.
    ASSERT_TRUE(m.M().Call(c.op));
    EXPECT_EQ(m.Clicks(), 1);
    EXPECT_TRUE(m.Active("BlackOut"));
    EXPECT_TRUE(m.Active("LoadingSpine"));
    EXPECT_EQ(Prefs::GetInt(keys::FreeMode), c.freeMode);
    // One frame is enough for a direct load; the way through the loading scene takes two.
    m.w.Frame();
    EXPECT_EQ(m.Scene(), c.scene) << c.op;  // no loading scene in between
  }
}

TEST(MainMenu, SettingsOpenWithTheClickAndClose) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  m.M().SettingClick();
  EXPECT_EQ(m.Clicks(), 1);
  EXPECT_TRUE(m.Active("Settings"));
  EXPECT_TRUE(m.Active("BlackOut"));
  m.M().CloseSettings();
  EXPECT_FALSE(m.Active("Settings"));
  m.M().EnvSelectionButtonOnClick();
  EXPECT_TRUE(m.Active("EnvironmentSelection"));
}

TEST(MainMenu, StartButtonAsksForAnInterstitialAndGoesThroughLoading) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  // Clears the messages from opening the menu, so the matches below come from the button.
  m.w.log.Clear();
  m.B().StartButtonPressed();
  EXPECT_TRUE(m.w.log.Contains("ShowInterstitial"));
  EXPECT_TRUE(m.w.log.Contains("Waiting for 1 second..."));
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "LevelSelection");
  // The first frame reaches the loading scene, the second the level selection.
  m.w.Frames(2);
  EXPECT_EQ(m.Scene(), "LevelSelection");
}

TEST(MainMenu, StoreAndProductButtonsRecordTheWayBack) {
  struct Case {
    const char* op;
    const char* key;
    const char* scene;
  };
  // Each button has its own key for the way back, so a mix-up between store and products would
  // show.
  for (Case c : {Case{"StoreButtonPressed", keys::StoreBackScene, "Store"},
                 Case{"ProductsPurchaseButtonPressed", keys::ProductBackScene, "ProductPurchase"}}) {
    Menu m;
    Prefs::SetInt(keys::NewUser, 1);
    m.Open();
    ASSERT_TRUE(m.B().Call(c.op));
    EXPECT_EQ(Prefs::GetString(c.key), "MainMenu");
    EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), c.scene);
    m.w.Frames(2);
    EXPECT_EQ(m.Scene(), c.scene);
  }
}

TEST(MainMenu, AdsTestHookGoesThroughLoading) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  // The handler belongs to no object; that works because the method uses only the static
  // LoadLevel.
  MainMenuHandler h;
  h.LoadAdsTestSceneWithLoadingScreen();
  EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), "AdsTestScene");
  m.w.Frames(2);
  EXPECT_EQ(m.Scene(), "AdsTestScene");
}

TEST(MainMenuBack, BackKeyOpensAndClosesTheQuitDialog) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  m.PressBack();
  EXPECT_TRUE(m.w.log.Contains("Escape Button Pressed"));
  EXPECT_TRUE(m.w.log.Contains("Instantiating Exit Dialogue"));
  EXPECT_TRUE(m.w.log.Contains("Exit Dialogue"));
  EXPECT_NE(m.w.engine.FindByName("ExitDialogue"), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::scale, kExitDialogueTimeScale);
  // The handler still holds the dialog, so the same key now takes the closing branch and restores
  // the time scale.
  m.PressBack();
  EXPECT_TRUE(m.w.log.Contains("Destroy Exit Dialogue"));
  EXPECT_EQ(m.w.engine.FindByName("ExitDialogue"), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
}

TEST(MainMenuBack, TwoExitPressesMakeTwoDialogsAndBackClosesTheLast) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  auto* back = m.w.engine.FindFirst<MainMenuBackHandler>();
  back->GameExitButtonPressed();
  engine::SceneObject* first = back->ExitDialogueInstance.Get();
  // The second spawn overwrites the handler's only reference, so the first dialog is no longer
  // known to it.
  back->GameExitButtonPressed();
  engine::SceneObject* second = back->ExitDialogueInstance.Get();
  ASSERT_NE(first, second);
  m.PressBack();
  EXPECT_TRUE(first->IsAlive());
  EXPECT_EQ(m.w.engine.FindAll<ExitButtonMainMenuHandler>().size(), 1u);
}

TEST(MainMenuBack, QuitDialogButtons) {
  Menu m;
  Prefs::SetInt(keys::NewUser, 1);
  m.Open();
  auto* back = m.w.engine.FindFirst<MainMenuBackHandler>();
  back->GameExitButtonPressed();
  // Lets the dialog slow time on its first frame; otherwise a scale of 1 after the No button would
  // prove nothing.
  m.w.Frame();
  auto* dialog = m.w.engine.FindFirst<ExitButtonMainMenuHandler>();
  dialog->ExitGameplayNoPressed();
  m.w.Frame();
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
  EXPECT_EQ(m.w.engine.FindFirst<ExitButtonMainMenuHandler>(), nullptr);
  EXPECT_FALSE(engine::Platform::QuitRequested());

  // The first dialog is gone, so the Yes button needs a new one.
  back->GameExitButtonPressed();
  m.w.Frame();
  m.w.engine.FindFirst<ExitButtonMainMenuHandler>()->ExitGameplayYesPressed();
  EXPECT_TRUE(m.w.log.Contains("Quting Application"));
  EXPECT_TRUE(engine::Platform::QuitRequested());
  EXPECT_FLOAT_EQ(engine::Time::scale, 1);
}

TEST(PrivacyNotice, ShownUntilAccepted) {
  // Both answers must store the acceptance and hide the notice.
  for (const char* answer : {"Accept", "Visit"}) {
    engine::TestWorld w;
    auto& container = w.engine.CreateObject("PrivacyContainer");
    // Starts hidden, so an active container shows that the first frame opened it.
    container.SetActive(false);
    auto& p = w.engine.CreateObject("Privacy").Add<PrivacyController>();
    p.privacyContainer = &container;
    w.Frame();
    EXPECT_TRUE(container.ActiveSelf());
    ASSERT_TRUE(p.Call(answer));
    EXPECT_FALSE(container.ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(keys::Accept), 1);
    // Visit stores the acceptance without opening a page.
    EXPECT_EQ(engine::Platform::LastOpenedUrl(), "");
    // Next time it stays hidden, whatever the stored value.
    Prefs::SetInt(keys::Accept, 0);
    // This container is not switched off here, so it is the first frame of the second controller
    // that has to hide it.
    auto& again = w.engine.CreateObject("Container2");
    auto& p2 = w.engine.CreateObject("Privacy2").Add<PrivacyController>();
    p2.privacyContainer = &again;
    w.Frame();
    EXPECT_FALSE(again.ActiveSelf());
  }
}

TEST(SoundController, ClickPlaysTheButtonSourceOnly) {
  engine::TestWorld w;
  auto& o = w.engine.CreateObject("GameSounds");
  auto& s = o.Add<SoundController>();
  // Both clips are set before the frame below, which is when the sources are created.
  s.ButtonAudioClip = engine::Sound::FromWav(engine::SoundSynth::Click(), "ButtonClick");
  s.photoAudioClip = engine::Sound::FromWav(engine::SoundSynth::Click(), "Photo");
  w.Frame();
  ASSERT_TRUE(s.ButtonAudioSource);
  ASSERT_TRUE(s.photoAudioSource);
  EXPECT_FALSE(s.ButtonAudioSource->IsPlaying());
  EXPECT_FALSE(s.ButtonAudioSource->loop);
  // The click arrives as a message, the same way MainMenu sends it.
  EXPECT_EQ(w.engine.Send(&o, "ButtonClick"), 1);
  EXPECT_TRUE(s.ButtonAudioSource->IsPlaying());
  EXPECT_FALSE(s.photoAudioSource->IsPlaying());
}
