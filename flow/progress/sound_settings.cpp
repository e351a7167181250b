/*
 * Turns the stored sound keys into listener volumes, reading the store afresh on every call.
 */
#include "flow/progress/sound_settings.h"

#include <algorithm>

#include "engine/audio/listener.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

namespace sound_settings {

namespace {
// A stored 150 counts as 100 and a stored -5 as 0.
int Volume(const char* key) { return std::clamp(engine::Prefs::GetInt(key, keys::kVolumeAbsent), 0, 100); }
}  // namespace

bool SoundOff() { return engine::Prefs::GetInt(keys::SoundOFF) != 0; }
int MusicVolume() { return Volume(keys::MusicVolume); }
int EffectsVolume() { return Volume(keys::EffectsVolume); }

void ApplySoundSettings() {
  using engine::AudioChannel;
  using engine::Listener;
  // Muting acts on the master volume alone, so the channel levels stay correct for when sound
  // returns.
  const float master = SoundOff() ? 0.0f : 1.0f;
  if (Listener::Volume() != master) Listener::SetVolume(master);
  Listener::SetChannelVolume(AudioChannel::Music, MusicVolume() / 100.0f);
  Listener::SetChannelVolume(AudioChannel::Effects, EffectsVolume() / 100.0f);
}

}  // namespace sound_settings
