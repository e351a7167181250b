/*
 * Turns the state of vehicles into sound. The road vehicle and rotor components poll each frame:
 * they read revs, throttle, brakes or engine force and set the volume, pitch or playing state of
 * looping sources. Knocks are driven by events instead: the velocity is noted in each physics step
 * and used when a collision starts. Sources and vehicles are held by reference and looked up on
 * each use, and a missing one is skipped.
 */
#include "game/sound/vehicle_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/vehicles/helicopter_controller.h"

using engine::AudioSource;

namespace {

AudioSource& Source(engine::SceneObject& owner, GameSound s, bool loop, float volume) {
  auto& src = owner.Add<AudioSource>();
  src.clip = SoundOf(s);
  src.loop = loop;
  src.playOnStart = false;
  src.volume = volume;
  // The vehicle's own sounds are heard from its follow camera, a few metres away.
  src.spatial = true;
  src.minDistance = 25.0f;
  src.maxDistance = 250.0f;
  return src;
}

// Brings a source to the wanted state and acts only on a change, so it can be called every frame
// without starting the loop over.
void Hold(AudioSource* s, bool on) {
  if (!s) return;
  const bool playing = s->IsPlaying();
  if (on && !playing) s->Play();
  if (!on && playing) s->Stop();
}

}  // namespace

RoadVehicleSound& RoadVehicleSound::Attach(engine::SceneObject& vehicle, GameSound engineLoop) {
  auto& e = vehicle.GetEngine();
  auto& holder = e.CreateObject("VehicleSounds", &vehicle);
  holder.GetTransform().SetLocalPosition({0, 1, 0});
  auto& c = vehicle.Add<RoadVehicleSound>();
  c.vehicle = vehicle.Get<engine::RoadVehicle>();
  c.engineSource = &Source(holder, engineLoop, true, 0.5f);
  c.brakeSource = &Source(holder, GameSound::Brake, true, 0.0f);
  c.hornSource = &Source(holder, GameSound::Horn, true, 0.6f);
  return c;
}

float RoadVehicleSound::EnginePitch() const {
  const engine::RoadVehicle* v = Vehicle();
  if (!v) return idlePitch;
  const auto& t = v->tuning;
  // The floor of 1 avoids a division by zero when the idle and top revs are equal. With idle 600,
  // top 2600 and revs of 1600, r is 0.5 and the default pitch 1.35.
  const float span = std::max(1.0f, t.maxRpm - t.idleRpm);
  const float r = std::clamp((v->EngineRpm() - t.idleRpm) / span, 0.0f, 1.0f);
  return idlePitch + (maxPitch - idlePitch) * r;
}

bool RoadVehicleSound::HornHeld() const {
  const engine::RoadVehicle* v = Vehicle();
  if (!v || !v->CanBeControlled()) return false;
  return engine::Input::KeyHeld(engine::Key::H) || engine::Input::ButtonHeld(kHornButton);
}

void RoadVehicleSound::OnFrame() {
  engine::RoadVehicle* v = Vehicle();
  if (!v) return;
  const bool running = v->EngineRunning();
  if (AudioSource* s = engineSource.Get()) {
    Hold(s, running);
    s->pitch = EnginePitch();
    // Louder under load.
    s->volume = 0.35f + 0.4f * std::clamp(std::abs(v->ThrottleInput()), 0.0f, 1.0f);
  }
  if (AudioSource* s = brakeSource.Get()) {
    const float speed = std::abs(v->ForwardSpeed());
    // Negative throttle while still rolling forward works as braking, so it hisses too.
    const bool reversing = v->ThrottleInput() < -0.1f && v->ForwardSpeed() > 0.5f;
    const bool braking = running && speed > 1.5f && (v->BrakeInput() > 0.1f || v->HandbrakeInput() || reversing);
    Hold(s, braking);
    // Reaches its full 0.7 at 12 m/s; at 6 m/s it is 0.35.
    s->volume = braking ? std::min(1.0f, speed / 12.0f) * 0.7f : 0.0f;
  }
  Hold(hornSource.Get(), running && HornHeld());
}

// Stops the loops here, as they would otherwise play on with no OnFrame to end them.
void RoadVehicleSound::OnDisabled() {
  for (AudioSource* s : {engineSource.Get(), brakeSource.Get(), hornSource.Get()})
    if (s) s->Stop();
}

ImpactSound& ImpactSound::Attach(engine::SceneObject& vehicle) {
  auto& holder = vehicle.GetEngine().CreateObject("ImpactSound", &vehicle);
  auto& c = vehicle.Add<ImpactSound>();
  c.source = &Source(holder, GameSound::Bump, false, 0.8f);
  c.body_ = vehicle.Get<engine::RigidBody>();
  return c;
}

void ImpactSound::OnPhysicsStep() {
  if (engine::RigidBody* b = body_.Get()) before_ = b->Velocity();
}

void ImpactSound::OnCollisionStarted(engine::Contact& contact) {
  AudioSource* s = source.Get();
  if (!s) return;
  const engine::Vec3 n = contact.normal;
  engine::Vec3 rel = before_;
  if (contact.body) rel -= contact.body->Velocity();
  // Without a body there is no noted velocity, so the contact's own relative velocity is used.
  if (!body_) rel = contact.relativeVelocity;
  // Only the speed along the normal counts, so scraping along a wall is quiet. A normal near zero
  // length gives no direction, and the whole speed is taken.
  const float along = glm::length(n) > 0.5f ? std::abs(glm::dot(rel, n)) : glm::length(rel);
  if (along < bumpSpeed) return;
  const double now = engine::Time::gameTime;
  // Tested after the speed, so a soft touch does not start the 0.3 s pause and swallow a real
  // knock.
  if (now - lastTime_ < 0.3) return;
  lastTime_ = now;
  ++impacts;
  s->clip = SoundOf(along >= crashSpeed ? GameSound::Crash : GameSound::Bump);
  // Full loudness from crashSpeed up; at the default 8 m/s, a hit at 4 gives 0.5.
  s->volume = std::clamp(along / crashSpeed, 0.3f, 1.0f);
  s->GetTransform().SetPosition(contact.point);
  s->Play();
}

void RotorSound::OnFrame() {
  AudioSource* s = source.Get();
  HelicopterController* h = helicopter.Get();
  if (!s || !h) return;
  // Runs from 0.15 without power to 0.8 at a force of 15 or more; a force of 7.5 gives 0.475.
  s->volume = 0.15f + 0.65f * std::clamp(h->EngineForce() / 15.0f, 0.0f, 1.0f);
}
