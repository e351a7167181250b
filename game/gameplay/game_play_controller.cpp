/*
 * Carries one level from setup to its recorded end, with the saved "SelectedLevel" deciding which
 * record of the catalogue is used. OnCreated must come first, because it stores currentLevel, from
 * which CurrentLevelInfo serves the later steps. OnFirstFrame then turns the family sizes into
 * cumulative bounds, switches everything off and lets the level's kind decide what comes back on.
 * LevelComplete relies on those bounds for the unlock. References and the ad manager are tested at
 * each use, so a scene with gaps still runs the remaining steps.
 */
#include "game/gameplay/game_play_controller.h"
#include <cstdio>

#include "ads/ad_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/run_recorder.h"
#include "engine/vehicle/driving_controls.h"
#include "flow/progress/level_unlocks.h"
#include "flow/progress/pref_keys.h"
#include "game/passengers/destination_handler.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/gameplay/minimap_follow.h"
#include "game/passengers/pick_handler.h"
#include "game/vehicles/land_car_controller.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// A scene reference that was not wired is a configuration error, reported
// once when the level starts (ReportUnwired); from then on every step that
// needs it is skipped rather than cutting the rest of the hook short.
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

AdManager* Ads() {
  return AdManager::Instance().Get();
}

// Both door operations call this before the handler's DoorOpen, so the animation controllers are
// already enabled when the handler drives them. Empty entries are skipped.
void EnableAll(const std::vector<Ref<engine::AnimationController>>& doors) {
  for (const auto& d : doors)
    if (d) d->SetEnabled(true);
}

}  // namespace

std::string_view EnumName(LevelKind k) {
  switch (k) {
    case LevelKind::None:
      return "None";
    case LevelKind::CargoHelicopter:
      return "CargoHelicopter";
    case LevelKind::PassengerHelicopter:
      return "PassengerHelicopter";
    case LevelKind::LandVehicle:
      return "LandVehicle";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new kind is added without a name.
  return "";
}

// With 10 levels the valid indices are 0 to 9; -1 or 10 gives null. The pointer goes into the
// levels vector, so it must not be kept across a change to that vector.
const LevelInfo* GamePlayController::CurrentLevelInfo() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return nullptr;
  return &levels[currentLevel];
}

void GamePlayController::OnCreated() {
  currentLevel = engine::Prefs::GetInt(keys::SelectedLevel);
  // Looked up before ReportUnwired, which would otherwise list the screens handler as missing.
  gpScreens = GetEngine().FindFirst<GameplayScreensHandler>();
  ReportUnwired();
  // Switches every other level's items off as well as the chosen one's on. A saved index outside
  // the catalogue matches no entry and leaves them all off.
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    SetActive(levels[i].LevelItems, i == currentLevel);
  SetActive(BlackOut, false);
  SetActive(ObjectiveController, true);
  // The world stays almost still until ObjectiveOkButtonClick sets the scale back to 1.
  engine::Time::scale = kObjectiveDialogTimeScale;
}

void GamePlayController::ReportUnwired() const {
  // What every level needs; the vehicles' own and the boarding handlers
  // (bus levels only) are checked where they are found.
  const std::pair<const char*, bool> refs[] = {
      {"GameplayScreensHandler", static_cast<bool>(gpScreens)},
      {"LandControlSwitch", static_cast<bool>(LandControlSwitch)},
      {"LandControls", static_cast<bool>(LandControls)},
      {"LandCamera", static_cast<bool>(LandCamera)},
      {"LandCarChangeHandler", static_cast<bool>(LandCarChangeHandler)},
      {"LandVehicles", static_cast<bool>(LandVehicles)},
      {"CargoHelicopter", static_cast<bool>(CargoHelicopter)},
      {"PassengerHelicopter", static_cast<bool>(PassengerHelicopter)},
      {"CargoHelicopterControls", static_cast<bool>(CargoHelicopterControls)},
      {"CargoHelicopterCamera", static_cast<bool>(CargoHelicopterCamera)},
      {"PassengerHelicopterControls", static_cast<bool>(PassengerHelicopterControls)},
      {"PassengerHelicopterCamera", static_cast<bool>(PassengerHelicopterCamera)},
      {"PickDoorOpenBtn", static_cast<bool>(PickDoorOpenBtn)},
      {"DropDoorOpenBtn", static_cast<bool>(DropDoorOpenBtn)},
      {"Parking", static_cast<bool>(Parking)},
      {"ObjectiveController", static_cast<bool>(ObjectiveController)},
      {"BlackOut", static_cast<bool>(BlackOut)},
      {"HelpText", static_cast<bool>(HelpText)},
      {"ObjectiveText", static_cast<bool>(ObjectiveText)},
      {"Map", static_cast<bool>(Map)}};
  for (const auto& [name, wired] : refs)
    if (!wired)
      engine::Log::Warning(std::string("GamePlayController: ") + name +
                           " is not wired; the steps that need it are skipped");
}

