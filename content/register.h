// The one place that tells an engine about everything the game ships:
// embedded resources, scenes, aliases and the build order.
#pragma once

#include "engine/core/engine.h"

namespace content {

void RegisterAll(engine::Engine& engine);

}  // namespace content
