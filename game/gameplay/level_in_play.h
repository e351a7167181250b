// LevelInPlay: what the vehicle side may ask of the level being played.
//
// The gameplay controller implements it; the road-vehicle selector holds
// this narrow view instead of the controller, so vehicles/ needs nothing of
// gameplay/ beyond it while the controller drives the selector.
#pragma once

#include "engine/core/component.h"
#include "game/gameplay/level_info.h"

class LevelInPlay : public engine::Component {
 public:
  // The played level's record, or none when no level is set up.
  virtual const LevelInfo* CurrentLevelInfo() const = 0;
};