void GamePlayController::OnFirstFrame() {
  // The totals are overwritten with running sums: sizes of 5, 4, 3 and 2 become bounds of 5, 9, 12
  // and 14. The bus total is already its own bound, so it is not written back. This may run only
  // once per instance, since a second pass would add up sums instead of sizes.
  const FamilyBounds b = FamilyBounds::Cumulative(TotalBusLevels, TotalTrailerTruckLevels,
                                                  TotalTruckCargoLevels, TotalJeepLevels);
  TotalTrailerTruckLevels = b.trailerTruck;
  TotalTruckCargoLevels = b.cargoTruck;
  TotalJeepLevels = b.jeep;

  // A clean slate whatever state the scene was saved in. It has to precede SetUpPlayedLevel, which
  // turns on just the objects of the played kind. The list holds pointers so that the references
  // themselves are not copied.
  for (const Ref<SceneObject>* o :
       {&PickDoorOpenBtn, &DropDoorOpenBtn, &CargoHelicopterControls, &CargoHelicopterCamera,
        &PassengerHelicopterControls, &PassengerHelicopterCamera, &LandControls, &LandCamera,
        &CargoHelicopter, &PassengerHelicopter, &LandVehicles})
    SetActive(*o, false);

  if (const LevelInfo* level = CurrentLevelInfo()) {
    SetUpPlayedLevel(*level);
  } else {
    engine::Log::Error("SelectedLevel " + std::to_string(currentLevel) +
                       " is outside the level catalogue (" + std::to_string(levels.size()) +
                       " levels); no level is set up");
  }

  if (AdManager* ads = Ads()) ads->isInGame = true;
}

void GamePlayController::SetUpPlayedLevel(const LevelInfo& level) {
  // The vehicle is moved only when both ends are wired, and before the switch below activates the
  // helicopter or the land vehicles.
  if (level.Vehicle && level.StartPosition) {
    engine::Transform& v = level.Vehicle->GetTransform();
    const engine::Transform& start = level.StartPosition->GetTransform();
    v.SetPosition(start.Position());
    v.SetRotation(start.Rotation());
  }
  // Either handler may be absent from a level; the door operations test for that before using
  // them.
  PPH = GetEngine().FindFirst<PickHandler>();
  DH = GetEngine().FindFirst<DestinationHandler>();
  EnableOrDisableVehicleControls(true);
  if (HelpText) HelpText->SetText(level.HelpText);
  if (ObjectiveText) ObjectiveText->SetText(level.ObjectiveText);

  switch (level.Kind()) {
    case LevelKind::CargoHelicopter:
      SetActive(CargoHelicopter, true);
      FollowOnMinimap(Map.Get(), CargoHelicopter.Get());
      break;
    case LevelKind::PassengerHelicopter:
      SetActive(PassengerHelicopter, true);
      FollowOnMinimap(Map.Get(), PassengerHelicopter.Get());
      break;
    case LevelKind::LandVehicle:
      SetActive(LandVehicles, true);
      // The selector also points the minimap at the vehicle.
      if (LandCarChangeHandler) LandCarChangeHandler->SelectingVehicle(level.Vehicle.Get());
      break;
    // A record without a kind still gets its start pose and texts, but no vehicle, controls or
    // camera are switched on.
    case LevelKind::None:
      break;
  }
}

void GamePlayController::OnDestroyed() {
  if (AdManager* ads = Ads()) ads->isInGame = false;
}

// Controls, camera and minimap change together, while the vehicle objects themselves are left as
// they are. Without a played level nothing changes.
void GamePlayController::EnableOrDisableVehicleControls(bool value) {
  const LevelInfo* level = CurrentLevelInfo();
  if (!level) return;
  switch (level->Kind()) {
    case LevelKind::CargoHelicopter:
      SetActive(CargoHelicopterControls, value);
      SetActive(CargoHelicopterCamera, value);
      break;
    case LevelKind::PassengerHelicopter:
      SetActive(PassengerHelicopterControls, value);
      SetActive(PassengerHelicopterCamera, value);
      break;
    case LevelKind::LandVehicle:
      SetActive(LandControls, value);
      SetActive(LandCamera, value);
      break;
    case LevelKind::None:
      return;  // the minimap keeps its scene state too
  }
  SetActive(Map, value);
}

