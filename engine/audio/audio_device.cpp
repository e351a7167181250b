#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/listener.h"
#include "engine/core/log.h"

namespace engine::audio_device {

namespace {
struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool failed = false;  // tried and failed: stay silent without retrying every call
  uint64_t generation = 1;
  std::string name;
  std::vector<unsigned> buffers;
  std::vector<AudioSource*> sources;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // set while the device is an offline one
};
// Never destroyed: sounds kept in statics of game code may release their
// buffers during exit, after ordinary statics are gone.
State& S() {
  static State* s = new State;
  return *s;
}

// A context on the device just opened (attrs may be null); on failure the
// device is closed again and the process stays silent.
bool MakeContext(const int* attrs) {
  State& s = S();
  s.context = alcCreateContext(s.device, attrs);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.failed = true;
    Log::Warning("Audio: the sound device has no usable context; running silent");
    return false;
  }
  const ALCchar* n = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  s.name = n ? n : "";
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, Listener::Volume());
  return true;
}
}  // namespace

bool Open(bool headless) {
  State& s = S();
  if (s.context) return true;
  if (s.failed) return false;
  // Headless runs must never reach a real sound card; tests that want to
  // hear the output choose a driver themselves.
  if (headless && !std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 0);
  s.device = alcOpenDevice(nullptr);
  if (!s.device) {
    s.failed = true;
    Log::Warning("Audio: no sound device could be opened; running silent");
    return false;
  }
  return MakeContext(nullptr);
}

bool OpenOffline(int sampleRate) {
  State& s = S();
  if (s.context) return s.render != nullptr;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return false;
  s.device = open(nullptr);
  if (!s.device) return false;
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, sampleRate, 0};
  if (!MakeContext(attrs)) {
    s.failed = false;  // a real device may still open later
    return false;
  }
  s.render = render;
  return true;
}

bool RenderOffline(int16_t* out, int frames) {
  State& s = S();
  if (!s.render || !s.device || frames < 0) return false;
  s.render(s.device, out, frames);
  return true;
}


bool IsOpen() { return S().context != nullptr; }

void Close() {
  State& s = S();
  // Sources first: a buffer still attached to one cannot be deleted.
  std::vector<AudioSource*> sources = s.sources;
  for (AudioSource* src : sources) src->ReleaseSource();
  s.sources.clear();
  if (s.context) {
    if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  s.buffers.clear();
  if (s.device) alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.render = nullptr;
  s.failed = false;
  s.name.clear();
  ++s.generation;
}

uint64_t Generation() { return S().generation; }
const char* Name() { return S().name.c_str(); }

void AddBuffer(unsigned id) { S().buffers.push_back(id); }
void DeleteBuffer(unsigned id) {
  auto& b = S().buffers;
  auto it = std::find(b.begin(), b.end(), id);
  if (it == b.end()) return;
  b.erase(it);
  if (IsOpen()) alDeleteBuffers(1, &id);
}
void AddSource(AudioSource* src) { S().sources.push_back(src); }
void RemoveSource(AudioSource* src) {
  auto& v = S().sources;
  v.erase(std::remove(v.begin(), v.end(), src), v.end());
}

void ApplyListenerGain(float gain) {
  if (IsOpen()) alListenerf(AL_GAIN, gain);
}

}  // namespace engine::audio_device
