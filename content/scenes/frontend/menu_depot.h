// The menu backdrop's setting: a depot yard the vehicles stand in (an
// asphalt apron with bays, a shed with roller doors and the company's
// sign, lamps), and the city all round behind it (blocks of the game's
// facade types, trees). Looks only, built where frames are drawn.
#pragma once

#include "engine/core/engine.h"

namespace content {

void BuildDepot(engine::Engine& e, engine::SceneObject& scene);

}  // namespace content
