/*
 * Fills numbered places in a pattern: "{0} of {1}" with "a" and "b" gives "a of b". Braces that
 * are unclosed, empty, not purely digits or beyond the last value are copied unchanged.
 */
#include "sdk/core/sdk_text.h"

#include <vector>

namespace Kestro {

std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
  std::vector<std::string> values(args);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (numeric) {
          size_t index = std::stoul(std::string(digits));
          if (index < values.size()) {
            out += values[index];
            // The loop's own increment then steps past the closing brace.
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace Kestro
