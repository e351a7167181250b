/*
 * Writes an RGBA8 frame as a PNG once the buffer is known to hold enough bytes, reporting failures
 * through why.
 */
#include "engine/render/screenshot.h"

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
    why = "no picture to write";
    return false;
  }
  // Cleared first, so that an error left by an earlier call is not given as the reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    why = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

}  // namespace engine
