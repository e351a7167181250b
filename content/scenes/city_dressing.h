// The city's looks on top of what BuildCity makes for play: the sky,
// window-patterned facades and roof clutter, kerbs, zebra crossings, street
// lamps, traffic lights, trees and benches. Pure scenery (no colliders, no
// navmesh pieces), merged into a few meshes per district so it costs a
// handful of draw calls; built only when frames are drawn.
#pragma once

#include "content/levels/level_data.h"
#include "content/scenes/city_builder.h"
#include "engine/core/engine.h"

namespace content {

void DressCity(engine::Engine& e, const City& city, const CityObjects& objects);

// Whether this engine draws frames: a window is open or about to open, or a
// GL renderer draws offscreen. Every scene builds its scenery, sky and
// textures only then; headless runs (replays, autoplay) build none of it.
bool DrawsFrames(engine::Engine& e);

}  // namespace content
