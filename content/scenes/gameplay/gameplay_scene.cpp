/*
 * Builds the gameplay scene in code for one level catalogue. The city, the controller and the
 * screens handler come first, then vehicles and cameras, then the canvas whose buttons are bound
 * to them. The controller exists from early on but is empty: its fields are filled near the end,
 * once the objects they point to have been made. The last large step turns the catalogue's records
 * into level objects plus a LevelInfo that names the vehicle to use. Two scene names share this
 * builder and differ in the catalogue they pass.
 */
#include "content/scenes/gameplay/gameplay_scene.h"

#include <map>

#include "ads/ad_manager.h"
#include "content/levels/level_data.h"
#include "content/scenes/city_builder.h"
#include "content/scenes/frontend/gameplay_extras.h"
#include "content/scenes/gameplay/gameplay_ui.h"
#include "content/scenes/gameplay/level_objects.h"
#include "content/scenes/gameplay/traffic_builder.h"
#include "content/scenes/gameplay/vehicle_handling.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "content/scenes/store_goods.h"
#include "content/scenes/time_of_day.h"
#include "engine/audio/audio_source.h"
#include "game/sound/sound_bank.h"
#include "game/sound/vehicle_sounds.h"
#include "engine/audio/listener.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_layers.h"
#include "engine/render/sprite.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/follow_camera.h"
#include "frontend/rewards/double_coins_offer.h"
#include "frontend/rewards/level_earnings.h"
#include "flow/sceneflow/flow_scenes.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/game_play_scene_back_handler.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/hazards/hazards.h"
#include "game/navaids/smooth_follow.h"
#include "game/sound/scene_sounds.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/land_car_controller.h"

