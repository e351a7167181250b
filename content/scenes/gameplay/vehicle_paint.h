// The body paint of the vehicle models. The colour that every builder of
// vehicle_models.h takes is the body's paint: the shell, roof and cab wear
// it, and the parts drawn in a shade of it (boards, cowling, fin) follow it.
// FactoryPaint is the colour a family leaves the factory in; the paints of
// the Store replace it (content/scenes/store_goods.h, RoadPaint and
// HelicopterPaint).
#pragma once

#include <string>

#include "content/scenes/gameplay/vehicle_models.h"
#include "engine/core/math.h"

namespace content {

engine::Vec4 FactoryPaint(RoadFamily family);
engine::Vec4 FactoryHelicopterPaint(bool cargo);

// The builders in the factory paint.
RoadVehicleModel BuildRoadVehicle(engine::Engine& e, engine::SceneObject* parent,
                                  const std::string& name, RoadFamily family);
engine::SceneObject& BuildVehicleDisplay(engine::Engine& e, engine::SceneObject* parent,
                                         const std::string& name, RoadFamily family);

}  // namespace content
