// The stored sound settings, applied to the listener: "SoundOFF" mutes
// everything, "MusicVolume" and "EffectsVolume" (0..100, absent = 100)
// scale the two channels.
//
// ApplySoundSettings() is cheap (the store reads from memory) and touches
// the device only when a value changed, so sound components call it every
// frame and a settings screen only has to write the keys.
#pragma once

namespace sound_settings {

bool SoundOff();
int MusicVolume();    // clamped to 0..100
int EffectsVolume();  // clamped to 0..100
void ApplySoundSettings();

}  // namespace sound_settings
