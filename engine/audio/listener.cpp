/*
 * Holds the master volume, the channel volumes and the follow hook as process-wide state, and
 * registers each new listener with its engine's AudioSystem. SetVolume pushes its value to the
 * device at once, while SetChannelVolume only stores it for readers of ChannelVolume.
 */
#include "engine/audio/listener.h"

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/math.h"

namespace engine {

namespace {
float gVolume = 1.0f;
float gChannels[2] = {1.0f, 1.0f};
Listener::FollowHook& Hook() {
  static Listener::FollowHook h;
  return h;
}
}  // namespace

void Listener::SetVolume(float v) {
  // NaN counts as silence; other values are clamped.
  gVolume = std::isnan(v) ? 0.0f : Clamp01(v);
  audio_device::ApplyListenerGain(gVolume);
}
float Listener::Volume() { return gVolume; }

void Listener::SetChannelVolume(AudioChannel channel, float v) {
  gChannels[channel == AudioChannel::Music ? 1 : 0] = std::isnan(v) ? 0.0f : Clamp01(v);
}
float Listener::ChannelVolume(AudioChannel channel) { return gChannels[channel == AudioChannel::Music ? 1 : 0]; }

void Listener::SetFollowHook(FollowHook hook) { Hook() = std::move(hook); }
SceneObject* Listener::FollowTarget() { return Hook() ? Hook()() : nullptr; }

void Listener::OnCreated() { AudioSystem::Of(GetEngine()).TrackListener(this); }

}  // namespace engine
