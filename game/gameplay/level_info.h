// LevelInfo: one record of the gameplay scene's level catalogue.
//
// The catalogue holds every level of every vehicle family in one global
// numbering (bus, trailer truck, cargo truck, jeep); a level's family is its
// position, never its kind flags. The kind picks the vehicle, controls and
// camera: cargo helicopter first, then passenger helicopter, then road
// vehicle; a record with no flag set has no kind.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

enum class LevelKind { None, CargoHelicopter, PassengerHelicopter, LandVehicle };
std::string_view EnumName(LevelKind k);

struct LevelInfo {
  engine::Ref<engine::SceneObject> LevelItems;
  engine::Ref<engine::SceneObject> Vehicle;
  engine::Ref<engine::SceneObject> StartPosition;
  std::string ObjectiveText;
  std::string HelpText;
  bool isCargoHelicopter = false;
  bool isLandVehicle = false;
  bool isPassengerHelicopter = false;

  LevelKind Kind() const {
    if (isCargoHelicopter) return LevelKind::CargoHelicopter;
    if (isPassengerHelicopter) return LevelKind::PassengerHelicopter;
    if (isLandVehicle) return LevelKind::LandVehicle;
    return LevelKind::None;
  }
};
