/*
 * Turns a GameSound value into a playable sound. SoundOf looks in a static table indexed by the
 * enum; on an empty slot Make synthesises WAV bytes and engine::Sound::FromWav wraps them under
 * the label from NameOf. Sounds with two layers go through Concat on the way. The enum's order
 * ties the parts together: the name list and the table size must change along with it.
 */
#include "game/sound/sound_bank.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"

using engine::SoundSynth;
using engine::SynthNote;
using engine::Waveform;

namespace {

// The result is as long as the longer input, the shorter one being padded with silence. It is
// encoded as mono at SoundSynth::kRate whatever the inputs declare, so both must already be in
// that format.
std::vector<unsigned char> Concat(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int ca = 0, ra = 0, cb = 0, rb = 0;
  std::vector<int16_t> sa, sb;
  std::string why;
  engine::DecodeWav(a, ca, ra, sa, why);
  engine::DecodeWav(b, cb, rb, sb, why);
  // Mixed, not appended: both start together.
  if (sb.size() > sa.size()) sa.resize(sb.size(), 0);
  // The sum is made in int, so it cannot wrap before the clamp: 30000 + 10000 becomes 32767, not a
  // negative sample.
  for (size_t i = 0; i < sb.size(); ++i) sa[i] = static_cast<int16_t>(std::clamp(sa[i] + sb[i], -32767, 32767));
  return engine::EncodeWav(sa, 1, SoundSynth::kRate);
}

std::vector<unsigned char> Make(GameSound which) {
  switch (which) {
    // Base frequencies put the idle pitch (about 0.7) at a low rumble.
    case GameSound::BusEngine: return SoundSynth::EngineHum(62.0f, 1.0f);
    case GameSound::TruckEngine: return SoundSynth::EngineHum(52.0f, 1.0f);
    case GameSound::JeepEngine: return SoundSynth::EngineHum(82.0f, 1.0f);
    case GameSound::Horn: return SoundSynth::Horn(370.0f, 466.0f, 0.5f);
    case GameSound::Brake: return SoundSynth::NoiseBurst(1.0f, 3000.0f, 0.0f, 0.0f, 0.35f, true, 5);
    // Air doors: a hiss, and a knock as the leaf reaches its stop.
    case GameSound::DoorOpen:
      return Concat(SoundSynth::NoiseBurst(0.7f, 2500.0f, 0.02f, 4.0f, 0.7f, true, 11),
                    SoundSynth::Sequence({{0.55f, 0.15f, 110.0f, 0.5f, Waveform::Sine, 25.0f}}, 0.75f));
    case GameSound::DoorClose:
      return Concat(SoundSynth::NoiseBurst(0.5f, 2500.0f, 0.02f, 6.0f, 0.6f, true, 12),
                    SoundSynth::Sequence({{0.4f, 0.2f, 90.0f, 0.7f, Waveform::Sine, 20.0f}}, 0.65f));
    case GameSound::Step: return SoundSynth::NoiseBurst(0.08f, 900.0f, 0.003f, 55.0f, 0.6f, false, 21);
    case GameSound::Splash: return SoundSynth::NoiseBurst(1.4f, 1800.0f, 0.04f, 2.5f, 0.9f, false, 31);
    case GameSound::Bump: return SoundSynth::Thud(80.0f, 0.35f, 0.8f);
    case GameSound::Crash:
      return Concat(SoundSynth::Thud(60.0f, 0.5f, 0.9f), SoundSynth::NoiseBurst(0.6f, 6000.0f, 0.0f, 7.0f, 0.6f, true, 41));
    case GameSound::Click: return SoundSynth::Click();
    case GameSound::LevelComplete: {
      const float n[] = {523.25f, 659.25f, 783.99f, 1046.5f};
      std::vector<SynthNote> notes;
      // Rising notes enter 0.12 apart. The last, at 3 * 0.12 = 0.36, is held for 0.9 rather than
      // 0.3, and the quieter sine below joins it there; both end at 1.26, inside the 1.35 given to
      // Sequence.
      for (int i = 0; i < 4; ++i) notes.push_back({0.12f * i, i == 3 ? 0.9f : 0.3f, n[i], 0.3f, Waveform::Triangle, 3.0f});
      notes.push_back({0.36f, 0.9f, 1318.5f, 0.12f, Waveform::Sine, 3.0f});
      return SoundSynth::Sequence(notes, 1.35f);
    }
    case GameSound::LevelFailed: {
      const float n[] = {392.0f, 311.13f, 261.63f, 196.0f};
      std::vector<SynthNote> notes;
      // The same scheme falling and slower: the last note starts at 0.66 and ends at 1.66, inside
      // 1.7.
      for (int i = 0; i < 4; ++i) notes.push_back({0.22f * i, i == 3 ? 1.0f : 0.3f, n[i], 0.3f, Waveform::Saw, 2.5f});
      return SoundSynth::Sequence(notes, 1.7f);
    }
    case GameSound::CityAmbience: return SoundSynth::CityAmbience(6.0f);
    // Pitched at the flight model's engine pitch (power / 40, 0.375 at full
    // power): the slaps and the whine land where a rotor is heard.
    case GameSound::CargoRotor: return SoundSynth::RotorLoop(13.0f, 1500.0f, 1.0f);
    case GameSound::PassengerRotor: return SoundSynth::RotorLoop(16.0f, 1900.0f, 1.0f);
    case GameSound::AirHorn: return Concat(SoundSynth::Horn(185.0f, 233.0f, 0.5f), SoundSynth::Horn(277.0f, 277.0f, 0.5f));
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return {};
}

const char* NameOf(GameSound which) {
  static const char* names[] = {"BusEngine", "TruckEngine", "JeepEngine", "Horn", "Brake", "DoorOpen",
                                "DoorClose", "Step", "Splash", "Bump", "Crash", "Click",
                                "LevelComplete", "LevelFailed", "CityAmbience", "CargoRotor", "PassengerRotor",
                                "AirHorn"};
  return names[static_cast<int>(which)];
}

}  // namespace

std::shared_ptr<engine::Sound> SoundOf(GameSound which) {
  // One slot per enumerator, AirHorn being the last at index 17. The table holds its own
  // reference, so a sound outlives the sources playing it.
  static std::array<std::shared_ptr<engine::Sound>, 18> bank;
  auto& slot = bank[static_cast<size_t>(which)];
  if (!slot) slot = engine::Sound::FromWav(Make(which), NameOf(which));
  return slot;
}
