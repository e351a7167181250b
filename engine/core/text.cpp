/*
 * Turns floating-point values into their log text and parses numbers back from text. Both float
 * widths share one template, which picks plain or exponent form by magnitude. The parsers accept a
 * text only if all of it was consumed.
 */
#include "engine/core/text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
// Kept generic so that a float gets the shortest digits for a float: 0.1f prints as 0.1, not with
// the extra digits it has as a double.
template <class F>
std::string FloatText(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also folds -0 into "0"
  char buf[64];
  // Plain decimals for everyday magnitudes, exponent form only for the very
  // small and the very large, with the shortest digits that read back exactly.
  auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, sci.ptr);
  // Reads the exponent after the e: 1200 is first written as 1.2e+03, giving 3, and so takes the
  // plain form.
  int exp10 = std::atoi(s.c_str() + s.find('e') + 1);
  if (exp10 >= -5 && exp10 < 15) {
    auto fx = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, fx.ptr);
  }
  auto e = s.find('e');
  std::string mant = s.substr(0, e);
  std::string exp = s.substr(e + 1);
  char sign = '+';
  if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
    sign = exp[0];
    exp = exp.substr(1);
  }
  while (exp.size() < 2) exp = "0" + exp;
  while (exp.size() > 2 && exp[0] == '0') exp = exp.substr(1);
  s = mant + "E" + sign + exp;
  return s;
}
}  // namespace

std::string ToText(float v) { return FloatText(v); }
std::string ToText(double v) { return FloatText(v); }

bool ParseInt(std::string_view s, int& out) {
  // from_chars does not accept a leading plus, so it is dropped first.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseInt64(std::string_view s, int64_t& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  // strtod needs a terminated string, which a string_view does not promise.
  std::string tmp(s);
  char* end = nullptr;
  out = std::strtod(tmp.c_str(), &end);
  return end == tmp.c_str() + tmp.size();
}

}  // namespace engine
