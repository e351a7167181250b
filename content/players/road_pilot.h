// Plays a road level: the objective, the boarding doors, each leg of the
// route driven by the road-vehicle package's path driver (throttle,
// steering, brake), the dwell in each zone, the switch to the next vehicle
// and the drop-off doors.
#pragma once

namespace autoplay {

class LevelSession;

void PlayRoadLevel(LevelSession& s);

}  // namespace autoplay
