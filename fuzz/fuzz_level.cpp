// Level data and its validator. The input is the levels text, optionally
// followed by a NUL byte and the city text; without one the shipped city
// is used, so the checks against roads and water run too.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "content/levels/level_validator.h"

namespace {
const std::string& ShippedCity() {
  static const std::string text = [] {
    std::ifstream in(T3D_LEVELS_DIR "/city.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string city = ShippedCity();
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    city = text.substr(nul + 1);
    text.resize(nul);
  }
  (void)content::ValidateLevelTexts(text, city);
  return 0;
}
