// The vehicle of the played level, which passengers board and leave.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/gameplay/game_play_controller.h"

inline engine::SceneObject* PlayedVehicle(const engine::Ref<GamePlayController>& gp) {
  const LevelInfo* level = gp ? gp->CurrentLevelInfo() : nullptr;
  return level ? level->Vehicle.Get() : nullptr;
}
