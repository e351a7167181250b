/*
 * Supplies a fixed body colour for each road family and for the two helicopter kinds, and wraps
 * the road-vehicle builders so that callers can leave the colour out.
 */
#include "content/scenes/gameplay/vehicle_paint.h"

namespace content {

engine::Vec4 FactoryPaint(RoadFamily family) {
  switch (family) {
    case RoadFamily::Bus:
      return {0.95f, 0.75f, 0.1f, 1};
    case RoadFamily::TrailerTruck:
      return {0.75f, 0.15f, 0.15f, 1};
    case RoadFamily::CargoTruck:
      return {0.2f, 0.45f, 0.8f, 1};
    case RoadFamily::Jeep:
      return {0.35f, 0.45f, 0.25f, 1};
  }
  // Reached only by a value outside the four families, which comes out white.
  return {1, 1, 1, 1};
}

engine::Vec4 FactoryHelicopterPaint(bool cargo) {
  return cargo ? engine::Vec4{0.85f, 0.55f, 0.1f, 1} : engine::Vec4{0.9f, 0.9f, 0.95f, 1};
}

RoadVehicleModel BuildRoadVehicle(engine::Engine& e, engine::SceneObject* parent,
                                  const std::string& name, RoadFamily family) {
  // The fifth argument selects the overload declared in vehicle_models.h, so this call does not
  // recurse.
  return BuildRoadVehicle(e, parent, name, family, FactoryPaint(family));
}

engine::SceneObject& BuildVehicleDisplay(engine::Engine& e, engine::SceneObject* parent,
                                         const std::string& name, RoadFamily family) {
  return BuildVehicleDisplay(e, parent, name, family, FactoryPaint(family));
}

}  // namespace content
