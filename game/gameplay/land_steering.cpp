#include "game/gameplay/land_steering.h"

namespace {
bool steerWithWheel = true;
}

// Held here until the road-vehicle package offers the setting itself.
void SetSteerWithOnScreenWheel(bool on) { steerWithWheel = on; }
bool SteersWithOnScreenWheel() { return steerWithWheel; }
