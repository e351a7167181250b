// NotDrivable: the colliders on its object carry no wheels. The wheels'
// ground rays pass through them as they do through zones, so a vehicle
// rolling onto one sinks until its body meets it: water, whose solid
// collider must stop the chassis but never give the tyres a road.
#pragma once

#include "engine/core/component.h"

namespace engine {

class NotDrivable : public Component {};

}  // namespace engine
