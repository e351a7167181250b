// One text form for every value that appears in a log line, so that the
// engine, the game and the SDK print numbers, booleans and enumerations the
// same way everywhere.
//
//   ToText(true)      -> "True"
//   ToText(0.5f)      -> "0.5"      (shortest form that reads back exactly)
//   ToText(1200.0f)   -> "1200"
//   ToText(MyEnum::A) -> "A"        (needs an EnumName(MyEnum) overload, found by ADL)
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }

std::string ToText(float v);
std::string ToText(double v);

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
std::string ToText(T v) {
  return std::to_string(v);
}

// Enumerations print their member name; a type opts in by declaring
// `std::string_view EnumName(E)` in its own namespace.
template <class E>
  requires std::is_enum_v<E>
std::string ToText(E v) {
  return std::string(EnumName(v));
}

// Parses a decimal 32-bit integer; false on anything else (no partial parses).
bool ParseInt(std::string_view s, int& out);
bool ParseInt64(std::string_view s, int64_t& out);
bool ParseDouble(std::string_view s, double& out);

}  // namespace engine
