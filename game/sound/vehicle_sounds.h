// Sounds of the vehicles: a road vehicle's engine, brakes and horn, knocks
// on hard contacts, and the helicopters' rotor loudness.
//
//   RoadVehicleSound::Attach(busObject, GameSound::BusEngine);
//   ImpactSound::Attach(busObject);
//
// The engine loop sounds only while the vehicle's engine runs (the selected
// vehicle); its pitch follows the revs, so it climbs through each gear and
// drops at every upshift, and it grows louder under throttle. The brake
// hisses while the vehicle is braked at speed. The horn sounds while the
// key H or the virtual button "Horn" (the on-screen horn) is held, on the
// vehicle the player controls.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/sound/sound_bank.h"

namespace engine {
class AudioSource;
class RigidBody;
class RoadVehicle;
class SceneObject;
}  // namespace engine
class HelicopterController;

inline constexpr const char* kHornButton = "Horn";

class RoadVehicleSound : public engine::Component {
 public:
  engine::Ref<engine::RoadVehicle> vehicle;
  engine::Ref<engine::AudioSource> engineSource;
  engine::Ref<engine::AudioSource> brakeSource;
  engine::Ref<engine::AudioSource> hornSource;
  float idlePitch = 0.7f;
  float maxPitch = 2.0f;

  // Adds the three sources (on a child "VehicleSounds") and the component.
  static RoadVehicleSound& Attach(engine::SceneObject& vehicle, GameSound engineLoop);

  // The pitch for the vehicle's revs now; what OnFrame gives the engine loop.
  float EnginePitch() const;
  bool HornHeld() const;

  void OnFrame() override;
  void OnDisabled() override;

 private:
  engine::RoadVehicle* Vehicle() const { return vehicle.Get(); }
};

// A knock (or a crash, when hard) when the object's colliders meet
// something at speed; scaled with the impact speed, at most one per 0.3 s.
class ImpactSound : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  float bumpSpeed = 2.5f;   // m/s along the contact normal
  float crashSpeed = 8.0f;
  int impacts = 0;          // how many were heard

  static ImpactSound& Attach(engine::SceneObject& vehicle);
  void OnPhysicsStep() override;
  void OnCollisionStarted(engine::Contact& contact) override;

 private:
  // The contact is reported after the step has already stopped the body,
  // so the speed it hit with is the one from before the step.
  engine::Ref<engine::RigidBody> body_;
  engine::Vec3 before_{0.0f};
  double lastTime_ = -1e9;
};

// On a helicopter: the flight model sets its engine sound's pitch
// from the engine power; this sets the loudness from it too, so the rotor
// fades in as it spins up.
class RotorSound : public engine::Component {
 public:
  engine::Ref<HelicopterController> helicopter;
  engine::Ref<engine::AudioSource> source;
  void OnFrame() override;
};
