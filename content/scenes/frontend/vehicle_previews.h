// The Vehicles screen's previews: every vehicle of the game, the two
// helicopters included, on a turntable of its own on a stage far from the
// menu's backdrop, each filmed by a camera into a picture that the picker
// shows on the vehicle's tile. They take turns: one turns round once, the
// others wait at a three-quarter view; a paint chosen gives its vehicle the
// turn. The stages are built where frames are drawn (the pictures' places
// always, so headless layouts hold them too); the cameras draw only while
// the picker is open, and the menu's view behind holds still meanwhile.
#pragma once

#include "content/scenes/gameplay/vehicle_models.h"
#include "engine/core/engine.h"

namespace content {

// picker: the popup's panel (open or closed with it); tiles: its four road-vehicle tiles in
// family order (bus, trailer truck, cargo truck, jeep).
void BuildVehiclePreviews(engine::Engine& e, engine::SceneObject& picker, engine::SceneObject* const tiles[4]);
// The family's road vehicle on its stand, built again in the paint just chosen, and turning now.
void RepaintVehiclePreview(engine::Engine& e, RoadFamily family, engine::Vec4 paint);

}  // namespace content
