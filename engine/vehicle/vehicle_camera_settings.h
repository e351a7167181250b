// Per-vehicle settings of the follow camera: the selector copies them into
// the FollowCamera when it picks a vehicle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class VehicleCameraSettings : public Component {
 public:
  float distance = 8.0f;                  // m behind the vehicle in the chase view
  float height = 3.0f;                    // m above it
  Vec3 cockpitOffset{0.0f, 1.5f, 0.5f};   // driver's eye, in the vehicle's own axes
};

}  // namespace engine