namespace content {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

namespace {

// One parked road vehicle. The name is its key in the builder's map and must equal the vehicle
// name a level record uses; the colour is the fallback handed to RoadPaint.
struct RoadVehicleEntry {
  const char* name;
  RoadFamily family;
  Vec4 color;
};

// Two entries may share a family, as Jeep and Jeep2 do, and then differ in name and default
// colour. The order here decides the depot slots. A new entry also shifts the helicopters, which
// take the slots after the last road vehicle.
const RoadVehicleEntry kRoadVehicles[] = {
    {"Bus", RoadFamily::Bus, FactoryPaint(RoadFamily::Bus)},
    {"TrailerTruck", RoadFamily::TrailerTruck, FactoryPaint(RoadFamily::TrailerTruck)},
    {"CargoTruck", RoadFamily::CargoTruck, FactoryPaint(RoadFamily::CargoTruck)},
    {"CargoTruck2", RoadFamily::CargoTruck, {0.25f, 0.65f, 0.35f, 1}},
    {"Jeep", RoadFamily::Jeep, FactoryPaint(RoadFamily::Jeep)},
    {"Jeep2", RoadFamily::Jeep, {0.85f, 0.45f, 0.1f, 1}},
};

// Vehicles wait off the map, in a depot, until a level calls for them.
Vec3 DepotSlot(int i) { return {400.0f + 30.0f * static_cast<float>(i), 1.0f, 400.0f}; }

// Makes one camera object with its own follower and listener, so hearing moves with the view. No
// target is set here; the caller aims the FollowCamera or hands the rig on.
SceneObject& CameraRig(engine::Engine& e, const std::string& name) {
  auto& o = e.CreateObject(name);
  auto& cam = o.Add<engine::Camera>();
  cam.farClip = 2500;
  cam.fieldOfView = 60;
  o.Add<engine::FollowCamera>();
  o.Add<engine::Listener>();
  return o;
}


}  // namespace

void BuildGameplayScene(engine::Engine& e, const Catalogue& catalogue) {
  // The city is the shipped one whichever catalogue is passed, so a catalogue's levels have to fit
  // this map.
  const City& city = ShippedCity();

  // A scene started directly still has its ad manager; a later copy removes itself.
  e.CreateObject("AdManager").Add<AdManager>();

  auto cityObjects = BuildCity(e, city);
  auto& sun = e.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, -30, 0});
  sun.Add<engine::Light>();
  AddTimeOfDay(e, sun, catalogue, city);  // the sky, sun and lamps of the played level's hour

  auto& controllerObj = e.CreateObject("GamePlayController");
  // Added before the UI because BuildGameplayUi binds button handlers to this component by
  // address. Its fields are still unset at that point and are filled further down.
  auto& c = controllerObj.Add<GamePlayController>();
  auto& screensObj = e.CreateObject("GameplayScreens");
  auto& screens = screensObj.Add<GameplayScreensHandler>();
  e.CreateObject("BackKey").Add<GamePlaySceneBackHandler>().ExitDialogue = GameplayExitDialogTemplate();

  // Water fails the level, and so does a vehicle that got off the world
  // past the rails and walls.
  for (SceneObject* w : cityObjects.waterColliders) w->Add<UnderWaterDetection>();
  auto& offWorld = e.CreateObject("OffWorldDetection").Add<OffWorldDetection>();
  // The limits lie half the city's size either side of the origin, so the city is taken to be
  // centred there. A size of 1000, for example, would give -500 to 500.
  offWorld.CityMin = engine::Vec2(-city.size * 0.5f);
  offWorld.CityMax = engine::Vec2(city.size * 0.5f);
  e.CreateObject("ForcedResets").Add<ForcedResets>();

  // Vehicles.
  auto& landVehicles = e.CreateObject("LandVehicles");
  // Keyed by name for the levels' lookup. Walking this map gives alphabetical order, not the
  // table's order.
  std::map<std::string, RoadVehicleModel> road;
  int slot = 0;
  for (const auto& rv : kRoadVehicles) {
    // The family's paint from the Store, when the player chose one.
    RoadVehicleModel m = BuildRoadVehicle(e, &landVehicles, rv.name, rv.family, RoadPaint(rv.family, rv.color));
    // The slot counter runs on into the helicopters, so no two vehicles share a place. The six
    // road vehicles take slots 0 to 5, at x = 400 to 550 in steps of 30; the helicopters follow at
    // 580 and 610.
    m.root->GetTransform().SetPosition(DepotSlot(slot++));
    // An owned air horn replaces the clip on the vehicle's existing horn source. A vehicle without
    // the sound component or without a source is passed over.
    if (AirHornOwned())
      if (auto* sounds = m.root->Get<RoadVehicleSound>())
        if (engine::AudioSource* horn = sounds->hornSource.Get()) horn->clip = SoundOf(GameSound::AirHorn);
    road[rv.name] = m;
  }
  auto cargo = BuildHelicopter(e, nullptr, "CargoHelicopter", true, HelicopterPaint(FactoryHelicopterPaint(true)));
  cargo.root->GetTransform().SetPosition(DepotSlot(slot++));
  auto passenger = BuildHelicopter(e, nullptr, "PassengerHelicopter", false, HelicopterPaint(FactoryHelicopterPaint(false)));
  passenger.root->GetTransform().SetPosition(DepotSlot(slot++));
  // The helicopter in use is the player's vehicle, like the selected road vehicle.
  cargo.root->SetTag("Player");
  passenger.root->SetTag("Player");
  ApplyHelicopterHandling(*cargo.root, CargoHelicopterHandling());
  ApplyHelicopterHandling(*passenger.root, PassengerHelicopterHandling());
  // Dereferenced without a check: BuildHelicopter has to have put a HelicopterController on the
  // root.
  auto& cargoHeli = *cargo.root->Get<HelicopterController>();
  auto& passengerHeli = *passenger.root->Get<HelicopterController>();

  // Cameras: one rig per kind; the controller switches on the one of the level.
  auto& landCamera = CameraRig(e, "LandCamera");
  auto& cargoCamera = CameraRig(e, "CargoHelicopterCamera");
  // Each helicopter rig serves one vehicle, so its target can be fixed now. The road rig gets none
  // here, since the road vehicle differs from level to level; it is handed to the change handler
  // and the controller instead.
  cargoCamera.Get<engine::FollowCamera>()->SetTarget(cargo.root);
  cargoCamera.Get<engine::FollowCamera>()->distance = 18;
  cargoCamera.Get<engine::FollowCamera>()->height = 7;
  auto& passengerCamera = CameraRig(e, "PassengerHelicopterCamera");
  passengerCamera.Get<engine::FollowCamera>()->SetTarget(passenger.root);
  passengerCamera.Get<engine::FollowCamera>()->distance = 16;
  passengerCamera.Get<engine::FollowCamera>()->height = 6;

  // The minimap: its first child carries the camera and the follower.
  auto& map = e.CreateObject("Map");
  auto& mapCamObj = e.CreateObject("MapCamera", &map);
  // Above the band of the map arrows (height 480), which it must see.
  mapCamObj.GetTransform().SetPosition({0, 600, 0});
  mapCamObj.GetTransform().SetEulerAngles({90, 0, 0});
  auto& mapCam = mapCamObj.Add<engine::Camera>();
  mapCam.projection = engine::Projection::Orthographic;
  mapCam.orthographicSize = 90;
  // These fractions agree with the MinimapFrame node of the canvas: at 1280 by 720 they give 256
  // by about 230, some 26 from the right edge and 86 from the top. Change the two together.
  mapCam.viewport = {0.78f, 0.12f, 0.2f, 0.32f};
  mapCam.depth = 5;
  mapCam.cullingMask = engine::kEveryLayer;
  // From a height of 600, looking straight down, this reaches to 400 below zero, well past the
  // ground.
  mapCam.farClip = 1000;
  mapCamObj.Add<SmoothFollow>();  // keeps the camera's height, turns with the vehicle

  auto& changer = e.CreateObject("LandCarChangeHandler").Add<LandCarController>();
  // The list comes out in the map's order: Bus, CargoTruck, CargoTruck2, Jeep, Jeep2,
  // TrailerTruck. An index into it is therefore not an index into kRoadVehicles.
  for (auto& [name, m] : road) changer.Vehicles.push_back(m.root);
  changer.landmainCamera = &landCamera;
  changer.mapController = &mapCamObj;

  GameplayUi ui = BuildGameplayUi(e, c, screens, cargoHeli, passengerHeli);
  engine::UiImage& setBackFade = BuildSetBackFade(e, *ui.canvas);
  // Road handling waits until here because it takes the fade image, which needs the canvas. The
  // names are those the first loop stored, so the brackets find existing models and insert
  // nothing.
  for (const auto& rv : kRoadVehicles) ApplyRoadHandling(road[rv.name], rv.family, city, &setBackFade);
  ui.hud->controller = &c;
  ui.hud->landCars = &changer;
  // The guide over the vehicle points at the next target; the helicopter's
  // mark on the ground shows where it would set down.
  auto& guide = e.CreateObject("GuideArrow");
  auto& arrow = guide.Add<engine::Sprite>();
  arrow.shape = engine::SpriteShape::Arrow;
  arrow.color = {1, 0.8f, 0.1f, 0.9f};
  arrow.size = {5, 5};
  guide.SetActive(false);
  ui.hud->guide = &guide;
  auto& shadow = e.CreateObject("HelicopterShadow");
  auto& mark = shadow.Add<engine::Sprite>();
  mark.shape = engine::SpriteShape::Circle;
  mark.color = {0.05f, 0.05f, 0.05f, 0.55f};
  mark.size = {7, 7};
  shadow.SetActive(false);
  ui.hud->shadow = &shadow;
  ui.driving->camera = landCamera.Get<engine::FollowCamera>();
  ui.minimapFrame->camera = &mapCam;
  // The preference is a whole percentage and the controls want a factor: 150 becomes 1.5. With no
  // stored value the default constant goes through the same division.
  ui.driving->steerSensitivity =
      static_cast<float>(engine::Prefs::GetInt(keys::SteeringSensitivity, keys::kSteeringSensitivityAbsent)) / 100.0f;
  screens.PauseScreen = ui.pauseScreen;
  screens.GCScreen = ui.completeScreen;
  screens.GFScreen = ui.failScreen;
  screens.RandomCardScreen = ui.cardScreen;
  BuildGiftCardScreen(*ui.cardScreen, screensObj);
  // Every completed level deals a gift card first; the complete screen then
  // shows what it paid.
  screens.GiveCardOnLevelComplete = true;
  auto& earnings = screensObj.Add<LevelEarnings>();
  earnings.EarnedText = ui.earnedText;
  earnings.BalanceText = ui.balanceText;
  earnings.Goods = content::AllGoods();
  // The double-coins offer works on the same LevelEarnings that fills in the complete screen's
  // texts, so the component has to exist before this link is made.
  ui.doubleCoins->Earnings = &earnings;

  // The controller's wiring.
  c.gpScreens = &screens;
  c.LandControlSwitch = ui.landSwitch;
  c.LandControls = ui.landControls;
  c.LandCamera = &landCamera;
  c.LandCarChangeHandler = &changer;
  c.LandVehicles = &landVehicles;
  c.CargoHelicopter = cargo.root;
  c.PassengerHelicopter = passenger.root;
  c.CargoHelicopterControls = ui.cargoControls;
  c.CargoHelicopterCamera = &cargoCamera;
  c.PassengerHelicopterControls = ui.passengerControls;
  c.PassengerHelicopterCamera = &passengerCamera;
  c.PickDoorOpenBtn = ui.pickDoorButton;
  c.Hand = ui.hand;
  c.DropDoorOpenBtn = ui.dropDoorButton;
  c.Parking = ui.parking;
  c.ObjectiveController = ui.objectiveDialog;
  c.BlackOut = ui.blackOut;
  // The level's help goes into the in-game help panel; the top strip keeps it too.
  c.HelpText = &BuildGameplayHelpPanel(*ui.canvas);
  c.ObjectiveText = ui.objectiveText;
  c.Map = &map;
  // The names and the four assignments below must keep the same order: "cargoTruck" matches at k =
  // 2 and ends up in TotalTruckCargoLevels. A family missing from the catalogue leaves its total
  // at 0, and one with another name is ignored.
  int totals[4] = {0, 0, 0, 0};
  const char* names[4] = {"bus", "trailerTruck", "cargoTruck", "jeep"};
  for (const auto& f : catalogue.families)
    for (int k = 0; k < 4; ++k)
      if (f.name == names[k]) totals[k] = f.count;
  c.TotalBusLevels = totals[0];
  c.TotalTrailerTruckLevels = totals[1];
  c.TotalTruckCargoLevels = totals[2];
  c.TotalJeepLevels = totals[3];

  LevelContext ctx{e, city, road, ui.blackOut, {ui.landControls, &landCamera}};
  // Levels are appended in catalogue order, so a level's place in the controller's list follows
  // its place in the catalogue.
  for (const LevelRecord& L : catalogue.levels) {
    LevelObjects lo = BuildLevelObjects(ctx, L);
    LevelInfo info;
    info.LevelItems = lo.root;
    info.StartPosition = lo.start;
    info.ObjectiveText = L.objective;
    info.HelpText = L.help;
    info.isCargoHelicopter = L.kind == LevelKind::CargoHelicopter;
    info.isPassengerHelicopter = L.kind == LevelKind::PassengerHelicopter;
    info.isLandVehicle = L.kind == LevelKind::Land;
    // Helicopter levels take their vehicle from the kind, road levels from the record's name. The
    // lookup uses find, since brackets would add an empty model for an unknown name; such a level
    // keeps LevelInfo's default vehicle.
    if (info.isCargoHelicopter)
      info.Vehicle = cargo.root;
    else if (info.isPassengerHelicopter)
      info.Vehicle = passenger.root;
    else if (auto it = road.find(L.vehicle); it != road.end())
      info.Vehicle = it->second.root;
    c.levels.push_back(info);
  }
  // Sound and the living city.
  for (SceneObject* w : e.FindAllByTag("Water")) WaterSplash::Attach(*w);
  auto& sounds = GameplaySounds::Build(e);
  sounds.completeScreen = ui.completeScreen;
  sounds.failScreen = ui.failScreen;
  sounds.BindClicks();
  BuildTraffic(e, city, catalogue);

  engine::Log::Info("Gameplay scene built: " + std::to_string(catalogue.levels.size()) + " levels, " +
                    std::to_string(cityObjects.buildings) + " buildings");
}

// The catalogue is fetched inside each lambda, when the scene is built, not at registration.
void RegisterGameplayScene(engine::SceneRegistry& registry) {
  registry.Register(kGameplaySceneName, [](engine::Engine& e) { BuildGameplayScene(e, ShippedCatalogue()); });
  registry.Register("GameplayCourse", [](engine::Engine& e) { BuildGameplayScene(e, CourseCatalogue()); });
}

}  // namespace content
