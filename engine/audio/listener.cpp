#include "engine/audio/listener.h"

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/math.h"

namespace engine {

namespace {
float gVolume = 1.0f;
Listener::FollowHook& Hook() {
  static Listener::FollowHook h;
  return h;
}
}  // namespace

void Listener::SetVolume(float v) {
  gVolume = std::isnan(v) ? 0.0f : Clamp01(v);
  audio_device::ApplyListenerGain(gVolume);
}
float Listener::Volume() { return gVolume; }

void Listener::SetFollowHook(FollowHook hook) { Hook() = std::move(hook); }
SceneObject* Listener::FollowTarget() { return Hook() ? Hook()() : nullptr; }

void Listener::OnCreated() { AudioSystem::Of(GetEngine()); }

}  // namespace engine
