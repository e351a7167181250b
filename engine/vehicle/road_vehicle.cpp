/*
 * Simulates a wheeled vehicle on Bullet's raycast vehicle, with an automatic gearbox, brakes and
 * speed-dependent steering. The setters only store input and wheel data; each physics step
 * rebuilds the Bullet vehicle if something marked it dirty, then turns the stored input into
 * per-wheel steering, engine force and brake. The late frame reads suspension length and wheel
 * spin back from Bullet to pose the visuals. Wheel i in Bullet is entry i of wheels_, so the step
 * must rebuild after a wheel is added and before it drives.
 */
#include "engine/vehicle/road_vehicle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_raycaster.h"

namespace engine {

namespace {
constexpr float kRadPerRpm = 2.0f * 3.14159265f / 60.0f;
// It also leaves a dead band around zero, so slight drift does not turn the drive pedal into a
// brake.
constexpr float kStandstill = 0.5f;  // m/s: below this, reverse and forward swap
}  // namespace

// Everything tied to one built Bullet vehicle, made and dropped as a unit. The vehicle keeps a
// pointer to the raycaster, so it is declared last and destroyed first.
struct RoadVehicle::Native {
  Native(PhysicsWorld& w, RigidBody& b) : world(w), body(&b), raycaster(w, b) {}
  PhysicsWorld& world;
  Ref<RigidBody> body;
  VehicleRaycaster raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

RoadVehicle::RoadVehicle() = default;
RoadVehicle::~RoadVehicle() { Teardown(); }

// Mass, suspension and grip are copied into Bullet by Build, so a change to them takes effect at
// the next physics step. Drive reads the engine, brake and steering values afresh each step.
void RoadVehicle::ApplyTuning() { dirty_ = true; }

void RoadVehicle::AddWheel(const WheelSetup& wheel) {
  WheelSetup w = wheel;
  // Written as a negated comparison so that NaN is caught too. Drive later divides by the driven
  // wheels' average radius.
  if (!(w.radius > 0.0f) || !std::isfinite(w.radius)) {
    Log::Error("RoadVehicle: wheel radius must be greater than 0, got " + std::to_string(w.radius) +
               "; using 0.4");
    w.radius = 0.4f;
  }
  wheels_.push_back(w);
  dirty_ = true;
}

void RoadVehicle::SetCanBeControlled(bool on) {
  canBeControlled_ = on;
  // Clearing the stored input keeps an old throttle from coming back when control is returned.
  if (!on) {
    throttle_ = brake_ = steerTarget_ = 0.0f;
    handbrake_ = false;
  }
}

void RoadVehicle::SetWheelVisual(int i, SceneObject* visual) {
  if (i >= 0 && i < static_cast<int>(wheels_.size())) wheels_[i].visual = visual;
}

// NaN would pass straight through std::clamp, so it is tested first. An infinite value also
// becomes 0, not full input.
void RoadVehicle::SetThrottle(float t) { throttle_ = std::isfinite(t) ? std::clamp(t, -1.0f, 1.0f) : 0.0f; }
void RoadVehicle::SetBrake(float b) { brake_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }
void RoadVehicle::SetSteer(float s) { steerTarget_ = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; }

RigidBody* RoadVehicle::Body() const { return Object().Get<RigidBody>(); }

// Total speed, sideways and vertical motion included, and never negative; ForwardSpeed is the
// signed one.
float RoadVehicle::SpeedKmh() const {
  const RigidBody* rb = Body();
  return rb ? glm::length(rb->Velocity()) * 3.6f : 0.0f;
}

float RoadVehicle::ForwardSpeed() const {
  const RigidBody* rb = Body();
  return rb ? glm::dot(rb->Velocity(), GetTransform().Forward()) : 0.0f;
}

// Blends linearly from the low-speed to the high-speed angle. With angles of 35 and 10 and a fade
// of 100 km/h, 50 km/h gives 22.5 degrees.
float RoadVehicle::SteerLock() const {
  const float t = Clamp01(SpeedKmh() / std::max(1.0f, tuning.steerFadeKmh));
  return tuning.lowSpeedSteerAngle + (tuning.highSpeedSteerAngle - tuning.lowSpeedSteerAngle) * t;
}

float RoadVehicle::SteerAngle() const { return steer_ * SteerLock(); }

float RoadVehicle::Wheelbase() const {
  if (wheels_.empty()) return 0.0f;
  float lo = wheels_[0].position.z, hi = lo;
  for (const WheelSetup& w : wheels_) {
    lo = std::min(lo, w.position.z);
    hi = std::max(hi, w.position.z);
  }
  return hi - lo;
}

// Bounded by Bullet's own wheel count, because wheels_ may already hold a wheel that is not built
// yet.
bool RoadVehicle::WheelOnGround(int i) const {
  if (!native_ || i < 0 || i >= native_->vehicle->getNumWheels()) return false;
  return native_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

int RoadVehicle::WheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(wheels_.size()); ++i) n += WheelOnGround(i) ? 1 : 0;
  return n;
}

// Interpolates the curve, whose points must be in rising rpm order; outside it the end values
// hold. Points (1000, 0.6) and (2000, 1.0) give 0.8 at 1500 rpm.
float RoadVehicle::TorqueShare(float rpm) const {
  const auto& c = tuning.torqueCurve;
  if (c.empty()) return 1.0f;
  if (rpm <= c.front().x) return c.front().y;
  for (size_t i = 1; i < c.size(); ++i)
    if (rpm <= c[i].x) {
      const float t = (rpm - c[i - 1].x) / std::max(1e-3f, c[i].x - c[i - 1].x);
      return c[i - 1].y + (c[i].y - c[i - 1].y) * t;
    }
  return c.back().y;
}

void RoadVehicle::OnEnabled() {
  if (!Object().Get<RigidBody>()) Object().Add<RigidBody>();
  dirty_ = true;
}

void RoadVehicle::OnDisabled() { Teardown(); }
void RoadVehicle::OnDestroyed() { Teardown(); }

// May be called repeatedly, as disabling, destruction and the destructor all end here. The step
// action is removed before the vehicle is freed, since the world was given a raw pointer to it.
void RoadVehicle::Teardown() {
  if (!native_) return;
  if (native_->vehicle) native_->world.RemoveStepAction(native_->vehicle.get());
  native_.reset();
}

// Without a body or wheels this leaves native_ null, and OnPhysicsStep tries again on the next
// step.
void RoadVehicle::Build() {
  Teardown();
  dirty_ = false;
  RigidBody* rb = Body();
  if (!rb || wheels_.empty()) return;
  rb->SetMass(tuning.mass);
  PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
  world.Sync();  // the chassis must be in the world with its shape
  native_ = std::make_unique<Native>(world, *rb);
  auto& v = native_->vehicle;
  v = std::make_unique<btRaycastVehicle>(native_->tuning, rb->Native(), &native_->raycaster);
  v->setCoordinateSystem(0, 1, 2);  // X right, Y up, Z forward
  for (const WheelSetup& w : wheels_) {
    btWheelInfo& info = v->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                    tuning.suspensionRestLength, w.radius, native_->tuning,
                                    w.steered);
    info.m_suspensionStiffness = tuning.suspensionStiffness;
    info.m_wheelsDampingCompression = tuning.dampingCompression;
    info.m_wheelsDampingRelaxation = tuning.dampingRelaxation;
    info.m_maxSuspensionTravelCm = tuning.maxSuspensionTravel * 100.0f;
    info.m_frictionSlip = tuning.tyreGrip;
    info.m_rollInfluence = tuning.rollInfluence;
    // Bullet's default cap (6000 N) cannot hold up a bus.
    info.m_maxSuspensionForce = tuning.mass * 9.81f * 4.0f;
  }
  world.AddStepAction(v.get());
  // The wheels push every step; a sleeping chassis would gather their
  // impulses without moving and wake with a jolt.
  rb->Native()->forceActivationState(DISABLE_DEACTIVATION);
}

