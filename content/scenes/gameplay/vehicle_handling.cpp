/*
 * Copies the scene's handling values into the components of vehicles that are already built, so
 * each Apply function has to run after the matching Build function. Helicopters get flight values
 * and hull friction. Road vehicles get changes to their tuning and an OverturnRecovery, which
 * calls back into the city's road list to choose a heading and fades through the image from
 * BuildSetBackFade.
 */
#include "content/scenes/gameplay/vehicle_handling.h"

#include <algorithm>
#include <cmath>

#include "content/levels/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/overturn_recovery.h"

namespace content {

namespace {
constexpr float kGravity = 9.81f;
}

HelicopterHandling CargoHelicopterHandling() { return {}; }

HelicopterHandling PassengerHelicopterHandling() { return {}; }

// Solves the vertical balance for the height: lift is the share of full power that is needed
// there. With the default values it is about 0.756, which gives 180 x 0.244 = 44 m. A share above
// 1 turns the result negative, meaning no height holds it.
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

RoadHandling RoadHandlingOf(RoadFamily family) {
  RoadHandling h;
  switch (family) {
    case RoadFamily::Bus:
    case RoadFamily::TrailerTruck:
    case RoadFamily::CargoTruck:
      h.highSpeedSteerDegrees = 5.0f;
      h.steerFadeKmh = 70.0f;
      break;
    // The jeep keeps the default lock of 4 degrees from 80 km/h and changes only its damping.
    case RoadFamily::Jeep: h.rollDamping = 20.0f; break;
  }
  return h;
}

namespace {

// The axis of the road nearest to p, signed to lie closest to forward.
engine::Vec3 AlongNearestRoad(const City& city, engine::Vec3 p, engine::Vec3 forward) {
  const engine::Vec2 q{p.x, p.z};
  float best = 1e9f;
  // Without a usable road this is what comes back: forward flattened to the ground, not
  // normalised.
  engine::Vec2 axis{forward.x, forward.z};
  for (const RoadSegment& r : city.roads) {
    const engine::Vec2 d = r.to - r.from;
    const float len2 = glm::dot(d, d);
    // A segment without length would divide by zero below.
    if (len2 < 1e-6f) continue;
    // The clamp measures to the segment, not to its endless line: from (12, 3) to a road (0,
    // 0)-(10, 0), t is 1.2, held to 1, and the distance is 3.6.
    const float t = std::clamp(glm::dot(q - r.from, d) / len2, 0.0f, 1.0f);
    const float dist = glm::length(q - (r.from + d * t));
    if (dist < best) {
      best = dist;
      axis = glm::normalize(d);
    }
  }
  if (axis.x * forward.x + axis.y * forward.z < 0) axis = -axis;
  return {axis.x, 0.0f, axis.y};
}

}  // namespace

void ApplyRoadHandling(const RoadVehicleModel& vehicle, RoadFamily family, const City& city,
                       engine::UiImage* fade) {
  const RoadHandling h = RoadHandlingOf(family);
  if (auto* car = vehicle.root->Get<engine::RoadVehicle>()) {
    car->tuning.rollInfluence = h.rollInfluence;
    car->tuning.highSpeedSteerAngle = h.highSpeedSteerDegrees;
    car->tuning.steerFadeKmh = h.steerFadeKmh;
    car->tuning.rollDamping = h.rollDamping;
    car->ApplyTuning();
  }
  // Each call adds another recovery, so call this once per vehicle.
  auto& recovery = vehicle.root->Add<OverturnRecovery>();
  recovery.tuning.restHeight = RoadVehicleRestHeight(family);
  recovery.fade = fade;
  const City* c = &city;  // the shipped city outlives every scene
  recovery.alongRoad = [c](engine::Vec3 p, engine::Vec3 f) { return AlongNearestRoad(*c, p, f); };
}

engine::UiImage& BuildSetBackFade(engine::Engine& e, engine::SceneObject& canvas) {
  auto& o = e.CreateObject("SetBackFade", &canvas);
  o.Add<engine::UiRect>().SetStretch();
  auto& img = o.Add<engine::UiImage>();
  img.color = engine::Color(0, 0, 0, 0);
  img.raycastTarget = false;  // the controls stay in the player's hands
  o.SetActive(false);
  return img;
}

}  // namespace content
