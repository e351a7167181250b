// The gameplay scene "Gameplay": the city, every vehicle, the 17 levels of
// the catalogue, the screens and controls, the cameras and the minimap.
#pragma once

#include "engine/core/engine.h"

namespace content {

void RegisterGameplayScene(engine::SceneRegistry& registry);
void BuildGameplayScene(engine::Engine& engine);

}  // namespace content