void RoadVehicle::OnPhysicsStep() {
  if (dirty_ || !native_ || !native_->body) Build();
  if (!native_) return;
  Drive(Time::delta);
}

void RoadVehicle::Drive(float step) {
  RigidBody& rb = *native_->body;
  btRaycastVehicle& v = *native_->vehicle;
  const int n = v.getNumWheels();
  const float fwd = ForwardSpeed();
  const float kmh = std::fabs(fwd) * 3.6f;

  // An uncontrolled vehicle stands parked.
  const float throttle = canBeControlled_ ? throttle_ : 0.0f;
  float brake = canBeControlled_ ? brake_ : 0.0f;
  const float steerTarget = canBeControlled_ ? steerTarget_ : 0.0f;
  const bool handbrake = canBeControlled_ ? handbrake_ : true;

  // The input moves at a limited rate: a steerRate of 2 and a step of 0.02 s allow a change of
  // 0.04 per step.
  steer_ = MoveTowards(steer_, steerTarget, tuning.steerRate * step);
  const float angle = glm::radians(SteerAngle());
  for (int i = 0; i < n; ++i) v.setSteeringValue(wheels_[i].steered ? angle : 0.0f, i);

  // Pedal logic of a driving game: the reverse pedal brakes first.
  float drive = 0.0f;
  if (throttle > 0.0f) {
    if (fwd < -kStandstill) brake = std::max(brake, throttle);
    else drive = throttle;
  } else if (throttle < 0.0f) {
    if (fwd > kStandstill) brake = std::max(brake, -throttle);
    else drive = throttle;
  }
  // With no drive the gear is kept, so a vehicle rolling backwards off the throttle stays in
  // reverse.
  if (drive < 0.0f) gear_ = -1;
  else if (drive > 0.0f && gear_ < 1) gear_ = 1;

  // These counts split the brake forces between wheels. Steered wheels count as front, all others
  // as rear.
  int driven = 0, front = 0, rear = 0, hand = 0;
  float radius = 0.0f;
  for (const WheelSetup& w : wheels_) {
    if (w.driven) {
      ++driven;
      radius += w.radius;
    }
    (w.steered ? front : rear) += 1;
    hand += w.handbrake ? 1 : 0;
  }
  radius = driven ? radius / driven : 0.4f;

  // Automatic gearbox.
  const int gears = static_cast<int>(tuning.gearRatios.size());
  auto ratioOf = [&](int g) {
    if (g < 0) return tuning.reverseRatio;
    return gears ? tuning.gearRatios[std::clamp(g, 1, gears) - 1] : 1.0f;
  };
  // Road speed to wheel rpm: 10 m/s on a 0.5 m radius is 20 rad/s, about 191 rpm.
  const float wheelRpm = std::fabs(fwd) / std::max(0.05f, radius) / kRadPerRpm;
  float rpm = wheelRpm * ratioOf(gear_) * tuning.finalDrive;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - step);
  // One shift at a time: the next waits for the timer, and the engine gives no force meanwhile.
  if (gear_ > 0 && shiftTimer_ <= 0.0f) {
    if (rpm > tuning.upshiftRpm && gear_ < gears) {
      ++gear_;
      shiftTimer_ = tuning.shiftTime;
    } else if (rpm < tuning.downshiftRpm && gear_ > 1) {
      --gear_;
      shiftTimer_ = tuning.shiftTime * 0.5f;
    }
    rpm = wheelRpm * ratioOf(gear_) * tuning.finalDrive;
  }
  // The idle floor gives the torque curve a usable rpm at standstill. The limiter below tests the
  // unclamped rpm, which can exceed maxRpm.
  rpm_ = std::clamp(rpm, tuning.idleRpm, tuning.maxRpm);

  float force = 0.0f;
  const bool overSpeed = gear_ > 0 ? kmh >= tuning.maxSpeedKmh : kmh >= tuning.maxReverseKmh;
  if (engineRunning_ && drive != 0.0f && shiftTimer_ <= 0.0f && !overSpeed && rpm < tuning.maxRpm &&
      driven > 0) {
    const float torque = tuning.maxTorque * TorqueShare(rpm_) * std::fabs(drive);
    // Torque at the wheel divided by its radius: 400 Nm through ratios 3 and 4 on 0.4 m gives
    // 12000 N.
    force = torque * ratioOf(gear_) * tuning.finalDrive / radius * (gear_ < 0 ? -1.0f : 1.0f);
  }

  const float mass = rb.Mass();
  // Coasting is a light brake shared by all wheels: 0.5 m/s2 on 1000 kg over four wheels is 125 N
  // each.
  const float coast = (force == 0.0f && brake == 0.0f) ? tuning.coastDecel * mass / std::max(1, n) : 0.0f;
  for (int i = 0; i < n; ++i) {
    const WheelSetup& w = wheels_[i];
    // With a brakeForce of 12000 and a front share of 0.6, two front wheels get 3600 N each and
    // two rear wheels 2400 N each.
    float b = brake * tuning.brakeForce *
              (w.steered ? tuning.frontBrakeShare / std::max(1, front)
                         : (1.0f - tuning.frontBrakeShare) / std::max(1, rear));
    if (handbrake && w.handbrake) b += tuning.handbrakeForce / std::max(1, hand);
    b += coast;
    // Any braking on a wheel cancels its engine force, so a held handbrake cuts drive only on the
    // wheels it acts on.
    const float e = (w.driven && b == 0.0f) ? force / driven : 0.0f;
    // Bullet reads the brake as the largest impulse per step.
    v.applyEngineForce(e, i);
    v.setBrake(e == 0.0f ? b * step : 0.0f, i);
  }

  // Roll damping, what dampers and anti-roll bars give a real chassis: a
  // kerb, a beach's edge or a rail scraped at speed sets it rolling, and on
  // its wheels it settles instead of rolling on over them. In the air the
  // body turns freely.
  if (tuning.rollDamping > 0.0f) {
    int onGround = 0;
    for (int i = 0; i < n; ++i) onGround += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    if (onGround >= 2) {
      const Vec3 along = GetTransform().Forward();
      const float rollRate = glm::dot(rb.AngularVelocity(), along);
      // Opposes the roll rate and scales with mass, so one setting suits light and heavy vehicles.
      rb.ApplyTorque(-along * (rollRate * tuning.rollDamping * mass));
    }
  }
  const Vec3 vel = rb.Velocity();
  if (tuning.airDrag > 0.0f && glm::length(vel) > 0.01f)
    rb.ApplyForce(-vel * glm::length(vel) * tuning.airDrag);
}

