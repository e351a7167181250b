/*
 * Runs the sound stage of each frame: it places the OpenAL listener, starts active sources whose
 * clip arrived late, then pushes their fields to the device. Without a device the same pass counts
 * down silent sources instead. Tracked sources and listeners are held as Refs, and dead ones are
 * dropped in later passes. The static methods forward to audio_device, whose state is shared by
 * the whole process.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/listener.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (AudioSystem* s = engine.FindSystem<AudioSystem>()) return *s;
  return engine.OwnSystem<AudioSystem>(engine);
}
AudioSystem* AudioSystem::Find(const Engine& engine) { return engine.FindSystem<AudioSystem>(); }

bool AudioSystem::DeviceOpen(bool headless) { return audio_device::Open(headless); }
bool AudioSystem::HasDevice() { return audio_device::IsOpen(); }
void AudioSystem::CloseDevice() { audio_device::Close(); }
uint64_t AudioSystem::Generation() { return audio_device::Generation(); }
const char* AudioSystem::DeviceName() { return audio_device::Name(); }
bool AudioSystem::OpenOfflineDevice(int sampleRate) { return audio_device::OpenOffline(sampleRate); }
bool AudioSystem::RenderOffline(std::vector<int16_t>& out, int frames) {
  if (frames <= 0) return frames == 0 && audio_device::IsOpen();
  // With 100 samples already in out and 50 frames asked for, out grows to 150 and mixing starts at
  // index 100; a failed render cuts it back to 100.
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(frames));
  if (audio_device::RenderOffline(out.data() + at, frames)) return true;
  out.resize(at);
  return false;
}

void AudioSystem::Track(AudioSource* s) {
  // A second entry would take the frame time off a silent source twice.
  for (auto& r : sources_)
    if (r.Get() == s) return;
  sources_.emplace_back(s);
}

void AudioSystem::TrackListener(Listener* l) {
  for (auto& r : listeners_)
    if (r.Get() == l) return;
  listeners_.emplace_back(l);
  // Dead entries must go before the sort, whose comparison dereferences both refs.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Ref<Listener>& r) { return !r.Get(); }),
                   listeners_.end());
  // Creation order, as a scene lookup would give them.
  std::stable_sort(listeners_.begin(), listeners_.end(), [](const Ref<Listener>& a, const Ref<Listener>& b) {
    return a->CreationSeq() < b->CreationSeq();
  });
}

void AudioSystem::PlaceListener() {
  SceneObject* at = nullptr;
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Ref<Listener>& r) { return !r.Get(); }),
                   listeners_.end());
  for (auto& r : listeners_)
    if (r->IsActiveAndEnabled()) {
      at = &r->Object();
      break;
    }
  if (!at) at = Listener::FollowTarget();
  Vec3 p{0, 0, 0}, f = axis::Forward, u = axis::Up;
  if (at && at->IsAlive()) {
    const Transform& t = at->GetTransform();
    p = t.Position();
    f = t.Forward();
    u = t.Up();
  }
  // Left-handed world to the device's right-handed space: flip Z.
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  // OpenAL takes the forward vector first, then up; a forward of (0, 0, 1) is sent as (0, 0, -1).
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::AfterFrame(float) {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [](const Ref<AudioSource>& r) { return !r.Get(); }),
                 sources_.end());
  const bool device = audio_device::IsOpen();
  if (device) PlaceListener();
  for (auto& r : sources_) {
    AudioSource* s = r.Get();
    if (!s->IsActiveAndEnabled()) continue;
    if (s->startPending_ && s->clip) {
      // Cleared even when playOnStart is off, so switching that on later does not start the sound
      // from here.
      s->startPending_ = false;
      if (s->playOnStart) s->Play();
    }
    if (device) {
      s->Sync();
    } else if (s->silentPlaying_ && !s->loop) {
      // Uses real time, not the game delta: at pitch 2 a 0.1 s frame turns 1.0 left into 0.8. A
      // negative pitch counts as 0 and holds the sound.
      s->silentRemaining_ -= Time::realDelta * std::max(0.0f, s->pitch);
      if (s->silentRemaining_ <= 0) s->silentPlaying_ = false;
    }
  }
}

}  // namespace engine
