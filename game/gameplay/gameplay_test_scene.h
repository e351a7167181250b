// A small gameplay scene for tests: an ad manager, the three overlays and
// the gift-card screen, the objective dialog with its OK button, the
// vehicles, controls and cameras of every kind, a minimap, the exit dialog
// template and a catalogue of a few records of each kind.
//
//   GameplayTestOptions o;                // 2 bus, 2 trailer, 1 cargo, 1 jeep levels
//   RegisterGameplayTestScene(w.engine, o);
//   w.engine.LoadSceneNow("Gameplay");
//   GameplayTestScene s = GameplayTestScene::Find(w.engine);
//
// Header-only: it is for test executables, not for the game.
#pragma once

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "flow/sceneflow/flow_scenes.h"
#include "game/gameplay/exit_button_gameplay_handler.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/game_play_scene_back_handler.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/navaids/smooth_follow.h"
#include "game/vehicles/land_car_controller.h"

// The builder tests cargo first, then passenger, and gives any other record a road vehicle. The
// land flag is copied as it stands, so a record with all three false gets a road vehicle object
// but still reports LevelKind::None.
struct GameplayTestLevel {
  bool cargo = false, passenger = false, land = false;
};

// The defaults give six levels in global order: 0 and 1 bus, 2 and 3 trailer truck, 4 cargo truck,
// 5 jeep. Level 0 flies the cargo helicopter, level 1 the passenger helicopter, and 2 to 5 use
// road vehicles.
struct GameplayTestOptions {
  int bus = 2, trailer = 2, cargoTruck = 1, jeep = 1;
  // One per level (bus levels first); missing entries are road-vehicle levels.
  std::vector<GameplayTestLevel> kinds{{true, false, false}, {false, true, false}};
  bool wireScreens = true;  // false: the screens are found by name
  bool mapStartsActive = true;
  bool giveCard = false;
  // Adds the road-vehicle selector (every road vehicle, the road camera
  // object, the minimap camera) as the controller's LandCarChangeHandler.
  bool landCarChanger = false;
};