void GamePlayController::ObjectiveOkButtonClick() {
  engine::Time::scale = 1.0f;
  SetActive(BlackOut, true);
  SetActive(ObjectiveController, false);
  if (AdManager* ads = Ads()) ads->ShowBanner();
}

// The button and the hand are hidden even when no boarding handler was found.
void GamePlayController::DoorOpen() {
  if (PPH) {
    EnableAll(PPH->Doors);
    PPH->DoorOpen();
  }
  SetActive(PickDoorOpenBtn, false);
  SetActive(Hand, false);
}

void GamePlayController::DestinationDoorOpen() {
  if (DH) {
    EnableAll(DH->Doors);
    DH->DoorOpen();
  }
  SetActive(DropDoorOpenBtn, false);
}

// A missing switch counts as off: off or missing passes true, on passes false.
void GamePlayController::SwitchLandControls() {
  // A toggle that is on selects the package's other steering input.
  engine::DrivingControls::SetSteerWithWheel(!(LandControlSwitch && LandControlSwitch->IsOn()));
}

// A recorded run holds each level's result and time; a replay must match it.
void GamePlayController::NoteEnd(const char* result) {
  // Gives a line such as "level 3 completed at 42.500 s". Because replays are matched against it,
  // changing the format breaks agreement with existing recordings.
  char text[96];
  std::snprintf(text, sizeof text, "level %d %s at %.3f s", engine::Prefs::GetInt(keys::SelectedLevel), result,
                engine::Time::gameTime);
  engine::NoteRunEvent(text);
}

void GamePlayController::LevelComplete() {
  // Without the screens handler the call ends here, so no end is noted and no unlock is raised.
  if (!gpScreens) return;
  // A repeated call while the complete screen is up must not note the end or ask for an ad a
  // second time.
  if (gpScreens->GCScreen && gpScreens->GCScreen->ActiveSelf()) return;
  // With the gift card, the level is complete from the moment the card shows.
  const bool card = gpScreens->GiveCardOnLevelComplete && gpScreens->RandomCardScreen;
  if (card && gpScreens->RandomCardScreen->ActiveSelf()) return;
  const int selected = engine::Prefs::GetInt(keys::SelectedLevel);
  engine::Log::Info("Selected level" + std::to_string(selected));
  NoteEnd("completed");
  // The totals are cumulative by now, so they can fill FamilyBounds directly; before OnFirstFrame
  // they would still be plain sizes.
  RaiseFamilyUnlock(selected, FamilyBounds{TotalBusLevels, TotalTrailerTruckLevels,
                                           TotalTruckCargoLevels, TotalJeepLevels});
  if (card) {
    // The card first; the complete screen follows its Done and asks for the
    // interstitial itself, so the ad never covers the card.
    GameplayScreensHandler::LevelDidCompleted();
    if (AdManager* ads = Ads()) ads->HideBanner();
    return;
  }
  SetActive(gpScreens->GCScreen, true);
  if (AdManager* ads = Ads()) {
    ads->ShowInterstitial();
    ads->HideBanner();
  }
}

// A failure raises no unlock. The screen is opened through the handler's static operation, so
// gpScreens is not consulted here.
void GamePlayController::LevelFailed() {
  NoteEnd("failed");
  GameplayScreensHandler::LevelDidFailed();
  if (AdManager* ads = Ads()) {
    ads->ShowInterstitial();
    ads->HideBanner();
  }
}

const engine::Operations* GamePlayController::GetOperations() const {
  using C = GamePlayController;
  // Built on the first call and shared by all instances, so the returned pointer stays valid. The
  // strings do not follow a rename of the C++ methods; whatever refers to an operation by name
  // depends on them.
  static const engine::OpTable<C> ops{
      {"EnableOrDisableVehicleControls", &C::EnableOrDisableVehicleControls},
      {"ObjectiveOkButtonClick", &C::ObjectiveOkButtonClick},
      {"DoorOpen", &C::DoorOpen},
      {"DestinationDoorOpen", &C::DestinationDoorOpen},
      {"SwitchLandControls", &C::SwitchLandControls},
      {"LevelComplete", &C::LevelComplete},
      {"LevelFailed", &C::LevelFailed}};
  return &ops;
}
