// Internal: the one OpenAL device and context of the process, and the
// handles made on it, so closing it can release them all first.
#pragma once

#include <cstdint>

namespace engine {

class AudioSource;

namespace audio_device {

bool Open(bool headless);
// A loopback device: it plays nothing by itself, RenderOffline mixes the
// next frames of mono 16-bit sound at sampleRate.
bool OpenOffline(int sampleRate);
bool RenderOffline(int16_t* out, int frames);
bool IsOpen();
void Close();
uint64_t Generation();
const char* Name();

// Buffers and sources made on the device; Close() deletes what is left.
void AddBuffer(unsigned id);
void DeleteBuffer(unsigned id);
void AddSource(AudioSource* s);
void RemoveSource(AudioSource* s);

// Listener gain; applied now when open, and at every open.
void ApplyListenerGain(float gain);

}  // namespace audio_device
}  // namespace engine
