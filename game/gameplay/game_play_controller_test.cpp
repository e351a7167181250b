/*
 * Runs the controller inside a small test scene and checks it through object states, preferences,
 * the time scale and the log lines that ad calls leave. Gameplay stores the selection, loads the
 * scene and so triggers OnCreated; a test then steps a frame to get the first-frame set-up before
 * it looks at vehicles, controls or bounds. The tests with extra components register a scene of
 * their own around the same builder. Each test builds its own world, and those with case tables
 * build one per case.
 */
#include "game/gameplay/game_play_controller.h"

#include <gtest/gtest.h>

#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/driving_controls.h"
#include "flow/progress/pref_keys.h"
#include "game/passengers/destination_handler.h"
#include "game/gameplay/gameplay_test_scene.h"
#include "game/passengers/pick_handler.h"

using engine::Prefs;
using engine::SceneObject;
using engine::Time;

namespace {

// The world is declared before the scene handles, so it outlives them when the fixture is
// destroyed.
struct Gameplay {
  engine::TestWorld w;
  GameplayTestScene s;
  explicit Gameplay(int selected, GameplayTestOptions opt = {}) {
    gameplay_test::RegisterGameplayTestScene(w.engine, opt);
    // The selection must be stored before the scene loads, because OnCreated reads it during the
    // load.
    Prefs::SetInt(keys::SelectedLevel, selected);
    w.engine.LoadSceneNow(kGameplaySceneName);
    s = GameplayTestScene::Find(w.engine);
  }
  // Includes inactive objects, since many checks are about things that are switched off; a plain
  // active lookup would miss them.
  SceneObject* Obj(const std::string& name) const {
    return w.engine.FindByNameIncludingInactive(name);
  }
  bool Active(const std::string& name) const { return Obj(name)->ActiveSelf(); }
  void Click(const std::string& target) {
    std::string why;
    // A click that finds no target fails with the reason in why. ASSERT only leaves this helper,
    // so the calling test goes on.
    ASSERT_TRUE(engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why)) << why;
    w.Frame();
  }
};

// Schedules a call for 2 s of game time at its first frame and notes the
// real time at which it arrives.
class TwoSecondProbe : public engine::Component {
 public:
  // A negative value means the call has not arrived.
  double firedAtRealTime = -1;
  void OnFirstFrame() override { Schedule("Fire", 2.0f); }
  void Fire() { firedAtRealTime = Time::realTime; }
  const engine::Operations* GetOperations() const override {
    static const engine::OpTable<TwoSecondProbe> ops{{"Fire", &TwoSecondProbe::Fire}};
    return &ops;
  }
};

// Stands in for a boarding handler that hides the controls for its
// opening cut-scene; it has the default execution order.
class HidesControlsAtFirstFrame : public engine::Component {
 public:
  // Runs in the same frame as the controller's set-up, so the result depends on which of the two
  // goes first.
  void OnFirstFrame() override { FindFirst()->EnableOrDisableVehicleControls(false); }
  static GamePlayController* FindFirst() { return engine::FindFirst<GamePlayController>(); }
};

}  // namespace

// No frame is stepped before the first checks: the freeze and the dialog come from OnCreated
// alone.
TEST(ObjectiveDialog, FreezesTheWorldUntilOkAndStretchesScheduledCalls) {
  Gameplay g(0);
  EXPECT_FLOAT_EQ(Time::scale, 0.0001f);
  EXPECT_TRUE(g.Active("ObjectiveDialog"));
  EXPECT_FALSE(g.Active("BlackOut"));

  // Added while the world is frozen, so its 2 s are counted in slowed game time.
  auto& probe = g.Obj("Level0")->Add<TwoSecondProbe>();
  const double gameStart = Time::gameTime;
  g.w.RunFor(5.0);
  EXPECT_LT(probe.firedAtRealTime, 0);
  // Five real seconds at 0.0001 are 0.0005 s of game time; the probe would need 20000 real seconds
  // at this rate.
  EXPECT_NEAR(Time::gameTime - gameStart, 5.0 * 0.0001, 1e-4);
  EXPECT_FALSE(g.w.log.Contains("ShowBanner"));

  g.Click("ObjectiveOkButton");
  // Taken after the click, so the remaining wait is measured from the moment the world runs at
  // full speed.
  const double okAt = Time::realTime;
  EXPECT_FLOAT_EQ(Time::scale, 1.0f);
  EXPECT_TRUE(g.Active("BlackOut"));
  EXPECT_FALSE(g.Active("ObjectiveDialog"));
  EXPECT_EQ(g.w.log.CountExact("ShowBanner"), 1);

  g.w.RunFor(2.5);
  ASSERT_GT(probe.firedAtRealTime, 0);
  // The frozen phase used up next to nothing of the 2 s, so almost the whole delay is still to
  // come after OK.
  EXPECT_NEAR(probe.firedAtRealTime - okAt, 2.0, 0.05);
}

