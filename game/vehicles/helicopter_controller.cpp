/*
 * Turns the held control flags into motion of one rigid body, in two stages that share hMove and
 * the engine power. OnFrame reads the flags and moves both values, while OnPhysicsStep turns them
 * into forces, torque and a written tilt. The collision callbacks keep IsOnGround, which decides
 * whether OnFrame lets a stick or yaw press last or drops it after one frame. Enabling and
 * disabling swap the body between its flying and parked settings.
 */
#include "game/vehicles/helicopter_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicles/flight_model.h"
#include "game/vehicles/helicopter_keys.h"
#include "game/vehicles/rotor_spinner.h"

using engine::RigidBodyConstraints;
using engine::Vec3;

// A power of 15 gives rotor speeds of 1200 and 600 and a pitch of 0.375. The pitch stops rising at
// a power of 48 and is 0 for negative power.
void HelicopterController::SetEngineForce(float v) {
  if (auto* rotor = MainRotorController.Get()) rotor->SetRotarSpeed(80.0f * v);
  if (auto* rotor = SubRotorController.Get()) rotor->SetRotarSpeed(40.0f * v);
  if (auto* sound = HelicopterSound.Get()) sound->SetPitch(std::clamp(v / 40.0f, 0.0f, 1.2f));
  _engineForce = v;
}

void HelicopterController::StartEngine() {
  isEngineStarted = true;
  if (auto* sound = HeliSound.Get()) sound->SetActive(true);
}

void HelicopterController::ShutdownEngine() {
  SetEngineForce(0.0f);
  // A Speed left at 1 would make the next OnFrame raise the power from 0 again.
  Speed = 0;
  if (auto* sound = HeliSound.Get()) sound->SetActive(false);
}

// The rotation freeze set by OnDisabled is not lifted here; the next OnFrame does that.
void HelicopterController::OnEnabled() {
  if (auto* body = HelicopterModel.Get()) {
    body->SetMass(kActiveMass);
    body->SetDrag(kActiveDrag);
    body->SetAngularDrag(kActiveAngularDrag);
  }
}

void HelicopterController::OnDisabled() {
  if (auto* body = HelicopterModel.Get()) {
    body->SetMass(kParkedMass);
    body->SetDrag(kParkedDrag);
    body->SetAngularDrag(kParkedAngularDrag);
    body->SetConstraints(RigidBodyConstraints::FreezeRotation);
  }
}

void HelicopterController::OnFirstFrame() {
  Speed = 0;
  isEngineStarted = false;
  isSpeedDownPressed = false;
  isLeftPressed = isRightPressed = isForwardPressed = isReversePressed = false;
  TurnLeftPressed = TurnRightPressed = false;
  // A test counts this exact text, so changing it or logging it twice breaks that test.
  engine::Log::Info("Rigid body is being called");
}

