// SteeringWheelRotation: turns a cockpit steering-wheel mesh with the road
// vehicle's steering input, plus a random shake that grows with speed.
//
// The wheel's range shrinks from lowSpeedSteerAngle at standstill to
// highSpeedSteerAngle at lowestSpeedAtSteer (m/s) and is shown ten times
// larger on the mesh; each frame the mesh moves towards that target by the
// fraction frame duration x steerWheelRotateFactor.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class RigidBody;
}

class SteeringWheelRotation : public engine::Component {
 public:
  // The level whose wheel stays put whatever the steering input.
  static constexpr int kFixedWheelLevel = 6;
  static constexpr float kWheelRatio = 10.0f;

  float angleChangeTimer = 0.0f;  // seconds until the next shake offset
  float steerwheelOffset = 0.0f;  // degrees
  float lowestSpeedAtSteer = 45.0f;
  float currentSteerAngle = 0.0f;
  float steerWheelRotateFactor = 1.0f;
  float lowSpeedSteerAngle = 32.0f;
  float highSpeedSteerAngle = 1.0f;
  float speed = 0.0f;  // km/h
  float timer = 0.0f;
  float oldAngle = 0.0f;
  float newAngle = 0.0f;
  float steerWheelAngle = 0.0f;
  engine::Ref<engine::SceneObject> steerWheel;
  engine::Quat rot{1, 0, 0, 0};
  bool controlled = true;
  // Also carries the vehicle's RoadVehicle.
  engine::Ref<engine::RigidBody> RB;
  int levelNumber = 0;

  void OnFirstFrame() override;
  void OnFrame() override;
};
