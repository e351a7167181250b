// Text forms for the SDK's log lines: the engine's one helper, plus the two
// things the SDK prints that the engine does not know: enumeration values
// without a member (printed as their number, so a channel 0 reads "0") and
// "{0} {1}" patterns.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/text.h"

namespace Kestro {

template <class T>
std::string ValueText(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    std::string_view name = EnumName(v);
    if (name.empty()) return std::to_string(static_cast<long long>(v));
    return std::string(name);
  } else {
    return engine::ToText(v);
  }
}

// Replaces {0}, {1}... by the given texts; an index without a text stays as written.
std::string Format(std::string_view pattern, std::initializer_list<std::string> args);

}  // namespace Kestro
