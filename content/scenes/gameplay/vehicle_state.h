// The player's vehicle as a recorded run checks it: position, rotation and
// the body's velocities. False when no object is tagged "Player".
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace content {

bool PlayerVehicleState(std::vector<float>& state, engine::Vec3& position);

}  // namespace content
