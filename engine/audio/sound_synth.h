// Synthesized sounds as WAV bytes, so the game needs no sound files.
//
//   auto click = Sound::FromWav(SoundSynth::Click(), "ButtonClick");
//   auto hum = Sound::FromWav(SoundSynth::EngineHum(55), "HeliEngine");  // loop it
//
// Every result is mono 16-bit PCM at 22050 Hz; loops start and end at a
// zero crossing so they repeat without a click.
#pragma once

#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

class SoundSynth {
 public:
  static constexpr int kRate = 22050;

  // A tone with a short attack and release; volume 0..1.
  static std::vector<unsigned char> Tone(float frequency, float seconds, Waveform shape = Waveform::Sine,
                                         float volume = 0.5f);
  // A short UI click.
  static std::vector<unsigned char> Click();
  // A seamless loop of an engine's hum at a base frequency (pitch it up
  // with AudioSource::pitch as the engine speeds up).
  static std::vector<unsigned char> EngineHum(float baseFrequency = 55.0f, float seconds = 1.0f);
  // A rising or falling two-note chime (level complete, failed).
  static std::vector<unsigned char> Chime(float fromFrequency, float toFrequency, float seconds = 0.6f);
};

}  // namespace engine