// Level 3 is neither the first nor the last of the six, so a set-up that ignored the selection
// would show.
TEST(LevelSetUp, OnlyThePlayedLevelIsActiveAndItsVehicleStandsAtTheStart) {
  Gameplay g(3);
  g.w.Frame();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Active("Level" + std::to_string(i)), i == 3) << i;
  const auto& v = g.Obj("Vehicle3")->GetTransform();
  const auto& start = g.Obj("Start3")->GetTransform();
  EXPECT_NEAR(glm::distance(v.Position(), start.Position()), 0.0f, 1e-4f);
  // The start pose brings its rotation along, not just its position.
  EXPECT_NEAR(v.EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_EQ(g.s.controller->ObjectiveText->Text(), "Objective 3");
  EXPECT_EQ(g.s.controller->HelpText->Text(), "Help 3");
  EXPECT_TRUE(g.s.ads->isInGame);
  EXPECT_FALSE(g.Active("PickDoorOpenBtn"));
  EXPECT_FALSE(g.Active("DropDoorOpenBtn"));
}

// Every case plays level 0 with other flags and compares the full watched list, so an object that
// is wrongly on fails as well as one that is wrongly off.
TEST(LevelSetUp, KindPicksVehicleControlsCameraAndMinimap) {
  struct Case {
    const char* name;
    GameplayTestLevel flags;
    bool mapStartsActive;
    std::vector<std::string> active;  // of the objects below
    std::string followed;             // "" = the minimap is not pointed anywhere
    bool mapActive;
  };
  const std::vector<std::string> watched = {"CargoHelicopter",
                                            "CargoHelicopterControls",
                                            "CargoHelicopterCamera",
                                            "PassengerHelicopter",
                                            "PassengerHelicopterControls",
                                            "PassengerHelicopterCamera",
                                            "LandVehicles",
                                            "LandControls",
                                            "LandCamera"};
  // The flags stand in the order cargo, passenger, land. The third case sets all three and expects
  // cargo. The road case asks for no vehicle selector, so nothing points the minimap, yet the map
  // itself goes on. The last two differ only in the map's starting state, which must be left
  // alone.
  const Case cases[] = {
      {"cargo",
       {true, false, false},
       true,
       {"CargoHelicopter", "CargoHelicopterControls", "CargoHelicopterCamera"},
       "CargoHelicopter",
       true},
      {"passenger",
       {false, true, false},
       false,
       {"PassengerHelicopter", "PassengerHelicopterControls", "PassengerHelicopterCamera"},
       "PassengerHelicopter",
       true},
      {"both helicopter flags: cargo wins",
       {true, true, true},
       true,
       {"CargoHelicopter", "CargoHelicopterControls", "CargoHelicopterCamera"},
       "CargoHelicopter",
       true},
      {"road vehicle",
       {false, false, true},
       false,
       {"LandVehicles", "LandControls", "LandCamera"},
       "",
       true},
      {"no kind, map on", {false, false, false}, true, {}, "", true},
      {"no kind, map off", {false, false, false}, false, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayTestOptions opt;
    opt.kinds = {c.flags};
    opt.mapStartsActive = c.mapStartsActive;
    // A fresh world for each case, so no active flags carry over from the one before.
    Gameplay g(0, opt);
    g.w.Frame();
    for (const std::string& name : watched) {
      const bool expected = std::find(c.active.begin(), c.active.end(), name) != c.active.end();
      EXPECT_EQ(g.Active(name), expected) << name;
    }
    EXPECT_EQ(g.Active("Map"), c.mapActive);
    auto* probe = g.Obj("MapCamera")->Get<SmoothFollow>();
    // An empty target is turned into empty text so that it can be compared with the case's name.
    EXPECT_EQ(probe->target ? probe->target->Name() : "", c.followed);
  }
}

TEST(LevelSetUp, RoadVehicleLevelHandsTheVehicleToTheSelector) {
  GameplayTestOptions opt;
  // Both levels are road levels, so the untagged Vehicle0 shows that the selector received the
  // played vehicle and not simply the first one.
  opt.kinds = {{false, false, true}, {false, false, true}};
  opt.landCarChanger = true;
  Gameplay g(1, opt);
  g.w.Frame();
  SceneObject* played = g.Obj("Vehicle1");
  EXPECT_EQ(g.s.controller->LandCarChangeHandler->CurrentVehicle.Get(), played);
  EXPECT_EQ(played->Tag(), "Player");
  EXPECT_EQ(g.Obj("MapCamera")->Get<SmoothFollow>()->target.Get(), played);
  EXPECT_NE(g.Obj("Vehicle0")->Tag(), "Player");
}

// The hiding component is created first and has the default order, so only the controller's order
// of -100 can put it ahead. Were it to run second, it would switch the land controls and the map
// back on, and both checks would fail.
TEST(LevelSetUp, ABoardingHandlersFirstFrameRunsAfterTheControllers) {
  GameplayTestOptions opt;
  opt.kinds = {{false, false, true}};
  engine::TestWorld w;
  gameplay_test::RegisterGameplayTestScene(w.engine, opt);
  w.engine.Scenes().Register("GameplayWithBoarding", [opt](engine::Engine& e) {
    e.CreateObject("EarlyBoarding")
        .Add<HidesControlsAtFirstFrame>();  // created before the controller
    gameplay_test::BuildGameplayTestScene(e, opt);
  });
  w.engine.LoadSceneNow("GameplayWithBoarding");
  w.Frame();
  EXPECT_FALSE(w.engine.FindByNameIncludingInactive("LandControls")->ActiveSelf());
  EXPECT_FALSE(w.engine.FindByNameIncludingInactive("Map")->ActiveSelf());
}

TEST(LevelSetUp, SelectionOutsideTheCatalogueIsReportedAndPlaysNothing) {
  // The catalogue has six levels, so 40 is far past the end.
  Gameplay g(40);
  g.w.Frames(2);
  EXPECT_TRUE(g.w.log.Contains("SelectedLevel 40 is outside the level catalogue (6 levels)"));
  EXPECT_FALSE(g.Active("Level0"));
  // The flag is set after the error branch, so it goes on even when no level is set up.
  EXPECT_TRUE(g.s.ads->isInGame);
}

TEST(LevelSetUp, InGameFlagFollowsTheScene) {
  Gameplay g(0);
  g.w.Frame();
  // Kept from before the load, so the comparison below can tell a surviving manager from a new
  // one.
  AdManager* ads = g.s.ads;
  EXPECT_TRUE(ads->isInGame);
  g.w.engine.LoadSceneNow("MainMenu");  // the ad manager survives, the controller goes
  EXPECT_EQ(AdManager::Instance().Get(), ads);
  // Cleared by the controller's OnDestroyed when the scene change takes it away.
  EXPECT_FALSE(ads->isInGame);
}

TEST(LevelComplete, RaisesTheFamilyAgainstCumulativeBoundsAndLogsTheLevel) {
  // Families 2, 2, 1, 1: cumulative bounds 2, 4, 5, 6.
  struct Case {
    int selected;
    const char* key;
    int before, after;
    const char* line;
  };
  // Level 3 is the last of its family: its count already stands at the bound of 4 and must not
  // grow. Level 2 has room and goes from 3 to 4. Level 4 is the only one of its family, so 5 stays
  // 5. Level 0 goes from 1 to 2.
  const Case cases[] = {
      {3, keys::UnlockedTrailerTruckLevelsCount, 4, 4, "Selected level3"},  // last trailer level
      {2, keys::UnlockedTrailerTruckLevelsCount, 3, 4, "Selected level2"},
      {4, keys::UnlockedCargoTruckLevelsCount, 5, 5, "Selected level4"},
      {0, keys::UnlockedBusLevelsCount, 1, 2, "Selected level0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Gameplay g(c.selected);
    Prefs::SetInt(c.key, c.before);
    // The first frame must pass before LevelComplete, or the sizes would still be 2, 2, 1, 1 and
    // not the bounds.
    g.w.Frame();
    g.s.controller->LevelComplete();
    EXPECT_EQ(Prefs::GetInt(c.key), c.after);
    EXPECT_EQ(g.w.log.CountExact(c.line), 1);
    EXPECT_TRUE(g.Active("GameCompleteScreen"));
  }
}

TEST(LevelComplete, LogLineOfLevelTwelve) {
  GameplayTestOptions opt;
  // These sizes give the bounds 5, 9, 11 and 13, so level 12 is the last of the thirteen and a
  // count of 13 is already full.
  opt.bus = 5, opt.trailer = 4, opt.cargoTruck = 2, opt.jeep = 2;
  Gameplay g(12, opt);
  Prefs::SetInt(keys::UnlockedJeepLevelsCount, 13);
  g.w.Frame();
  g.s.controller->LevelComplete();
  EXPECT_EQ(g.w.log.CountExact("Selected level12"), 1);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedJeepLevelsCount), 13);  // the last jeep level
}

