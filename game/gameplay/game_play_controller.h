// GamePlayController: the course of one level of the gameplay scene.
//
// At creation it turns "SelectedLevel" into the one active level and
// freezes the world to time scale 0.0001 behind the objective dialog; at the
// first frame it puts the level's vehicle at its start pose and switches on
// the controls, camera and minimap of the level's kind. It is the only place
// where a level is declared complete (raising the family unlock) or failed:
// the pickup, drop-off, parking and hazard components call LevelComplete
// and LevelFailed.
//
// Its first-frame step runs before any other gameplay component's
// (ExecutionOrder), so a boarding handler that hides the controls for its
// opening cut-scene has the last word.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "game/gameplay/level_info.h"
#include "game/gameplay/passenger_level.h"

class GameplayScreensHandler;
class LandCarController;
class PickHandler;
class DestinationHandler;

inline constexpr float kObjectiveDialogTimeScale = 0.0001f;
inline constexpr int kGamePlayControllerOrder = -100;

class GamePlayController : public PassengerLevel {
 public:
  engine::Ref<GameplayScreensHandler> gpScreens;
  std::vector<LevelInfo> levels;
  engine::Ref<engine::UiToggle> LandControlSwitch;
  engine::Ref<engine::SceneObject> LandControls;
  engine::Ref<engine::SceneObject> LandCamera;
  engine::Ref<LandCarController> LandCarChangeHandler;
  engine::Ref<engine::SceneObject> LandVehicles;
  engine::Ref<engine::SceneObject> CargoHelicopter;
  engine::Ref<engine::SceneObject> PassengerHelicopter;
  engine::Ref<engine::SceneObject> CargoHelicopterControls;
  engine::Ref<engine::SceneObject> CargoHelicopterCamera;
  engine::Ref<engine::SceneObject> PassengerHelicopterControls;
  engine::Ref<engine::SceneObject> PassengerHelicopterCamera;
  engine::Ref<engine::SceneObject> PickDoorOpenBtn;
  engine::Ref<engine::SceneObject> Hand;
  engine::Ref<engine::SceneObject> DropDoorOpenBtn;
  // Carries a UiImage whose fill shows the dwell progress.
  engine::Ref<engine::SceneObject> Parking;
  engine::Ref<engine::SceneObject> ObjectiveController;
  engine::Ref<engine::SceneObject> BlackOut;
  engine::Ref<engine::UiText> HelpText;
  engine::Ref<engine::UiText> ObjectiveText;
  // Its first child carries the minimap follower.
  engine::Ref<engine::SceneObject> Map;
  // Family sizes in the scene; cumulative upper bounds from the first frame on.
  int TotalBusLevels = 0;
  int TotalTrailerTruckLevels = 0;
  int TotalTruckCargoLevels = 0;
  int TotalJeepLevels = 0;
  engine::Ref<PickHandler> PPH;
  engine::Ref<DestinationHandler> DH;
  int currentLevel = 0;

  int ExecutionOrder() const override { return kGamePlayControllerOrder; }
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void EnableOrDisableVehicleControls(bool value) override;
  void ObjectiveOkButtonClick();
  void DoorOpen();
  void DestinationDoorOpen();
  void SwitchLandControls();
  void LevelComplete() override;
  void LevelFailed();
  void NoteEnd(const char* result);

  // The played level's record, or null when "SelectedLevel" lies outside
  // the catalogue.
  const LevelInfo* CurrentLevelInfo() const override;
  engine::SceneObject* PickDoorButton() const override { return PickDoorOpenBtn.Get(); }
  engine::SceneObject* DropDoorButton() const override { return DropDoorOpenBtn.Get(); }
  engine::SceneObject* ParkingRing() const override { return Parking.Get(); }
  engine::SceneObject* BlackOutOverlay() const override { return BlackOut.Get(); }

  const engine::Operations* GetOperations() const override;

 private:
  // One warning for each scene reference the builder left unwired.
  void ReportUnwired() const;
  void SetUpPlayedLevel(const LevelInfo& level);
};
