// The gameplay scene "Gameplay": the city, every vehicle, the 17 levels of
// the catalogue, the screens and controls, the cameras and the minimap.
#pragma once

#include "engine/core/engine.h"

namespace content {

struct Catalogue;

// Registers "Gameplay" and "GameplayCourse" (the same scene on a two-level
// course catalogue, for scripted runs).
void RegisterGameplayScene(engine::SceneRegistry& registry);
void BuildGameplayScene(engine::Engine& engine, const Catalogue& catalogue);

}  // namespace content
