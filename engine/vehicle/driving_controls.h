// DrivingControls: turns the keyboard and the on-screen controls into the
// driving input of the controllable vehicles.
//
// Keyboard: arrows or WASD drive and steer, space brakes. Game controller
// (the Input axes "pad:..."): left stick steers, right trigger drives, left
// trigger brakes. On screen: an
// accelerator and a brake pedal (the brake reverses from a standstill),
// and either a steering wheel to drag round or left/right buttons, chosen
// by the global setting SteerWithWheel(). The UI calls the Press*/Wheel*
// members from its pointer events; drawing them is the UI's business.
//
// Input is written only while some control is in use or just changed, so
// a driver program that sets a vehicle's input directly is left alone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class FollowCamera;

class DrivingControls : public Component {
 public:
  // The global "steer with the on-screen steering wheel" setting.
  static bool SteerWithWheel() { return steerWithWheel_; }
  static void SetSteerWithWheel(bool on) { steerWithWheel_ = on; }

  Ref<FollowCamera> camera;  // NextView's camera; the scene's first when empty
  bool keyboard = true;
  float maxWheelAngle = 270.0f;     // degrees of the on-screen wheel at full lock
  float wheelReturnSpeed = 600.0f;  // degrees per second once let go
  float buttonSteerRate = 4.0f;     // steering change per second while a button is held
  // The player's steering setting: scales how fast the buttons turn the
  // wheels and how far a drag of the on-screen wheel turns them.
  float steerSensitivity = 1.0f;

  // --- on-screen controls, from pointer down (true) and up (false) ---
  void PressAccelerator(bool down) { accelerator_ = down; }
  void PressBrake(bool down) { brakePedal_ = down; }
  void PressLeft(bool down) { left_ = down; }
  void PressRight(bool down) { right_ = down; }
  void PressHandbrake(bool down) { handbrake_ = down; }
  // The steering wheel: grab at a screen point, drag round its centre.
  void WheelGrab(Vec2 pointer, Vec2 wheelCentre);
  void WheelDrag(Vec2 pointer);
  void WheelRelease();
  float WheelAngle() const { return wheelAngle_; }  // degrees, + is clockwise (right)
  bool WheelHeld() const { return wheelHeld_; }

  // Asks the follow camera for its next view.
  void NextView();
  // The camera NextView steps (the wired one, else the scene's first), or null.
  FollowCamera* ViewCamera();

  // The combined input of this frame.
  float Throttle() const { return throttle_; }
  float Brake() const { return brake_; }
  float Steer() const { return steer_; }
  bool Handbrake() const { return handbrakeOut_; }

  const Operations* GetOperations() const override;
  void OnFrame() override;
  // Hidden with its controls (a cut-scene, a dialog): the buttons that were
  // held never see their finger lift, so every control is let go here and
  // the vehicles it drove are left with no input.
  void OnDisabled() override;

 private:
  static inline bool steerWithWheel_ = true;
  bool accelerator_ = false, brakePedal_ = false, left_ = false, right_ = false,
       handbrake_ = false;
  bool wheelHeld_ = false;
  Vec2 wheelCentre_{0.0f}, lastPointer_{0.0f};
  float wheelAngle_ = 0.0f;
  float buttonSteer_ = 0.0f;
  float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
  bool handbrakeOut_ = false;
  bool wasIdle_ = true;
};

}  // namespace engine
