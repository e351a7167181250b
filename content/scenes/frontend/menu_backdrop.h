// The 3D view behind the menus: a stretch of road with a bus, a truck and
// a helicopter on its pad, seen from a camera that drifts round them.
#pragma once

#include "engine/core/engine.h"

void BuildMenuBackdrop(engine::Engine& engine);
// While held, the camera stops where it is (a screen over the view that moves
// by itself), then sways on from there.
void HoldMenuBackdrop(engine::Engine& engine, bool held);
