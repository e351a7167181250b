/*
 * Turns WAV bytes from a resource or file into a shared clip and uploads its samples to the audio
 * device when they are first needed. Load gathers the bytes, FromWav decodes them, and Buffer
 * creates the device buffer and caches it with the device generation, so that a buffer from a
 * closed device is not used again.
 */
#include "engine/audio/sound.h"

#include <AL/al.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {

Sound::Sound(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), rate_(sampleRate), samples_(std::move(samples)) {}

Sound::~Sound() {
  // A buffer from an earlier generation went away with its device, and its number may now belong
  // to another clip, so it must not be deleted.
  if (buffer_ && bufferGeneration_ == audio_device::Generation()) audio_device::DeleteBuffer(buffer_);
}

std::shared_ptr<Sound> Sound::FromWav(const std::vector<unsigned char>& bytes, const std::string& name) {
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;
  std::string why;
  if (!DecodeWav(bytes, channels, rate, samples, why)) {
    Log::Error("Sound \"" + name + "\" cannot be read: " + why);
    return nullptr;
  }
  return std::make_shared<Sound>(name, channels, rate, std::move(samples));
}

std::shared_ptr<Sound> Sound::Load(const std::string& nameOrPath) {
  if (const ResourceEntry* e = Resources::Find(nameOrPath)) {
    std::vector<unsigned char> bytes(e->data, e->data + e->size);
    return FromWav(bytes, nameOrPath);
  }
  std::ifstream in(nameOrPath, std::ios::binary);
  if (!in) {
    Log::Error("Sound \"" + nameOrPath + "\" not found (no such resource or file); it stays silent");
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(bytes, nameOrPath);
}

unsigned Sound::Buffer() const {
  if (!audio_device::IsOpen()) return 0;
  if (buffer_ && bufferGeneration_ == audio_device::Generation()) return buffer_;
  ALuint id = 0;
  // Clears any earlier error so that the check below sees only this call's result.
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR || !id) return 0;
  const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(id, format, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), rate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    Log::Error("Sound \"" + name_ + "\" could not be handed to the audio device");
    return 0;
  }
  // Cached only after a successful upload, so a failed one is tried again on the next call.
  buffer_ = id;
  bufferGeneration_ = audio_device::Generation();
  audio_device::AddBuffer(id);
  return buffer_;
}

}  // namespace engine
