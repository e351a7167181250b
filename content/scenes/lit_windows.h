// Windows lit from inside at dusk: a share of each building's windows and
// shop fronts, drawn as unlit panes just before the glass the renderer
// paints on its facade, merged per district into a few meshes. Hidden by
// day; they join the street lamps' switch.
#pragma once

#include "content/scenes/city_builder.h"
#include "content/scenes/time_of_day.h"
#include "engine/core/engine.h"

namespace content {

void LightWindows(engine::Engine& e, engine::SceneObject& parent, const CityObjects& objects, float citySize,
                  LampGlow& glow);

}  // namespace content
