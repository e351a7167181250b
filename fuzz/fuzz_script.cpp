// The scripted-play parser: any text gives commands or errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = app::ParseScript(text, "fuzz.t3d");
  for (const auto& c : parsed.commands)
    if (c.verb.empty()) __builtin_trap();
  return 0;
}
