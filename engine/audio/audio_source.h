// AudioSource: plays a Sound from its object's position.
//
//   auto& s = o.Add<AudioSource>();
//   s.clip = Sound::Load("click");
//   s.playOnStart = false;
//   ...
//   s.Play();
//
// Fields may be written at any time; the audio system applies them every
// frame (stage 6), and Play() applies them at once. With playOnStart the
// source plays each time it becomes active and enabled (a source added in
// code and given its clip just after starts in that frame's audio stage);
// deactivating it stops it.
//
// Spatial sources fade with linear distance roll-off: full volume up to
// minDistance from the listener, silent from maxDistance on. Non-spatial
// sources (the default: UI clicks, music) always play at their volume.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/listener.h"
#include "engine/core/component.h"

namespace engine {

class Sound;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;
  std::shared_ptr<Sound> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate; 0 holds the sound, negative reads 0
  bool loop = false;
  bool playOnStart = true;
  bool mute = false;
  bool spatial = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioChannel channel = AudioChannel::Effects;  // its gain is scaled by the channel's volume

  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetPitch(float p);
  void SetVolume(float v);

  // The device's source (0 while silent or not yet played); for tests and
  // the audio system.
  unsigned SourceId() const { return source_; }
  // Pushes the fields and the position to the device source.
  void Sync();
  // Deletes the device source (the device does this before it closes).
  void ReleaseSource();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  const Operations* GetOperations() const override;

 private:
  friend class AudioSystem;
  bool EnsureSource();
  unsigned source_ = 0;
  uint64_t generation_ = 0;
  unsigned boundBuffer_ = 0;
  std::shared_ptr<Sound> boundClip_;  // keeps the device buffer alive while attached
  // Without a device, playing is kept by the clock so game code that waits
  // for a sound to end behaves the same.
  double silentRemaining_ = 0;
  bool silentPlaying_ = false;
  // Activated before its clip was set (built in code): starts once it has one.
  bool startPending_ = false;
};

}  // namespace engine