void RoadVehicle::OnLateFrame() {
  if (!native_) return;
  btRaycastVehicle& v = *native_->vehicle;
  const float steerDeg = SteerAngle();
  // Both counts are checked because a wheel may have been added since the last build.
  for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(wheels_.size()); ++i) {
    SceneObject* visual = wheels_[i].visual.Get();
    if (!visual) continue;
    const btWheelInfo& info = v.getWheelInfo(i);
    const Vec3 local = wheels_[i].position - axis::Up * static_cast<float>(info.m_raycastInfo.m_suspensionLength);
    // Unsteered, the turn about up is exactly the identity (AngleAxis of 0).
    const Quat steer = wheels_[i].steered ? AngleAxis(steerDeg, axis::Up) : Quat(1, 0, 0, 0);
    // The spin applies first, about the wheel's own axle, and the steering then turns the spinning
    // wheel.
    const Quat rot = steer * AngleAxis(glm::degrees(static_cast<float>(info.m_rotation)), axis::Right);
    Transform& t = visual->GetTransform();
    // A direct child takes the chassis-local pose as it is; a visual parented elsewhere needs it
    // converted to world space.
    if (visual->Parent() == &Object()) {
      t.SetLocalPosition(local);
      t.SetLocalRotation(rot);
    } else {
      t.SetPositionAndRotation(GetTransform().TransformPoint(local), GetTransform().Rotation() * rot);
    }
  }
}

}  // namespace engine
