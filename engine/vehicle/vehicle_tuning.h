// The numbers that make a road vehicle feel heavy or light. Presets for the
// vehicle families; scenes may start from one and change what they need.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct VehicleTuning {
  float mass = 1500.0f;  // kg, written to the chassis body

  // Engine: torque = maxTorque x curve(rpm), through the gear and final drive.
  float maxTorque = 350.0f;                                   // N m
  std::vector<Vec2> torqueCurve{{800, 0.6f}, {3000, 1.0f}, {5500, 0.85f}, {6500, 0.6f}};  // rpm, share
  float idleRpm = 800.0f;
  float maxRpm = 6500.0f;
  float upshiftRpm = 5200.0f;
  float downshiftRpm = 2400.0f;
  float shiftTime = 0.2f;  // s without drive while the gearbox changes
  std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.1f, 0.9f};
  float reverseRatio = 3.4f;
  float finalDrive = 3.9f;
  float maxSpeedKmh = 140.0f;
  float maxReverseKmh = 25.0f;

  // Brakes: total forces over all wheels.
  float brakeForce = 16000.0f;      // N
  float handbrakeForce = 9000.0f;   // N, on the handbrake wheels
  float frontBrakeShare = 0.6f;
  float coastDecel = 0.35f;  // m/s2 of rolling resistance and engine braking
  float airDrag = 0.4f;      // N per (m/s)^2

  // Steering: the lock shrinks with speed.
  float lowSpeedSteerAngle = 35.0f;   // degrees at standstill
  float highSpeedSteerAngle = 10.0f;  // degrees at and above steerFadeKmh
  float steerFadeKmh = 110.0f;
  float steerRate = 3.0f;  // steering input change per second

  // Suspension and tyres (per wheel).
  float suspensionRestLength = 0.35f;  // m
  float suspensionStiffness = 35.0f;   // per unit of chassis mass
  float dampingCompression = 4.4f;
  float dampingRelaxation = 3.0f;
  float maxSuspensionTravel = 0.3f;  // m
  float tyreGrip = 1.3f;             // friction coefficient
  float rollInfluence = 0.1f;        // 1 = real roll torque, 0 = none
  // N m against each rad/s of roll rate, per kg of chassis, while two or
  // more wheels touch the ground (0: none). Stable while well under
  // 2 x roll inertia / (mass x physics step), about 50 for a jeep.
  float rollDamping = 0.0f;

  static VehicleTuning Bus();
  static VehicleTuning Truck();
  static VehicleTuning Jeep();
};

}  // namespace engine
