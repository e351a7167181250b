// Puts the platform services into an engine's frame: the main-thread queue
// (and any pumps added later, such as HTTP completions) run at stage 10.
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace engine {

void InstallPlatform(Engine& engine);
// Extra work for stage 10 of every engine that has the platform installed.
void AddPlatformPump(std::function<void()> pump);

}  // namespace engine