TEST(LevelComplete, IsIdempotentWhileTheCompleteScreenIsUp) {
  Gameplay g(0);
  Prefs::SetInt(keys::UnlockedBusLevelsCount, 1);
  g.w.Frame();
  // Puts the time scale back to 1; at the dialog's 0.0001 the half-second call below would not
  // arrive within the run.
  g.s.controller->ObjectiveOkButtonClick();
  g.s.controller->LevelComplete();
  g.s.controller->LevelComplete();                  // the destination and a zone together
  g.s.controller->Schedule("LevelComplete", 0.5f);  // a second zone, a little later
  g.w.RunFor(1.0);
  // Shows that the third call really came and was turned away, rather than still waiting.
  EXPECT_FALSE(g.s.controller->IsScheduled("LevelComplete"));
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedBusLevelsCount), 2);
  EXPECT_EQ(g.w.log.CountExact("ShowInterstitial"), 1);
  EXPECT_EQ(g.w.log.CountExact("HideBanner"), 1);
  EXPECT_EQ(g.w.log.Count("Selected level"), 1);
  // The other families must have no entry at all, not even one holding zero.
  for (const char* other : {keys::UnlockedTrailerTruckLevelsCount,
                            keys::UnlockedCargoTruckLevelsCount, keys::UnlockedJeepLevelsCount})
    EXPECT_FALSE(Prefs::Has(other)) << other;
}

