/*
 * Eases a steering-wheel mesh towards a target built from speed, steering input and a random
 * offset, and applies the angle on top of the rest rotation stored on the first frame. oldAngle
 * carries the result from one frame to the next.
 */
#include "game/vehicles/steering_wheel_rotation.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/prefs.h"
#include "engine/vehicle/road_vehicle.h"

using engine::Random;

void SteeringWheelRotation::OnFirstFrame() {
  levelNumber = engine::Prefs::GetInt("SelectedLevel");
  rot = steerWheel->GetTransform().LocalRotation();
  engine::SceneObject* player = GetEngine().FindByTag("Player");
  engine::Log::Info("player tag is assigned to " + (player ? player->Name() : std::string()));
}

void SteeringWheelRotation::OnFrame() {
  if (!controlled) return;
  const float dt = engine::Time::delta;

  speed = glm::length(RB->Velocity()) * 3.6f;
  // Adding to the timer instead of overwriting it carries the overshoot into the next interval:
  // -0.01 plus 0.5 gives 0.49.
  if (angleChangeTimer < 0) {
    steerwheelOffset = Random::RangeF(-0.4f, 0.4f) * speed;
    angleChangeTimer += Random::RangeF(0.2f, 1.0f);
  }

  // speed is in km/h and the limit in m/s, hence the division: with the default fields, 81 km/h is
  // 22.5 m/s, half of 45, giving a range of 16.5.
  currentSteerAngle = std::lerp(lowSpeedSteerAngle, highSpeedSteerAngle,
                                engine::Clamp01((speed / 3.6f) / lowestSpeedAtSteer));
  if (levelNumber != kFixedWheelLevel) {
    if (auto* vehicle = RB->Object().Get<engine::RoadVehicle>())
      currentSteerAngle *= vehicle->SteerInput();
  }

  // timer is zeroed below, so it holds this frame's share alone: 1/60 s at factor 1 covers 1/60 of
  // the remaining way.
  timer += dt * steerWheelRotateFactor;
  newAngle = oldAngle + engine::Clamp01(timer) *
                            (currentSteerAngle * kWheelRatio + steerwheelOffset - oldAngle);
  steerWheelAngle = newAngle;
  steerWheel->GetTransform().SetLocalRotation(rot *
                                              engine::AngleAxis(steerWheelAngle, engine::axis::Up));
  oldAngle = steerWheelAngle;
  timer = 0.0f;

  angleChangeTimer -= dt;
}
