#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/operations.h"
#include "engine/core/time.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/road_vehicle.h"

namespace engine {

namespace {
float ScreenAngle(Vec2 p, Vec2 centre) {
  // Screen y grows downwards, so this angle grows clockwise.
  return glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x));
}
}  // namespace

void DrivingControls::WheelGrab(Vec2 pointer, Vec2 wheelCentre) {
  wheelHeld_ = true;
  wheelCentre_ = wheelCentre;
  lastPointer_ = pointer;
}

void DrivingControls::WheelDrag(Vec2 pointer) {
  if (!wheelHeld_) return;
  // Too near the hub the angle jumps about; wait for the pointer to move out.
  if (glm::length(pointer - wheelCentre_) < 4.0f) return;
  if (glm::length(lastPointer_ - wheelCentre_) >= 4.0f) {
    const float d = DeltaAngle(ScreenAngle(lastPointer_, wheelCentre_), ScreenAngle(pointer, wheelCentre_));
    wheelAngle_ = std::clamp(wheelAngle_ + d, -maxWheelAngle, maxWheelAngle);
  }
  lastPointer_ = pointer;
}

void DrivingControls::WheelRelease() { wheelHeld_ = false; }

FollowCamera* DrivingControls::ViewCamera() {
  FollowCamera* cam = camera.Get();
  return cam ? cam : GetEngine().FindFirst<FollowCamera>();
}

void DrivingControls::NextView() {
  if (FollowCamera* cam = ViewCamera()) cam->NextView();
}

const Operations* DrivingControls::GetOperations() const {
  static const OpTable<DrivingControls> ops{
      {"NextView", &DrivingControls::NextView},
      {"PressAccelerator", &DrivingControls::PressAccelerator},
      {"PressBrake", &DrivingControls::PressBrake},
      {"PressLeft", &DrivingControls::PressLeft},
      {"PressRight", &DrivingControls::PressRight},
      {"PressHandbrake", &DrivingControls::PressHandbrake},
  };
  return &ops;
}

void DrivingControls::OnDisabled() {
  accelerator_ = brakePedal_ = left_ = right_ = handbrake_ = false;
  wheelHeld_ = false;
  wheelAngle_ = buttonSteer_ = 0.0f;
  throttle_ = brake_ = steer_ = 0.0f;
  handbrakeOut_ = false;
  if (wasIdle_) return;
  wasIdle_ = true;
  for (RoadVehicle* v : GetEngine().FindAll<RoadVehicle>()) {
    if (!v->CanBeControlled() || !v->Enabled()) continue;
    v->SetThrottle(0.0f);
    v->SetSteer(0.0f);
    v->SetBrake(0.0f);
    v->SetHandbrake(false);
  }
}

void DrivingControls::OnFrame() {
  // UI controls answer in real time, also while the world is slowed.
  const float dt = Time::realDelta;

  float kbThrottle = 0.0f, kbSteer = 0.0f, kbBrake = 0.0f;
  if (keyboard) {
    if (Input::KeyHeld(Key::Up) || Input::KeyHeld(Key::W)) kbThrottle += 1.0f;
    if (Input::KeyHeld(Key::Down) || Input::KeyHeld(Key::S)) kbThrottle -= 1.0f;
    if (Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::A)) kbSteer -= 1.0f;
    if (Input::KeyHeld(Key::Right) || Input::KeyHeld(Key::D)) kbSteer += 1.0f;
    if (Input::KeyHeld(Key::Space)) kbBrake = 1.0f;
  }

  if (!wheelHeld_)
    wheelAngle_ = MoveTowards(wheelAngle_, 0.0f, wheelReturnSpeed * dt);
  const float buttons = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  // Letting go centres at twice the rate, as a real wheel springs back.
  buttonSteer_ = MoveTowards(buttonSteer_, buttons,
                             buttonSteerRate * steerSensitivity * (buttons == 0.0f ? 2.0f : 1.0f) * dt);
  const float screenSteer =
      steerWithWheel_ ? (maxWheelAngle > 0 ? wheelAngle_ / maxWheelAngle * steerSensitivity : 0.0f) : buttonSteer_;
  const float screenThrottle = (accelerator_ ? 1.0f : 0.0f) - (brakePedal_ ? 1.0f : 0.0f);

  // A game controller: the left stick steers, the right trigger drives and
  // the left one brakes (and reverses from a standstill, like the pedal).
  const float padSteer = Input::Axis("pad:leftx");
  const float padThrottle = Input::Axis("pad:righttrigger") - Input::Axis("pad:lefttrigger");

  throttle_ = std::clamp(kbThrottle + screenThrottle + padThrottle, -1.0f, 1.0f);
  steer_ = kbSteer != 0.0f ? kbSteer : padSteer != 0.0f ? padSteer : std::clamp(screenSteer, -1.0f, 1.0f);
  brake_ = kbBrake;
  handbrakeOut_ = handbrake_;

  const bool idle = throttle_ == 0.0f && steer_ == 0.0f && brake_ == 0.0f && !handbrakeOut_;
  if (idle && wasIdle_) return;  // leave the vehicles to whoever else drives them
  wasIdle_ = idle;
  for (RoadVehicle* v : GetEngine().FindAll<RoadVehicle>()) {
    if (!v->CanBeControlled() || !v->Enabled()) continue;
    v->SetThrottle(throttle_);
    v->SetSteer(steer_);
    v->SetBrake(brake_);
    v->SetHandbrake(handbrakeOut_);
  }
}

}  // namespace engine
