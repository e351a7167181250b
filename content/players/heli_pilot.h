// Plays a helicopter level with the control set's hold buttons alone (one
// finger: a single button at a time): power up to climb, yaw towards the
// next waypoint, the stick forward to fly and back to brake, power down to
// sink onto the pad, then the dwell in the landing zone.
#pragma once

#include <vector>

#include "content/levels/level_data.h"

namespace autoplay {

class LevelSession;

void PlayHelicopterLevel(LevelSession& s);

// After the objective: lets the helicopter settle, then flies route (first
// point: the cruise height; a point at height 0: where to set down) with the
// hold buttons. False when the helicopter or its controls are missing.
bool FlyRoute(LevelSession& s, const std::vector<content::RoutePoint>& route);

}  // namespace autoplay
