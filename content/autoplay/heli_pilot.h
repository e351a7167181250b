// Plays a helicopter level with the control set's hold buttons alone (one
// finger: a single button at a time): power up to climb, yaw towards the
// next waypoint, the stick forward to fly and back to brake, power down to
// sink onto the pad, then the dwell in the landing zone.
#pragma once

namespace autoplay {

class LevelSession;

void PlayHelicopterLevel(LevelSession& s);

}  // namespace autoplay
