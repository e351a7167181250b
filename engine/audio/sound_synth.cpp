#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/sound.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;

float Wave(Waveform shape, float phase, uint32_t& noise) {
  const float t = phase - std::floor(phase);
  switch (shape) {
    case Waveform::Sine: return std::sin(kTwoPi * t);
    case Waveform::Square: return t < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw: return 2.0f * t - 1.0f;
    case Waveform::Triangle: return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    case Waveform::Noise:
      noise = noise * 1664525u + 1013904223u;  // fixed seed: the same sound every run
      return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
  }
  return 0;
}

int16_t ToPcm(float v) { return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); }

// Short linear attack and release so a tone starts and ends without a pop.
float Envelope(size_t i, size_t n, size_t attack, size_t release) {
  float e = 1.0f;
  if (i < attack) e = static_cast<float>(i) / attack;
  if (i + release > n) e = std::min(e, static_cast<float>(n - i) / release);
  return e;
}

}  // namespace

std::vector<unsigned char> SoundSynth::Tone(float frequency, float seconds, Waveform shape, float volume) {
  const size_t n = static_cast<size_t>(std::max(0.0f, seconds) * kRate);
  std::vector<int16_t> s(n);
  uint32_t noise = 12345;
  const size_t edge = std::min<size_t>(kRate / 200, n / 2 + 1);
  for (size_t i = 0; i < n; ++i) {
    const float phase = frequency * static_cast<float>(i) / kRate;
    s[i] = ToPcm(volume * Envelope(i, n, edge, edge) * Wave(shape, phase, noise));
  }
  return EncodeWav(s, 1, kRate);
}

std::vector<unsigned char> SoundSynth::Click() {
  const size_t n = kRate / 25;  // 40 ms
  std::vector<int16_t> s(n);
  uint32_t noise = 777;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float decay = std::exp(-t * 120.0f);
    const float body = std::sin(kTwoPi * 1800.0f * t) * 0.6f + Wave(Waveform::Noise, 0, noise) * 0.25f;
    s[i] = ToPcm(0.7f * decay * body * Envelope(i, n, 8, 64));
  }
  return EncodeWav(s, 1, kRate);
}

std::vector<unsigned char> SoundSynth::EngineHum(float baseFrequency, float seconds) {
  seconds = std::max(seconds, 0.05f);
  // Whole cycles of every partial and of the throb fit the loop exactly.
  const float cycles = std::max(1.0f, std::round(baseFrequency * seconds));
  const float f = cycles / seconds;
  const float throb = std::max(1.0f, std::round(6.0f * seconds)) / seconds;
  const size_t n = static_cast<size_t>(std::round(seconds * kRate));
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0.55f * std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2 * f * t + 0.7f) +
              0.12f * std::sin(kTwoPi * 3 * f * t + 1.3f) + 0.08f * std::sin(kTwoPi * 5 * f * t + 2.1f);
    v *= 0.8f + 0.2f * std::sin(kTwoPi * throb * t);
    s[i] = ToPcm(0.6f * v);
  }
  return EncodeWav(s, 1, kRate);
}

std::vector<unsigned char> SoundSynth::Chime(float fromFrequency, float toFrequency, float seconds) {
  const size_t n = static_cast<size_t>(std::max(0.05f, seconds) * kRate);
  std::vector<int16_t> s(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / n;
    const float f = t < 0.5f ? fromFrequency : toFrequency;
    phase += f / kRate;
    const float local = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    const float decay = std::exp(-local * 3.0f);
    s[i] = ToPcm(0.5f * decay * Envelope(i, n, 64, 256) * std::sin(kTwoPi * static_cast<float>(phase)));
  }
  return EncodeWav(s, 1, kRate);
}

}  // namespace engine
