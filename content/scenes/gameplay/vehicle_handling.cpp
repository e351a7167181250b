#include "content/scenes/gameplay/vehicle_handling.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/vehicles/helicopter_controller.h"

namespace content {

namespace {
constexpr float kGravity = 9.81f;
}

HelicopterHandling CargoHelicopterHandling() { return {}; }

HelicopterHandling PassengerHelicopterHandling() { return {}; }

float FullForwardHoldHeight(const HelicopterHandling& h) {
  const float tilt = glm::radians(h.forwardTiltDegrees);
  const float lift = (kGravity + h.forwardForce * std::sin(tilt)) /
                     (HelicopterController::kMaxPower * std::cos(tilt));
  return h.effectiveHeight * (1.0f - lift);
}

void ApplyHelicopterHandling(engine::SceneObject& helicopter, const HelicopterHandling& h) {
  if (auto* heli = helicopter.Get<HelicopterController>()) {
    heli->EffectiveHeight = h.effectiveHeight;
    heli->ForwardForce = h.forwardForce;
    heli->ForwardTiltForce = h.forwardTiltDegrees;
    heli->TurnTiltForce = h.turnTiltDegrees;
    heli->turnForcePercent = h.turnForcePercent;
    heli->TurnForce = h.turnForce;
  }
  for (auto* c : helicopter.GetAll<engine::Collider>()) c->SetFriction(h.friction);
}

}  // namespace content
