/*
 * Mirrors a component's fields onto one OpenAL source, which is made by Play when there is a clip
 * and deleted on destruction or before the device closes. The source id counts only while its
 * stored generation equals the device's, as each close raises that number. When no source can be
 * had, Play records the clip's length as time remaining and IsPlaying answers from a flag.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// NaN fails every comparison, so it needs its own test. OpenAL rejects negative gains, pitches and
// distances with an error.
float NonNegative(float v) { return std::isnan(v) || v < 0 ? 0.0f : v; }
}  // namespace

AudioSource::~AudioSource() { ReleaseSource(); }

bool AudioSource::EnsureSource() {
  if (source_ && generation_ == audio_device::Generation()) return true;
  // An id from an older generation is forgotten, not deleted: its device is gone and the number
  // may now name another source.
  source_ = 0;
  boundBuffer_ = 0;
  boundClip_.reset();
  // Headless runs stay silent without a device unless one was asked for:
  // opened by a test, or a driver chosen in the environment.
  if (GetEngine().Headless() && !audio_device::IsOpen() && !std::getenv("ALSOFT_DRIVERS")) return false;
  if (!audio_device::Open(GetEngine().Headless())) return false;
  ALuint id = 0;
  // Reading the error clears it, so the check below sees only what alGenSources did.
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || !id) return false;
  source_ = id;
  generation_ = audio_device::Generation();
  audio_device::AddSource(this);
  return true;
}

void AudioSource::ReleaseSource() {
  if (source_ && generation_ == audio_device::Generation() && audio_device::IsOpen()) {
    ALuint id = source_;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
  }
  // Harmless for a source that was never added, so this can run more than once.
  audio_device::RemoveSource(this);
  source_ = 0;
  boundBuffer_ = 0;
  boundClip_.reset();
}

void AudioSource::Sync() {
  if (!source_ || generation_ != audio_device::Generation()) return;
  const ALuint id = source_;
  // A volume of 0.5 on a channel at 0.4 gives a gain of 0.2.
  alSourcef(id, AL_GAIN, mute ? 0.0f : NonNegative(volume) * Listener::ChannelVolume(channel));
  alSourcef(id, AL_PITCH, NonNegative(pitch));
  alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  const float minD = NonNegative(minDistance);
  alSourcef(id, AL_REFERENCE_DISTANCE, minD);
  // The maximum is never below the minimum: 10 and 5 are sent as 10 and 10.
  alSourcef(id, AL_MAX_DISTANCE, std::max(minD, NonNegative(maxDistance)));
  if (spatial) {
    // Our world is left-handed (Z forward), the device's right-handed.
    const Vec3 p = GetTransform().Position();
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(id, AL_POSITION, p.x, p.y, -p.z);
    alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    // At the listener's own position with no roll-off, distance cannot change the loudness.
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void AudioSource::Play() {
  AudioSystem::Of(GetEngine()).Track(this);
  if (!clip) return;  // no clip (or one that failed to load): silence
  if (EnsureSource()) {
    const unsigned buffer = clip->Buffer();
    if (!buffer) return;
    const ALuint id = source_;
    if (buffer != boundBuffer_) {
      // OpenAL refuses a new buffer on a playing source, hence the stop. A replay of the same clip
      // skips this, and alSourcePlay restarts it from the beginning.
      alSourceStop(id);
      alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
      boundBuffer_ = buffer;
      // Replaced only after the new buffer is attached, so the old sound is not let go while its
      // buffer is still in use.
      boundClip_ = clip;
    }
    Sync();
    alSourcePlay(id);
    return;
  }
  silentPlaying_ = true;
  silentRemaining_ = clip->Seconds();
}

void AudioSource::Stop() {
  silentPlaying_ = false;
  if (source_ && generation_ == audio_device::Generation()) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
  if (source_ && generation_ == audio_device::Generation()) {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  return silentPlaying_;
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  Sync();
}

void AudioSource::SetVolume(float v) {
  volume = v;
  Sync();
}

void AudioSource::OnEnabled() {
  AudioSystem::Of(GetEngine()).Track(this);
  startPending_ = false;
  if (!playOnStart) return;
  if (clip) Play();
  else startPending_ = true;
}

void AudioSource::OnDisabled() {
  // Withdraws a start that was still waiting for its clip.
  startPending_ = false;
  Stop();
}

void AudioSource::OnDestroyed() { ReleaseSource(); }

const Operations* AudioSource::GetOperations() const {
  static const OpTable<AudioSource> ops{{"Play", &AudioSource::Play},
                                        {"Stop", &AudioSource::Stop},
                                        {"SetPitch", &AudioSource::SetPitch},
                                        {"SetVolume", &AudioSource::SetVolume}};
  return &ops;
}

}  // namespace engine
