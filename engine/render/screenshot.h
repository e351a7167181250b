// PNG output of rendered frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba: width * height * 4 bytes, top row first. False (with why) when the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why);

}  // namespace engine