// OK comes first, so the run starts from full speed and a shown banner.
TEST(LevelFailed, ShowsTheFailedScreenAndHidesTheBanner) {
  Gameplay g(0);
  g.w.Frame();
  g.Click("ObjectiveOkButton");
  g.s.controller->LevelFailed();
  EXPECT_TRUE(g.Active("GameFailScreen"));
  // The controller sets no scale on failure; this one comes with the failed screen.
  EXPECT_FLOAT_EQ(Time::scale, 0.01f);
  // One from the failed screen, one from the controller.
  EXPECT_EQ(g.w.log.CountExact("ShowInterstitial"), 2);
  EXPECT_EQ(g.w.log.CountExact("HideBanner"), 1);
}

TEST(DoorButtons, EnableTheDoorsOpenThemAndHideTheButtons) {
  GameplayTestOptions opt;
  opt.kinds = {{false, false, true}};
  engine::TestWorld w;
  gameplay_test::RegisterGameplayTestScene(w.engine, opt);
  w.engine.Scenes().Register("Doors", [opt](engine::Engine& e) {
    gameplay_test::BuildGameplayTestScene(e, opt);
    SceneObject* level = e.FindByName("Level0");
    auto& pick = e.CreateObject("Pick", level).Add<PickHandler>();
    auto& dest = e.CreateObject("Destination", level).Add<DestinationHandler>();
    for (int i = 0; i < 2; ++i) {
      auto& d =
          e.CreateObject("Door" + std::to_string(i), level).Add<engine::AnimationController>();
      // Doors start disabled, so finding them enabled later is the controller's doing.
      d.SetEnabled(false);
      pick.Doors.push_back(&d);
      dest.Doors.push_back(&d);
    }
  });
  w.engine.LoadSceneNow("Doors");
  w.Frame();
  auto* c = w.engine.FindFirst<GamePlayController>();
  ASSERT_TRUE(c->PPH);
  ASSERT_TRUE(c->DH);
  // Set-up has hidden the button, so it is shown by hand; otherwise the check that it goes away
  // would prove nothing.
  c->PickDoorOpenBtn->SetActive(true);
  c->Hand->SetActive(true);
  c->DoorOpen();
  for (auto& d : c->PPH->Doors) EXPECT_TRUE(d->Enabled());
  EXPECT_FALSE(c->PickDoorOpenBtn->ActiveSelf());
  EXPECT_FALSE(c->Hand->ActiveSelf());

  // Both handlers share the same two doors, so they are disabled again before the second button is
  // tried.
  for (auto& d : c->DH->Doors) d->SetEnabled(false);
  c->DropDoorOpenBtn->SetActive(true);
  c->DestinationDoorOpen();
  for (auto& d : c->DH->Doors) EXPECT_TRUE(d->Enabled());
  EXPECT_FALSE(c->DropDoorOpenBtn->ActiveSelf());
}

// Empty references are an ordinary outcome of the first-frame lookup.
TEST(DoorButtons, HandlersOfOtherLevelsAreNotFound) {
  Gameplay g(1);
  g.w.Frame();
  EXPECT_FALSE(g.s.controller->PPH);
  EXPECT_FALSE(g.s.controller->DH);
}

// Both positions are tried, since a single one could match whatever the steering setting was
// before.
TEST(LandControls, ToggleOnSelectsTheOtherSteeringInput) {
  Gameplay g(2);
  g.w.Frame();
  g.s.controller->LandControlSwitch->SetIsOn(true);
  g.s.controller->SwitchLandControls();
  EXPECT_FALSE(engine::DrivingControls::SteerWithWheel());
  g.s.controller->LandControlSwitch->SetIsOn(false);
  g.s.controller->SwitchLandControls();
  EXPECT_TRUE(engine::DrivingControls::SteerWithWheel());
}
