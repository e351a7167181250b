// Windows lit from inside at dusk: a share of the windows and shop fronts
// on each building's walls that face a street, drawn as unlit panes just before the glass the renderer
// paints on its facade, merged per district into a few meshes. Hidden by
// day; they join the street lamps' switch.
#pragma once

#include "content/levels/level_data.h"
#include "content/scenes/city_builder.h"
#include "content/scenes/time_of_day.h"
#include "engine/core/engine.h"

namespace content {

void LightWindows(engine::Engine& e, engine::SceneObject& parent, const City& city, const CityObjects& objects,
                  LampGlow& glow);

}  // namespace content
