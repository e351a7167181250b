/*
 * Checks the WAV decoder, clip loading and the synthesizer. The decoder tests feed it files that
 * Wav assembles by hand, independently of EncodeWav. The synthesizer tests decode the generated
 * bytes and measure the samples: the step across the loop seam, the peak level, and how much of
 * the energy lies in fast changes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/platform/resources.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// A WAV file of a given format holding raw sample bytes.
std::vector<unsigned char> Wav(int format, int channels, int rate, int bits,
                               const std::vector<unsigned char>& data, bool extensible = false) {
  std::vector<unsigned char> o;
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(t[i])); };
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { o.push_back(v & 0xFF); o.push_back(static_cast<unsigned char>(v >> 8)); };
  const int fmtSize = extensible ? 40 : 16;
  tag("RIFF");
  // Counts what follows this field: WAVE, the fmt chunk, the data header and the 12-byte LIST
  // chunk, then the samples.
  u32(static_cast<uint32_t>(4 + 8 + fmtSize + 8 + 8 + 4 + data.size()));
  tag("WAVE");
  tag("LIST");  // an unrelated chunk first, as many tools write
  u32(4);
  tag("INFO");
  tag("fmt ");
  u32(fmtSize);
  u16(static_cast<uint16_t>(extensible ? 0xFFFE : format));
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  if (extensible) {
    // The extension is 22 bytes: valid bits, channel mask and a 16-byte sub-format whose first two
    // bytes carry format. With its own 2-byte length and the 16 basic bytes it makes the 40 in
    // fmtSize.
    u16(22);
    u16(static_cast<uint16_t>(bits));
    u32(3);
    u16(static_cast<uint16_t>(format));
    for (int i = 0; i < 14; ++i) o.push_back(0);
  }
  tag("data");
  u32(static_cast<uint32_t>(data.size()));
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

std::vector<unsigned char> FloatBytes(std::initializer_list<float> v) {
  std::vector<unsigned char> o(v.size() * 4);
  // Copied in the host's byte order, which matches WAV on a little-endian machine.
  std::memcpy(o.data(), std::data(v), o.size());
  return o;
}

TEST(Wav, DecodesTheCommonSampleFormatsTo16Bit) {
  // The expected values pin down the edges: 8-bit 255 gives 32512, not 32767; the low byte 0xAA of
  // the 24-bit sample is dropped; and a float of -2 stops at -32767, since both signs are scaled
  // by 32767.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    int channels;
    std::vector<int16_t> samples;
  } cases[] = {
      {"8-bit unsigned", Wav(1, 1, 8000, 8, {0, 128, 255}), 1, {-32768, 0, 32512}},
      {"16-bit stereo", Wav(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}), 2,
       {1, -1, -32768, 32767}},
      {"24-bit keeps the top bits", Wav(1, 1, 48000, 24, {0xAA, 0x34, 0x12}), 1, {0x1234}},
      {"32-bit float clamps", Wav(3, 1, 48000, 32, FloatBytes({0.5f, -2.0f, 1.0f})), 1, {16383, -32767, 32767}},
      {"extensible header", Wav(1, 1, 22050, 16, {0x10, 0x00}, true), 1, {16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;
    std::string why;
    ASSERT_TRUE(DecodeWav(c.bytes, channels, rate, samples, why)) << why;
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(samples, c.samples);
  }
}

TEST(Wav, RejectsWhatItCannotPlayWithAReason) {
  // Each entry gets past the decoder's earlier checks, so the reason names the one check it is
  // meant to trip.
  const struct {
    std::vector<unsigned char> bytes;
    const char* reason;
  } cases[] = {
      {{'n', 'o', 'p', 'e'}, "not a RIFF/WAVE file"},
      {Wav(1, 6, 48000, 16, {0, 0}), "6 channels (mono or stereo only)"},
      {Wav(2, 1, 48000, 4, {0, 0}), "unsupported sample format 2 with 4 bits"},
      {Wav(1, 1, 0, 16, {0, 0}), "sample rate 0"},
  };
  for (const auto& c : cases) {
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;
    std::string why;
    EXPECT_FALSE(DecodeWav(c.bytes, channels, rate, samples, why));
    EXPECT_EQ(why, c.reason);
  }
  // Cut off in the middle of its data: what is there still plays.
  auto cut = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
  // Three of the six data bytes remain while the header still claims six. The decoder takes those
  // three, which hold one whole sample, and drops the odd byte.
  cut.resize(cut.size() - 3);
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;
  std::string why;
  ASSERT_TRUE(DecodeWav(cut, channels, rate, samples, why));
  EXPECT_EQ(samples, (std::vector<int16_t>{1}));
}

TEST(Sound, LoadsResourcesAndFilesAndReportsWhatIsMissing) {
  TestWorld w;
  const auto click = SoundSynth::Click();
  // Built from iterators, so zero bytes in the WAV do not end the string early.
  Resources::AddText("sounds/test_click", "wav", std::string(click.begin(), click.end()));
  auto fromResource = Sound::Load("sounds/test_click");
  ASSERT_TRUE(fromResource);
  EXPECT_EQ(fromResource->SampleRate(), SoundSynth::kRate);
  // Click makes 882 samples, and 882 / 22050 = 0.04 s.
  EXPECT_NEAR(fromResource->Seconds(), 0.04, 0.001);
  Resources::RemoveAdded("sounds/test_click");

  EXPECT_EQ(Sound::Load("/no/such/dir/engine.wav"), nullptr);
  EXPECT_TRUE(w.log.Contains("Sound \"/no/such/dir/engine.wav\" not found"));
  EXPECT_EQ(Sound::FromWav({1, 2, 3}, "broken"), nullptr);
  EXPECT_TRUE(w.log.Contains("Sound \"broken\" cannot be read: not a RIFF/WAVE file"));
}

TEST(SoundSynth, EngineHumLoopsWithoutAJump) {
  auto hum = Sound::FromWav(SoundSynth::EngineHum(55, 1.0f), "hum");
  ASSERT_TRUE(hum);
  const auto& s = hum->Samples();
  ASSERT_EQ(s.size(), static_cast<size_t>(SoundSynth::kRate));
  // The step from the last sample back to the first is no bigger than an
  // ordinary step inside the loop.
  int maxStep = 0;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  // A silent clip would pass the seam check, so the hum must also be loud.
  EXPECT_GT(peak, 8000);
}

TEST(SoundSynth, TheOtherLoopsRepeatWithoutAJumpAndTheBurstsKeepTheirBand) {
  struct Case {
    const char* name;
    std::vector<unsigned char> wav;
  } loops[] = {{"horn", SoundSynth::Horn(370, 466, 0.5f)},
               {"rotor", SoundSynth::RotorLoop(13, 1500, 1.0f)},
               {"city", SoundSynth::CityAmbience(3.0f)},
               {"tune", SoundSynth::Sequence({{0, 0.5f, 220}, {0.4f, 0.5f, 330}}, 0.6f, true)}};
  // The tune's second note runs from 0.4 s to 0.9 s in a 0.6 s clip, so its last 0.3 s wrap to the
  // start and the seam check covers that path too.
  for (const Case& c : loops) {
    auto clip = Sound::FromWav(c.wav, c.name);
    ASSERT_TRUE(clip) << c.name;
    const auto& s = clip->Samples();
    int maxStep = 0, peak = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    // The slack of 64 is about 0.2% of full scale.
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep + 64) << c.name;
    EXPECT_GT(peak, 1500) << c.name;
  }
  // How much of a clip's energy is in its sample-to-sample changes: high for hiss.
  auto brightness = [](const std::vector<unsigned char>& wav) {
    auto clip = Sound::FromWav(wav, "burst");
    double all = 0, diff = 0;
    const auto& s = clip->Samples();
    for (size_t i = 1; i < s.size(); ++i) {
      all += double(s[i]) * s[i];
      diff += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    // Volume cancels out in the ratio: a constant signal scores 0, and one that flips sign at each
    // sample scores about 4.
    return diff / all;
  };
  // Seed, length, volume and decay are equal, so the filter type and cutoff alone explain the
  // difference.
  EXPECT_GT(brightness(SoundSynth::NoiseBurst(0.5f, 2500, 0, 3, 0.5f, true)),
            8 * brightness(SoundSynth::NoiseBurst(0.5f, 500, 0, 3, 0.5f, false)));
}

}  // namespace
}  // namespace engine
