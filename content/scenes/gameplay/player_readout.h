// The player's vehicle read from outside the game's components: what scripted
// checks and bug reports print ("state"). Exact values, not the HUD's
// rounded texts; the target distance is the one the HUD shows.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace content {

struct PlayerReadout {
  std::string name;
  engine::Vec3 position{0.0f};
  float speedKmh = 0.0f;
  float height = 0.0f;    // m above whatever lies under the vehicle
  bool grounded = false;  // a helicopter's ground flag; a road vehicle with a wheel on the ground
  float upright = 1.0f;   // the vehicle's up axis dotted with the world's up
  float targetMetres = 0.0f;
};

// False (with why) when no level is being played.
bool ReadPlayer(engine::Engine& engine, PlayerReadout& out, std::string& why);
// Lays the player's vehicle on its roof where it stands, for trying the
// set-back on its wheels from a script. False (with why) without one.
bool OverturnPlayer(engine::Engine& engine, std::string& why);

}  // namespace content