namespace gameplay_test {

// A canvas node stretches over its area and serves as a root for widgets; any other node is a
// centred box of 200 by 80, which callers may move afterwards.
inline engine::SceneObject& UiNode(engine::Engine& e, const std::string& name,
                                   engine::SceneObject* parent, bool canvas = false) {
  engine::SceneObject& o = e.CreateObject(name, parent);
  auto& r = o.Add<engine::UiRect>();
  if (canvas) {
    r.SetStretch();
    o.Add<engine::UiCanvas>();
  } else {
    r.SetCentered({0, 0}, {200, 80});
  }
  return o;
}

// The operation is bound by name, so it must match an entry in the target's operation table. Two
// buttons visible together under one parent need different positions, or they would cover each
// other.
inline engine::UiButton& Button(engine::Engine& e, const std::string& name,
                                engine::SceneObject& parent, engine::Component* target,
                                const std::string& op, engine::Vec2 pos = {0, 0}) {
  engine::SceneObject& o = UiNode(e, name, &parent);
  o.Get<engine::UiRect>()->position = pos;
  o.Add<engine::UiImage>();
  auto& b = o.Add<engine::UiButton>();
  b.onClick.Add(target, op);
  return b;
}

// Returns a factory and not an object: each spawn builds a new dialog with its own handler and
// buttons. The lambda captures nothing, so it can be kept for as long as needed.
inline engine::Template ExitDialogueTemplate() {
  return [](engine::Engine& e) -> engine::SceneObject& {
    engine::SceneObject& root = UiNode(e, "ExitDialogue", nullptr, true);
    // Above the objective dialog's 5, so the exit dialog lies on top when both are open.
    root.Get<engine::UiCanvas>()->sortOrder = 10;
    auto& h = root.Add<ExitButtonGameplayHandler>();
    Button(e, "ExitYesButton", root, &h, "ExitGameplayYesPressed");
    // Yes is 80 high and centred on 0, so it reaches 40; No is centred on 120 and starts at 80,
    // which leaves a gap of 40 between them.
    Button(e, "ExitNoButton", root, &h, "ExitGameplayNoPressed", {0, 120});
    return root;
  };
}

// Builds bottom-up: the ad manager, the overlays with their buttons, the back key, then the
// controller with its references, and last the level catalogue. Components are wired by reference
// as they are created, so whatever a button or the controller points to has to exist before that
// line.
inline void BuildGameplayTestScene(engine::Engine& e, const GameplayTestOptions& opt) {
  e.CreateObject("AdManager").Add<AdManager>();

  engine::SceneObject& screensObj = e.CreateObject("Screens");
  auto& screens = screensObj.Add<GameplayScreensHandler>();
  screens.GiveCardOnLevelComplete = opt.giveCard;
  engine::SceneObject& ui = UiNode(e, "GameplayCanvas", nullptr, true);
  engine::SceneObject& pause = UiNode(e, "PauseScreen", &ui);
  Button(e, "ResumeButton", pause, &screens, "ResumeButtonPressed", {-300, -200});
  engine::SceneObject& complete = UiNode(e, "GameCompleteScreen", &ui);
  Button(e, "NextLevelButton", complete, &screens, "NextLevelButtonPressed", {0, -200});
  engine::SceneObject& fail = UiNode(e, "GameFailScreen", &ui);
  Button(e, "RestartButton", fail, &screens, "RestartButtonPressed", {300, -200});
  engine::SceneObject& card = UiNode(e, "RandomCardResult", &ui);
  // Hidden here because the screens handler does not hide this one on its first frame; the other
  // three overlays are left active for it to hide.
  card.SetActive(false);
  // Without wiring, the handler looks the overlays up by the exact names given above, so those
  // names must stay in step with its own.
  if (opt.wireScreens) {
    screens.PauseScreen = &pause;
    screens.GCScreen = &complete;
    screens.GFScreen = &fail;
  }
  // Wired in both cases, as the handler has no lookup by name for the card.
  screens.RandomCardScreen = &card;

  engine::SceneObject& backObj = e.CreateObject("BackKey");
  backObj.Add<GamePlaySceneBackHandler>().ExitDialogue = ExitDialogueTemplate();

  auto& c = e.CreateObject("GamePlayController").Add<GamePlayController>();
  auto obj = [&](const char* name, engine::SceneObject* parent = nullptr) {
    return &e.CreateObject(name, parent);
  };
  c.LandVehicles = obj("LandVehicles");
  c.LandControls = obj("LandControls");
  c.LandCamera = obj("LandCamera");
  c.CargoHelicopter = obj("CargoHelicopter");
  c.PassengerHelicopter = obj("PassengerHelicopter");
  c.CargoHelicopterControls = obj("CargoHelicopterControls");
  c.CargoHelicopterCamera = obj("CargoHelicopterCamera");
  c.PassengerHelicopterControls = obj("PassengerHelicopterControls");
  c.PassengerHelicopterCamera = obj("PassengerHelicopterCamera");
  c.PickDoorOpenBtn = obj("PickDoorOpenBtn");
  c.Hand = obj("Hand");
  c.DropDoorOpenBtn = obj("DropDoorOpenBtn");
  c.BlackOut = obj("BlackOut");
  c.Map = obj("Map");
  // Must stay the first child of Map: the road-vehicle selector below takes its map controller
  // from Child(0).
  obj("MapCamera", c.Map.Get())->Add<SmoothFollow>();
  c.Map->SetActive(opt.mapStartsActive);
  c.LandControlSwitch = &UiNode(e, "LandControlSwitch", &ui).Add<engine::UiToggle>();
  c.HelpText = &UiNode(e, "HelpText", &ui).Add<engine::UiText>();
  engine::SceneObject& parking = UiNode(e, "Parking", &ui);
  parking.Add<engine::UiImage>().fillMode = engine::UiFillMode::Radial360;
  c.Parking = &parking;

  engine::SceneObject& dialog = UiNode(e, "ObjectiveDialog", nullptr, true);
  dialog.Get<engine::UiCanvas>()->sortOrder = 5;
  c.ObjectiveController = &dialog;
  c.ObjectiveText = &UiNode(e, "ObjectiveText", &dialog).Add<engine::UiText>();
  Button(e, "ObjectiveOkButton", dialog, &c, "ObjectiveOkButtonClick", {0, 150});

  c.TotalBusLevels = opt.bus;
  c.TotalTrailerTruckLevels = opt.trailer;
  c.TotalTruckCargoLevels = opt.cargoTruck;
  c.TotalJeepLevels = opt.jeep;
  // The catalogue must hold exactly as many records as the four family counts promise, because a
  // level's family follows from its index.
  const int total = opt.bus + opt.trailer + opt.cargoTruck + opt.jeep;
  for (int i = 0; i < total; ++i) {
    const std::string n = std::to_string(i);
    // Levels beyond the end of the kinds list become road-vehicle levels, so a test with 17 levels
    // need not list them all.
    GameplayTestLevel kind = i < static_cast<int>(opt.kinds.size())
                                 ? opt.kinds[i]
                                 : GameplayTestLevel{false, false, true};
    LevelInfo level;
    level.LevelItems = obj(("Level" + n).c_str());
    obj(("Stop" + n).c_str(), level.LevelItems.Get());
    level.StartPosition = obj(("Start" + n).c_str(), level.LevelItems.Get());
    // Every level gets its own pose, so a vehicle placed at the wrong start shows up. Level 3, for
    // example, starts at x 30 with a yaw of 45 degrees.
    level.StartPosition->GetTransform().SetPosition({10.0f * i, 1.0f, 5.0f});
    level.StartPosition->GetTransform().SetEulerAngles({0, 15.0f * i, 0});
    // Helicopter levels share the controller's one helicopter of that type, while each road level
    // gets a vehicle of its own under LandVehicles; the selector below recognises road vehicles by
    // that parent.
    if (kind.cargo)
      level.Vehicle = c.CargoHelicopter;
    else if (kind.passenger)
      level.Vehicle = c.PassengerHelicopter;
    else
      level.Vehicle = obj(("Vehicle" + n).c_str(), c.LandVehicles.Get());
    level.ObjectiveText = "Objective " + n;
    level.HelpText = "Help " + n;
    level.isCargoHelicopter = kind.cargo;
    level.isPassengerHelicopter = kind.passenger;
    level.isLandVehicle = kind.land;
    c.levels.push_back(level);
  }
  // Runs after the catalogue is filled, since it collects vehicles from it. With the default
  // options it takes Vehicle2 to Vehicle5 and passes over the two helicopters.
  if (opt.landCarChanger) {
    auto& changer = e.CreateObject("LandCarChanger").Add<LandCarController>();
    changer.landmainCamera = c.LandCamera;
    changer.mapController = c.Map->Child(0);
    for (const LevelInfo& level : c.levels)
      if (level.Vehicle && level.Vehicle->Parent() == c.LandVehicles.Get())
        changer.Vehicles.push_back(level.Vehicle);
    c.LandCarChangeHandler = &changer;
  }
}

// The options are copied into the builder, which runs again at each load of the scene, possibly
// long after the caller's own copy has gone.
inline void RegisterGameplayTestScene(engine::Engine& e, GameplayTestOptions opt = {}) {
  RegisterGameplayFlowScenes(e.Scenes());
  e.Scenes().Register(kGameplaySceneName,
                      [opt](engine::Engine& en) { BuildGameplayTestScene(en, opt); });
  // One root object is enough for tests that only check which scene was reached. Capturing the
  // bare pointer works because string literals live for the whole program.
  for (const char* name : {"MainMenu", "LevelSelection"})
    e.Scenes().Register(
        name, [name](engine::Engine& en) { en.CreateObject(std::string(name) + "Root"); });
}

}  // namespace gameplay_test

// What the tests reach for in the loaded scene.
struct GameplayTestScene {
  // Plain pointers into the scene that was current when Find ran; they do not follow a later load.
  GamePlayController* controller = nullptr;
  GameplayScreensHandler* screens = nullptr;
  AdManager* ads = nullptr;
  GamePlaySceneBackHandler* back = nullptr;

  // Can be called straight after the load, before any frame has run, because the builder has
  // already added these components.
  static GameplayTestScene Find(engine::Engine& e) {
    GameplayTestScene s;
    s.controller = e.FindFirst<GamePlayController>();
    s.screens = e.FindFirst<GameplayScreensHandler>();
    s.ads = e.FindFirst<AdManager>();
    s.back = e.FindFirst<GamePlaySceneBackHandler>();
    return s;
  }
};
