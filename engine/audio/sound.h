// Sound: a clip of 16-bit PCM audio, decoded from WAV.
//
//   auto click = Sound::Load("sounds/click");   // embedded resource or file path
//   auto hum = Sound::FromWav(SoundSynth::EngineHum(), "hum");
//
// Loading never throws: a missing or malformed file writes one error line
// naming it and returns null, and a source with no clip stays silent.
// Sounds are shared (std::shared_ptr); the audio device's buffer is made
// on first play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sound {
 public:
  Sound(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // WAV bytes: PCM 8/16/24/32-bit or 32-bit float, mono or stereo.
  // Null with an error line naming the sound when they cannot be read.
  static std::shared_ptr<Sound> FromWav(const std::vector<unsigned char>& bytes,
                                        const std::string& name);
  // An embedded resource (Resources, "wav") by name, else a file path.
  static std::shared_ptr<Sound> Load(const std::string& nameOrPath);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return rate_; }
  // Interleaved.
  const std::vector<int16_t>& Samples() const { return samples_; }
  size_t Frames() const { return channels_ ? samples_.size() / channels_ : 0; }
  double Seconds() const { return rate_ ? static_cast<double>(Frames()) / rate_ : 0; }

  // The audio device's buffer for this clip (created now if needed); 0
  // when the engine runs silent.
  unsigned Buffer() const;

 private:
  std::string name_;
  int channels_;
  int rate_;
  std::vector<int16_t> samples_;
  mutable unsigned buffer_ = 0;
  mutable uint64_t bufferGeneration_ = 0;
};

// Parses WAV bytes; false with a reason in why.
bool DecodeWav(const std::vector<unsigned char>& bytes, int& channels, int& sampleRate,
               std::vector<int16_t>& samples, std::string& why);
// 16-bit PCM WAV bytes of interleaved samples.
std::vector<unsigned char> EncodeWav(const std::vector<int16_t>& samples, int channels,
                                     int sampleRate);

}  // namespace engine