void HelicopterController::OnFrame() {
  // Keys fly it with or without a window: a run recorded in a window plays
  // back the same headless.
  ApplyHelicopterKeys(*this);
  ApplyHelicopterPad(*this);

  engine::RigidBody& body = *HelicopterModel;
  // Replaces whatever was set before, the parked freeze included.
  body.SetConstraints(RigidBodyConstraints::FreezeRotationZ);

  // The stick moves by one physics-step length per rendered frame.
  const float step = engine::Time::fixedStep;
  // Near 0 the step can overshoot: with a step of 0.02, a stick at 0.01 goes to -0.01 and back
  // again.
  float dy = flight::CentringStep(hMove.y, step);
  float dx = flight::CentringStep(hMove.x, step);

  const float power = flight::PowerAfterFrame(EngineForce(), Speed, kPowerDownPerFrame,
                                              kPowerUpPerFrame, kMaxPower);
  // With Speed at 0 the power comes back unchanged, so a value set from outside stays, even above
  // kMaxPower.
  if (power != EngineForce()) SetEngineForce(power);

  // Later buttons override earlier ones. On the ground a press acts for one
  // frame only, so the helicopter cannot be dragged along the ground.
  auto press = [&](bool& held, float& delta, float value) {
    if (!held) return;
    // Replaces the centring step instead of adding to it, so a held button moves the stick by a
    // full step.
    delta = value;
    if (IsOnGround) held = false;
  };
  press(isForwardPressed, dy, step);
  press(isReversePressed, dy, -step);
  press(isLeftPressed, dx, -step);
  press(isRightPressed, dx, step);

  // Added once per frame, so the turn rate grows with the frame rate.
  const float mass = body.Mass();
  // The absolute value makes back stick weaken the yaw buttons as much as forward stick: at the
  // default 1.3 the torque per unit of mass is 1.3 with the stick centred and 0.3 at either end.
  const float forward = std::fabs(hMove.y);
  if (TurnLeftPressed) {
    body.ApplyRelativeTorque(Vec3(0, mass * (forward - turnForcePercent), 0));
    if (IsOnGround) TurnLeftPressed = false;
  }
  if (TurnRightPressed) {
    body.ApplyRelativeTorque(Vec3(0, mass * (turnForcePercent - forward), 0));
    if (IsOnGround) TurnRightPressed = false;
  }

  hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
  hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::OnPhysicsStep() {
  engine::RigidBody& body = *HelicopterModel;
  const float step = engine::Time::delta;  // the fixed step inside a physics step
  const float mass = body.Mass();

  // At a power of 15 and Y = 50 the lift is 15 x 0.5 = 7.5 per unit of mass. It acts along the
  // body's own up axis.
  const float lift = flight::LiftFactor(body.Position().y, EffectiveHeight);
  body.ApplyRelativeForce(Vec3(0, mass * lift * EngineForce(), 0));

  const float turn = flight::StickTurn(hMove, turnTiltForcePercent);
  // With a 0.02 s step and TurnForce 3, each step closes 6% of the gap: from 0 towards 3 the first
  // step gives 0.18.
  hTurn = flight::Lerp(hTurn, turn * TurnForce, engine::Clamp01(step * TurnForce));
  body.ApplyRelativeTorque(Vec3(0, hTurn * mass, 0));
  // Back stick only tilts the helicopter backwards; it never pushes.
  body.ApplyRelativeForce(Vec3(0, 0, std::max(0.0f, ForwardForce * hMove.y * mass)));

  // The tilt is written, not pushed: the lift along the tilted up axis then
  // turns into horizontal thrust.
  hTilt.x = flight::Lerp(hTilt.x, hMove.x * TurnTiltForce, engine::Clamp01(step));
  // A 0.02 s step closes 2% of the gap, so full forward stick pitches 0.4 degrees in the first
  // step, then 0.792, nearing 20.
  hTilt.y = flight::Lerp(hTilt.y, hMove.y * ForwardTiltForce, engine::Clamp01(step));
  engine::Transform& t = body.GetTransform();
  // The current yaw is written back as read, so the heading built up by the torques survives.
  t.SetLocalEulerAngles(Vec3(hTilt.y, t.LocalEulerAngles().y, -hTilt.x));
}

bool HelicopterController::IsGroundNormal(const Vec3& normal) {
  // The limit is about 0.707 for 45 degrees and assumes a unit normal: a 40 degree slope (0.766)
  // passes, a 50 degree one (0.643) does not.
  static const float minUp = std::cos(glm::radians(kGroundSlopeDegrees));
  return normal.y >= minUp;
}

void HelicopterController::OnCollisionStarted(engine::Contact& c) {
  if (!IsGroundNormal(c.normal)) return;
  // Each collider is kept once, because OnCollisionEnded erases a single entry and a duplicate
  // would leave the helicopter grounded.
  if (std::find(ground_.begin(), ground_.end(), c.collider) == ground_.end()) ground_.push_back(c.collider);
  IsOnGround = true;
}

void HelicopterController::OnCollisionEnded(engine::Contact& c) {
  auto it = std::find(ground_.begin(), ground_.end(), c.collider);
  if (it == ground_.end()) return;  // a wall let go of: it never was the ground
  ground_.erase(it);
  // Leaving one of two slabs keeps it grounded until the other is left too.
  IsOnGround = !ground_.empty();
}

const engine::Operations* HelicopterController::GetOperations() const {
  using H = HelicopterController;
  // Handlers are called by these strings, so renaming one breaks its callers at run time, not at
  // compile time. The table is static, so the returned pointer stays valid.
  static const engine::OpTable<H> ops{
      {"SpeedUpBtnPressedPointerDown", &H::SpeedUpBtnPressedPointerDown},
      {"SpeedUpBtnPressedPointerUp", &H::SpeedUpBtnPressedPointerUp},
      {"SpeedABCBtnPressedPointerDown", &H::SpeedABCBtnPressedPointerDown},
      {"SpeedABCBtnPressedPointerUp", &H::SpeedABCBtnPressedPointerUp},
      {"SpeedDownBtnPressedPointerDown", &H::SpeedDownBtnPressedPointerDown},
      {"SpeedDownBtnPressedPointerUp", &H::SpeedDownBtnPressedPointerUp},
      {"ForwardPressedPointerDown", &H::ForwardPressedPointerDown},
      {"ForwardPressedPointerUp", &H::ForwardPressedPointerUp},
      {"ReversePressedPointerDown", &H::ReversePressedPointerDown},
      {"ReversePressedPointerUp", &H::ReversePressedPointerUp},
      {"LeftPressedPointerDown", &H::LeftPressedPointerDown},
      {"LeftPressedPointerUp", &H::LeftPressedPointerUp},
      {"RightPressedPointerDown", &H::RightPressedPointerDown},
      {"RightPressedPointerUp", &H::RightPressedPointerUp},
      {"TurnLeftPressedPointerDown", &H::TurnLeftPressedPointerDown},
      {"TurnLeftPressedPointerUp", &H::TurnLeftPressedPointerUp},
      {"TurnRightPressedPointerDown", &H::TurnRightPressedPointerDown},
      {"TurnRightPressedPointerUp", &H::TurnRightPressedPointerUp},
      {"StartEngine", &H::StartEngine},
      {"ShutdownEngine", &H::ShutdownEngine},
  };
  return &ops;
}
