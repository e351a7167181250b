// A small pair of scenes that shows the engine working with nothing else
// installed: the first loads, schedules a call and moves on to the second,
// which waits in a routine and reports.
#pragma once

#include "engine/core/engine.h"

namespace content {

void RegisterDemoScenes(engine::SceneRegistry& registry);

}  // namespace content
