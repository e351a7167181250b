// PassengerLevel: what the boarding and drop-off side may ask of the level
// being played.
//
// The gameplay controller implements it; the pickup, drop-off and walking
// components hold this narrow view instead of the controller, so
// passengers/ needs nothing of gameplay/ beyond it while the controller
// finds and drives their handlers.
#pragma once

#include "engine/core/scene_object.h"
#include "game/gameplay/level_in_play.h"

class PassengerLevel : public LevelInPlay {
 public:
  // The door buttons of the stop and of the destination.
  virtual engine::SceneObject* PickDoorButton() const = 0;
  virtual engine::SceneObject* DropDoorButton() const = 0;
  // The parking ring of the drop-off (its UiImage fill shows the dwell).
  virtual engine::SceneObject* ParkingRing() const = 0;
  // The black-out overlay of the cut-scenes.
  virtual engine::SceneObject* BlackOutOverlay() const = 0;
  virtual void EnableOrDisableVehicleControls(bool value) = 0;
  virtual void LevelComplete() = 0;
};

// The vehicle of the played level, which passengers board and leave.
inline engine::SceneObject* PlayedVehicle(const PassengerLevel* level) {
  const LevelInfo* info = level ? level->CurrentLevelInfo() : nullptr;
  return info ? info->Vehicle.Get() : nullptr;
}
