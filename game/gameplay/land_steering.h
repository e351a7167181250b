// The road-vehicle package's global switch: steer with the on-screen
// steering wheel (true) or with the package's other steering input.
#pragma once

void SetSteerWithOnScreenWheel(bool on);
bool SteersWithOnScreenWheel();
