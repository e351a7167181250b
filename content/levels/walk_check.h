// The part of level checking that needs the built scene: for every level
// that boards passengers at a stop, each passenger must reach its seat on
// the navmesh with the bus at its start pose, and every seat must reach its
// exit point with the bus parked at the destination.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

// Builds the gameplay scene in engine once per boarding level; messages name
// the level and the point. Empty when everyone can walk where they must.
std::vector<std::string> CheckPassengerWalks(engine::Engine& engine, const std::string& scene = "Gameplay");

}  // namespace content
