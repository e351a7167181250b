// AudioSystem: the engine's link to the audio device (OpenAL Soft).
//
// It installs itself into an engine the first time an audio component
// wakes there. The device opens once per process; headless engines pick
// OpenAL's null device unless ALSOFT_DRIVERS says otherwise (tests set it
// to "wave" to record real output). If no device opens, one line is logged
// and everything runs silent.
//
// Every frame (stage 6) it moves the listener to the listener object and
// pushes each source's fields to the device.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class AudioSource;
class Listener;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  static AudioSystem& Of(Engine& engine);
  static AudioSystem* Find(const Engine& engine);

  // --- the process-wide device ---
  // Opens it if needed; false when the engine runs silent.
  static bool DeviceOpen(bool headless = true);
  static bool HasDevice();
  // Closes it, releasing every buffer and source (tests reopen with other
  // settings; ALSOFT_DRIVERS/ALSOFT_CONF are read at the next open).
  static void CloseDevice();
  // Bumped on every close; handles made before are stale.
  static uint64_t Generation();
  // Name of the device in use ("" while silent).
  static const char* DeviceName();
  // An offline device instead (recordings that do not depend on real time):
  // nothing plays until RenderOffline appends the next `frames` samples
  // (mono, 16 bits) of what the sources sound like now. False when the
  // library offers no loopback device, or another device is open.
  static bool OpenOfflineDevice(int sampleRate);
  static bool RenderOffline(std::vector<int16_t>& out, int frames);

  void Track(AudioSource* s);
  // Listeners register as they wake, so finding the one in use scans them
  // alone rather than the whole scene every frame.
  void TrackListener(Listener* l);

  int Priority() const override { return 100; }
  void AfterFrame(float gameDelta) override;

 private:
  void PlaceListener();
  Engine& engine_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<Listener>> listeners_;
};

}  // namespace engine
