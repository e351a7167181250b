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

// One note of a sequence: starts at start seconds, lasts seconds, decays
// with decay per second (0: held flat), at volume 0..1.
struct SynthNote {
  float start = 0;
  float seconds = 0.2f;
  float frequency = 440;
  float volume = 0.3f;
  Waveform shape = Waveform::Sine;
  float decay = 3.0f;
};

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

  // A burst of noise through a one-pole low-pass at cutoff Hz (a high-pass
  // when highPass), rising over attack and dying away with decay per second:
  // air hiss, splashes, crashes, footsteps.
  static std::vector<unsigned char> NoiseBurst(float seconds, float cutoff, float attack, float decay,
                                               float volume = 0.5f, bool highPass = false, unsigned seed = 1);
  // A dull knock: a falling sine from frequency with a little noise.
  static std::vector<unsigned char> Thud(float frequency, float seconds, float volume = 0.6f);
  // A held two-tone horn; loops.
  static std::vector<unsigned char> Horn(float low, float high, float seconds = 0.5f);
  // A helicopter: blade slaps at slapRate per second over a turbine whine; loops.
  static std::vector<unsigned char> RotorLoop(float slapRate, float whine, float seconds = 1.0f);
  // A low, slowly moving rumble of a distant city; loops.
  static std::vector<unsigned char> CityAmbience(float seconds = 4.0f);
  // The notes mixed into one clip of the given length (notes past its end
  // are cut); with loop the tail that overruns wraps to the start.
  static std::vector<unsigned char> Sequence(const std::vector<SynthNote>& notes, float seconds,
                                             bool loop = false);
};

}  // namespace engine
