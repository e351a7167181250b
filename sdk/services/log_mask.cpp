#include "sdk/services/log_mask.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace Kestro {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

bool IsSecretName(std::string_view name) {
  const std::string n = Lower(name);
  for (const char* word : {"token", "password", "passwd", "secret", "authorization", "cookie", "api_key", "apikey"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

std::string MaskSecrets(const std::string& text) {
  // "name": "value" (escaped quotes inside the value included) or "name": 123
  static const std::regex jsonMember(R"re("([^"\\]{1,64})"\s*:\s*("(?:[^"\\]|\\.)*"|[^,}\]\s]+))re");
  // name: value, [name, value] (header collections as the client prints them)
  static const std::regex headerPair(R"re(([A-Za-z][A-Za-z0-9_-]{0,63})(\s*[:=,]\s*)([^,\]\r\n;}]+))re");
  std::string out;
  out.reserve(text.size());
  auto begin = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), jsonMember), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(begin, m[0].first);
    if (IsSecretName(m[1].str())) {
      const bool quoted = m[2].str().front() == '"';
      out += "\"" + m[1].str() + "\":" + (quoted ? std::string("\"") + kMaskedText + "\"" : std::string(kMaskedText));
    } else {
      out.append(m[0].first, m[0].second);
    }
    begin = m[0].second;
  }
  out.append(begin, text.cend());
  // Plain pairs, for header texts; JSON members were handled above (their
  // names sit inside quotes, which the pair pattern does not start on).
  std::string result;
  result.reserve(out.size());
  begin = out.cbegin();
  for (std::sregex_iterator it(out.begin(), out.end(), headerPair), end; it != end; ++it) {
    const std::smatch& m = *it;
    const bool quotedName = m[0].first != out.cbegin() && *(m[0].first - 1) == '"';
    result.append(begin, m[0].first);
    if (!quotedName && IsSecretName(m[1].str()) && m[3].str() != kMaskedText)
      result += m[1].str() + m[2].str() + kMaskedText;
    else
      result.append(m[0].first, m[0].second);
    begin = m[0].second;
  }
  result.append(begin, out.cend());
  return result;
}

}  // namespace Kestro
