/*
 * Computes short clips sample by sample and returns them as mono WAV bytes. The generators work
 * out a sample count, combine oscillators and noise, usually under a decay or envelope, and pass
 * the result through ToPcm and EncodeWav. Noise state lives in local variables with fixed or
 * caller-given seeds, so equal arguments give equal sounds. Looping clips round their frequencies
 * to whole cycles, crossfade their ends or wrap overrunning notes.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/sound.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Expects phase in cycles, not radians, and keeps the fractional part, so -0.25 reads as 0.75.
// Noise ignores phase and advances the caller's state by one step per call.
float Wave(Waveform shape, float phase, uint32_t& noise) {
  const float t = phase - std::floor(phase);
  switch (shape) {
    case Waveform::Sine: return std::sin(kTwoPi * t);
    case Waveform::Square: return t < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw: return 2.0f * t - 1.0f;
    case Waveform::Triangle: return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    case Waveform::Noise:
      noise = noise * 1664525u + 1013904223u;  // fixed seed: the same sound every run
      // The shift leaves 24 bits, 0 to 16777215, which a float holds exactly; the division and
      // subtraction map them to -1 up to just under 1.
      return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
  }
  return 0;
}

// Clamping first keeps the cast in range. The fraction is cut off, so 0.5 becomes 16383, and -1
// gives -32767.
int16_t ToPcm(float v) { return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); }

// Short linear attack and release so a tone starts and ends without a pop.
float Envelope(size_t i, size_t n, size_t attack, size_t release) {
  float e = 1.0f;
  if (i < attack) e = static_cast<float>(i) / attack;
  // The lower ramp wins where the two overlap. The last sample, i = n - 1, is at most 1/release,
  // not quite zero.
  if (i + release > n) e = std::min(e, static_cast<float>(n - i) / release);
  return e;
}

}  // namespace

std::vector<unsigned char> SoundSynth::Tone(float frequency, float seconds, Waveform shape, float volume) {
  const size_t n = static_cast<size_t>(std::max(0.0f, seconds) * kRate);
  std::vector<int16_t> s(n);
  uint32_t noise = 12345;
  // About 5 ms, or 110 samples. A 100-sample tone gets 51 instead, so the rise and fall meet in
  // the middle.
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
  // At 55 Hz and 0.5 s, 27.5 cycles round to 28, so the hum plays at 56 Hz; whole multiples of f
  // then close up too.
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
    // Accumulated rather than computed from t, so the wave stays continuous when the frequency
    // switches halfway.
    phase += f / kRate;
    // Runs from 0 to 1 in each half, which restarts the decay and gives the second note its own
    // strike.
    const float local = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    const float decay = std::exp(-local * 3.0f);
    s[i] = ToPcm(0.5f * decay * Envelope(i, n, 64, 256) * std::sin(kTwoPi * static_cast<float>(phase)));
  }
  return EncodeWav(s, 1, kRate);
}

namespace {

// Mixes the tail of a loop into its head so the seam has no jump.
void CrossfadeLoop(std::vector<float>& v, size_t fade) {
  if (v.size() < 2 * fade || fade == 0) return;
  const size_t n = v.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const float a = static_cast<float>(i) / fade;
    // At i = 0 the head takes v[n] whole, the sample that originally followed v[n - 1], which is
    // now the last one; that makes the wrap continuous. With 10 samples and a fade of 2, 8 remain.
    v[i] = v[i] * a + v[n + i] * (1 - a);
  }
  v.resize(n);
}

std::vector<unsigned char> Encode(const std::vector<float>& v) {
  std::vector<int16_t> s(v.size());
  for (size_t i = 0; i < v.size(); ++i) s[i] = ToPcm(v[i]);
  return EncodeWav(s, 1, SoundSynth::kRate);
}

}  // namespace

std::vector<unsigned char> SoundSynth::NoiseBurst(float seconds, float cutoff, float attack, float decay,
                                                  float volume, bool highPass, unsigned seed) {
  const size_t n = static_cast<size_t>(std::max(0.01f, seconds) * kRate);
  std::vector<float> v(n);
  // Forcing the low bit keeps the state from being zero at seed 0; it also means that seeds 2 and
  // 3 give the same noise.
  uint32_t noise = 2654435761u * (seed | 1u);
  // One-pole coefficient: a cutoff of 500 Hz gives about 0.13, so low moves 13% of the way to each
  // new sample.
  const float a = 1.0f - std::exp(-kTwoPi * std::max(1.0f, cutoff) / kRate);
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = Wave(Waveform::Noise, 0, noise);
    low += a * (x - low);
    const float y = highPass ? x - low : low * 1.6f;
    const float env = (attack > 0 && t < attack ? t / attack : 1.0f) *
                      std::exp(-std::max(0.0f, t - attack) * decay);
    v[i] = volume * env * y * Envelope(i, n, 16, 256);
  }
  return Encode(v);
}

std::vector<unsigned char> SoundSynth::Thud(float frequency, float seconds, float volume) {
  const size_t n = static_cast<size_t>(std::max(0.02f, seconds) * kRate);
  std::vector<float> v(n);
  uint32_t noise = 99;
  double phase = 0;
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch glides down towards half of frequency, so phase must be summed step by step.
    phase += frequency * (1.0f - 0.5f * t / seconds) / kRate;
    low += 0.08f * (Wave(Waveform::Noise, 0, noise) - low);
    const float env = std::exp(-t * 5.0f / seconds);
    v[i] = volume * env * (0.8f * std::sin(kTwoPi * static_cast<float>(phase)) + 1.2f * low) * Envelope(i, n, 24, 128);
  }
  return Encode(v);
}

std::vector<unsigned char> SoundSynth::Horn(float low, float high, float seconds) {
  // Whole cycles of both tones fit the loop.
  const float fl = std::max(1.0f, std::round(low * seconds)) / seconds;
  const float fh = std::max(1.0f, std::round(high * seconds)) / seconds;
  const size_t n = static_cast<size_t>(std::round(seconds * kRate));
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float x = 0;
    for (int k = 1; k <= 5; k += 2)  // odd harmonics: a reedy square
      x += (std::sin(kTwoPi * fl * k * t) + std::sin(kTwoPi * fh * k * t)) / k;
    // Two tones with weights 1, 1/3 and 1/5 reach at most 3.07, which 0.22 brings below 0.68.
    v[i] = 0.22f * x;
  }
  return Encode(v);
}

std::vector<unsigned char> SoundSynth::RotorLoop(float slapRate, float whine, float seconds) {
  const float slaps = std::max(1.0f, std::round(slapRate * seconds)) / seconds;
  const float fw = std::max(1.0f, std::round(whine * seconds)) / seconds;
  const size_t n = static_cast<size_t>(std::round(seconds * kRate));
  std::vector<float> v(n);
  uint32_t noise = 4242;
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float p = slaps * t - std::floor(slaps * t);  // position within one blade pass
    low += 0.05f * (Wave(Waveform::Noise, 0, noise) - low);
    // p / slaps is the time in seconds since this pass began, so the 70 Hz thump restarts with
    // each slap. The decay nears e^-9 before the next one.
    const float slap = std::exp(-p * 9.0f) * (std::sin(kTwoPi * 70.0f * p / slaps) * 0.5f + low * 3.0f);
    v[i] = 0.55f * slap + 0.08f * std::sin(kTwoPi * fw * t) + 0.04f * std::sin(kTwoPi * 2 * fw * t);
  }
  return Encode(v);
}

std::vector<unsigned char> SoundSynth::CityAmbience(float seconds) {
  const size_t fade = kRate / 4;
  // The extra quarter second is used up by CrossfadeLoop, leaving the requested length; the 1 s
  // minimum keeps the clip longer than two fades.
  const size_t n = static_cast<size_t>(std::max(1.0f, seconds) * kRate) + fade;
  std::vector<float> v(n);
  uint32_t noise = 31337;
  float brown = 0, low = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    brown = 0.995f * brown + 0.02f * Wave(Waveform::Noise, 0, noise);
    low += 0.2f * (brown - low);
    // Far traffic swells and fades.
    const float swell = 0.7f + 0.3f * std::sin(kTwoPi * 0.25f * t) * std::sin(kTwoPi * 0.11f * t + 1.0f);
    v[i] = 2.2f * low * swell;
  }
  CrossfadeLoop(v, fade);
  return Encode(v);
}

std::vector<unsigned char> SoundSynth::Sequence(const std::vector<SynthNote>& notes, float seconds, bool loop) {
  const size_t n = static_cast<size_t>(std::max(0.05f, seconds) * kRate);
  std::vector<float> v(n, 0.0f);
  uint32_t noise = 555;
  for (const SynthNote& note : notes) {
    const size_t start = static_cast<size_t>(std::max(0.0f, note.start) * kRate);
    const size_t len = static_cast<size_t>(std::max(0.0f, note.seconds) * kRate);
    // Full level needs room for both ramps, 220 + 880 samples or about 50 ms; shorter notes peak
    // lower.
    const size_t edge = std::min<size_t>(kRate / 100, len / 2 + 1);
    for (size_t i = 0; i < len; ++i) {
      size_t at = start + i;
      if (at >= n) {
        if (!loop) break;
        // With n = 2000, a note of 1000 samples starting at 1500 puts its last 500 at 0 to 499.
        at %= n;
      }
      const float t = static_cast<float>(i) / kRate;
      const float env = std::exp(-t * note.decay) * Envelope(i, len, edge, edge * 4);
      v[at] += note.volume * env * Wave(note.shape, note.frequency * t, noise);
    }
  }
  return Encode(v);
}

}  // namespace engine
