// RoadVehicle: a car, bus or truck on wheels with suspension, driven by an
// engine with a torque curve and an automatic gearbox.
//
//   auto& bus = CreateObject("Bus");          // will carry the tag "Player"
//   bus.Add<BoxCollider>().SetSize({2.5f, 2.6f, 11}).SetCenter({0, 1.3f, 0});
//   auto& v = bus.Add<RoadVehicle>();
//   v.tuning = VehicleTuning::Bus();
//   v.AddWheel({.position = {-1.1f, 0.3f, 3.8f}, .radius = 0.5f, .steered = true});
//   ...
//   v.SetCanBeControlled(true);
//   v.SetEngineRunning(true);
//   v.SetThrottle(1);                          // or DrivingControls, or a driver
//
// The vehicle needs a RigidBody on its object (one is added when missing);
// its colliders sit on that object, and its origin is the centre of mass, so
// keep the origin low for a stable vehicle. Only a controllable vehicle
// reads its driving input; an uncontrollable one holds its brakes. Throttle
// below 0 brakes while rolling forward and reverses from a standstill.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/vehicle/vehicle_tuning.h"

class btRaycastVehicle;

namespace engine {

class RigidBody;
class SceneObject;

struct WheelSetup {
  Vec3 position{0.0f};  // top of the suspension, in the vehicle's own axes
  float radius = 0.4f;
  bool steered = false;
  bool driven = false;
  bool handbrake = false;
  Ref<SceneObject> visual = {};  // optional mesh object, posed every frame (a child of the vehicle)
};

class RoadVehicle : public Component {
 public:
  RoadVehicle();
  ~RoadVehicle() override;

  VehicleTuning tuning;  // read when the vehicle wakes; call ApplyTuning after changes
  void ApplyTuning();

  void AddWheel(const WheelSetup& wheel);
  const std::vector<WheelSetup>& Wheels() const { return wheels_; }
  void SetWheelVisual(int i, SceneObject* visual);

  bool CanBeControlled() const { return canBeControlled_; }
  // Releasing control also drops the driving input, so a vehicle never
  // drives off on what it was told before it was released.
  void SetCanBeControlled(bool on);
  bool EngineRunning() const { return engineRunning_; }
  void SetEngineRunning(bool on) { engineRunning_ = on; }

  // --- driving input: on-screen controls, keyboard and drivers all use these ---
  void SetThrottle(float t);  // -1..1
  void SetBrake(float b);     // 0..1
  void SetSteer(float s);     // -1 (left) .. 1 (right)
  void SetHandbrake(bool on) { handbrake_ = on; }
  float ThrottleInput() const { return throttle_; }
  float BrakeInput() const { return brake_; }
  bool HandbrakeInput() const { return handbrake_; }

  // --- state ---
  float SteerInput() const { return steer_; }  // current steering input, -1..1
  float SteerAngle() const;                    // degrees of the steered wheels
  float SteerLock() const;                     // degrees at full input, at this speed
  float Wheelbase() const;                     // m between the front and rear wheels
  float SpeedKmh() const;                      // speed over ground, km/h
  float ForwardSpeed() const;                  // m/s along the vehicle's forward axis
  int Gear() const { return gear_; }           // -1 reverse, 1.. forward gears
  float EngineRpm() const { return rpm_; }
  int WheelsOnGround() const;
  bool WheelOnGround(int i) const;
  RigidBody* Body() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  struct Native;
  void Build();
  void Teardown();
  void Drive(float step);
  float TorqueShare(float rpm) const;

  std::vector<WheelSetup> wheels_;
  std::unique_ptr<Native> native_;
  bool canBeControlled_ = false;
  bool engineRunning_ = false;
  float throttle_ = 0.0f, brake_ = 0.0f, steerTarget_ = 0.0f;
  bool handbrake_ = false;
  float steer_ = 0.0f;
  int gear_ = 1;
  float rpm_ = 0.0f;
  float shiftTimer_ = 0.0f;
  bool dirty_ = true;
};

}  // namespace engine
