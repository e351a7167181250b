/*
 * Converts between WAV bytes and interleaved 16-bit samples. DecodeWav walks the chunks to find
 * the format and the data, checks that it supports them and then converts one sample at a time;
 * EncodeWav writes a fixed 44-byte header followed by the samples. The small helpers assemble and
 * split little-endian integers and check no bounds, so their callers must make sure the bytes
 * exist.
 */
#include <cstring>

#include "engine/audio/sound.h"

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<unsigned char>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& o, uint16_t v) {
  o.push_back(static_cast<unsigned char>(v));
  o.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(tag[i]));
}

int16_t FromFloat(float f) {
  if (!(f > -1.0f)) f = -1.0f;  // NaN too
  if (f > 1.0f) f = 1.0f;
  return static_cast<int16_t>(f * 32767.0f);
}

}  // namespace

// On failure why is set and samples is left as it was, but channels and rate may already hold
// values from the header.
bool DecodeWav(const std::vector<unsigned char>& b, int& channels, int& rate,
               std::vector<int16_t>& samples, std::string& why) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF/WAVE file";
    return false;
  }
  int format = -1, bits = 0, blockAlign = 0;
  channels = 0;
  rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const unsigned char* chunk = b.data() + pos;
    size_t size = U32(chunk + 4);
    const size_t avail = b.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) {
        why = "fmt chunk is too short";
        return false;
      }
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      // In the extensible layout the real format code is the first two bytes of the sub-format
      // field, 24 bytes into the chunk body.
      if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(chunk + 8 + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A writer that never finished leaves the size short or 0xFFFFFFFF:
      // take what is there.
      data = chunk + 8;
      dataSize = size > avail || size == 0 ? avail : size;
      // Data that comes before fmt does not end the walk, since the format is still needed.
      if (format >= 0) break;
    }
    if (size > avail) break;
    // Chunks are padded to even length: a size of 3 advances 8 + 3 + 1 = 12 bytes.
    pos += 8 + size + (size & 1);
  }
  if (format < 0) {
    why = "no fmt chunk";
    return false;
  }
  if (!data) {
    why = "no data chunk";
    return false;
  }
  if (channels < 1 || channels > 2) {
    why = std::to_string(channels) + " channels (mono or stereo only)";
    return false;
  }
  if (rate <= 0 || rate > 384000) {
    why = "sample rate " + std::to_string(rate);
    return false;
  }
  const int bytes = bits / 8;
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    why = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return false;
  }
  // The computed size overrides the header's and cannot be zero after the checks above, so the
  // division below is defined.
  if (blockAlign != bytes * channels) blockAlign = bytes * channels;
  const size_t frames = dataSize / blockAlign;
  samples.clear();
  samples.reserve(frames * channels);
  for (size_t i = 0; i < frames * channels; ++i) {
    const unsigned char* p = data + i * bytes;
    int16_t s = 0;
    if (flt) {
      float f;
      // Copied because p may not be aligned for a float.
      std::memcpy(&f, p, 4);
      s = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned around 128: 0 becomes -32768 and 255 becomes 127 * 256 = 32512.
      s = static_cast<int16_t>((int(p[0]) - 128) << 8);
    } else {
      // The top two bytes of a little-endian sample are its 16-bit value.
      s = static_cast<int16_t>(U16(p + bytes - 2));
    }
    samples.push_back(s);
  }
  return true;
}

std::vector<unsigned char> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<unsigned char> o;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  o.reserve(44 + dataBytes);
  PutTag(o, "RIFF");
  // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
  // header, plus the samples.
  Put32(o, 36 + dataBytes);
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, static_cast<uint16_t>(channels));
  Put32(o, static_cast<uint32_t>(rate));
  Put32(o, static_cast<uint32_t>(rate * channels * 2));
  Put16(o, static_cast<uint16_t>(channels * 2));
  Put16(o, 16);
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (int16_t s : samples) Put16(o, static_cast<uint16_t>(s));
  return o;
}

}  // namespace engine
