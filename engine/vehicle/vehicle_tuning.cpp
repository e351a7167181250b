/*
 * Builds ready-made sets of vehicle figures, returned by value so a caller can adjust its own
 * copy. Fields a preset leaves out keep the defaults of VehicleTuning, except that the truck
 * starts from the bus and so follows changes made there.
 */
#include "engine/vehicle/vehicle_tuning.h"

namespace engine {

// A city bus: slow to gather speed, long to stop, soft and low-geared.
VehicleTuning VehicleTuning::Bus() {
  VehicleTuning t;
  t.mass = 11000.0f;
  t.maxTorque = 1300.0f;
  // Pairs of rpm and share of maxTorque, in rising rpm order as TorqueShare needs.
  t.torqueCurve = {{600, 0.7f}, {1200, 1.0f}, {1900, 0.9f}, {2500, 0.6f}};
  t.idleRpm = 600.0f;
  t.maxRpm = 2500.0f;
  t.upshiftRpm = 2100.0f;
  t.downshiftRpm = 1000.0f;
  t.shiftTime = 0.45f;
  // The widest step is 3.2 to 2.0: shifting up at 2100 rpm leaves about 1312, above the 1000 rpm
  // downshift point, so the gearbox does not hunt.
  t.gearRatios = {3.2f, 2.0f, 1.35f, 1.0f, 0.8f};
  t.reverseRatio = 3.0f;
  t.finalDrive = 4.1f;
  t.maxSpeedKmh = 85.0f;
  t.maxReverseKmh = 15.0f;
  t.brakeForce = 55000.0f;  // about 0.5 g
  t.handbrakeForce = 40000.0f;
  t.coastDecel = 0.45f;
  t.airDrag = 4.0f;
  t.lowSpeedSteerAngle = 38.0f;
  t.highSpeedSteerAngle = 8.0f;
  t.steerFadeKmh = 80.0f;
  t.steerRate = 1.8f;
  t.suspensionRestLength = 0.4f;
  t.suspensionStiffness = 28.0f;
  t.dampingCompression = 4.0f;
  t.dampingRelaxation = 3.2f;
  t.maxSuspensionTravel = 0.3f;
  t.tyreGrip = 1.1f;
  t.rollInfluence = 0.3f;
  return t;
}

VehicleTuning VehicleTuning::Truck() {
  // Gearbox, torque curve and suspension come from the bus.
  VehicleTuning t = Bus();
  t.mass = 8000.0f;
  t.maxTorque = 1100.0f;
  t.maxSpeedKmh = 95.0f;
  t.brakeForce = 42000.0f;
  t.handbrakeForce = 30000.0f;
  t.steerRate = 2.0f;
  t.lowSpeedSteerAngle = 36.0f;
  t.rollInfluence = 0.3f;
  return t;
}

// A light off-roader: quick, short to stop, nervous steering.
VehicleTuning VehicleTuning::Jeep() {
  VehicleTuning t;
  t.mass = 1600.0f;
  t.maxTorque = 380.0f;
  t.maxSpeedKmh = 140.0f;
  t.brakeForce = 15000.0f;  // about 0.95 g
  t.handbrakeForce = 8000.0f;
  t.coastDecel = 0.35f;
  t.airDrag = 0.45f;
  t.lowSpeedSteerAngle = 34.0f;
  t.highSpeedSteerAngle = 9.0f;
  t.steerFadeKmh = 120.0f;
  t.steerRate = 3.5f;
  t.suspensionRestLength = 0.35f;
  t.suspensionStiffness = 40.0f;
  t.tyreGrip = 1.3f;
  t.rollInfluence = 0.35f;
  return t;
}

}  // namespace engine
