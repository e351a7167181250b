#include "sdk/services/log_mask.h"

#include <algorithm>
#include <cctype>

namespace Kestro {

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Index just past the string that starts at the quote at i (or the end).
size_t SkipString(std::string_view s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return s.size();
}
}  // namespace

bool IsSecretName(std::string_view name) {
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word :
       {"token", "password", "passwd", "secret", "authorization", "cookie", "api_key", "apikey"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

// A linear scan rather than a regular expression: bodies reach megabytes
// and archive contents are long strings.
std::string MaskSecrets(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '"') {
      out += s[i++];
      continue;
    }
    const size_t nameEnd = SkipString(s, i);
    out.append(s.substr(i, nameEnd - i));
    size_t j = nameEnd;
    while (j < s.size() && IsSpace(s[j])) ++j;
    const bool member = j < s.size() && s[j] == ':';
    const std::string_view name =
        nameEnd - i >= 2 ? s.substr(i + 1, nameEnd - i - 2) : std::string_view();
    i = nameEnd;
    if (!member || !IsSecretName(name)) continue;
    out.append(s.substr(i, j + 1 - i));  // blanks and ':'
    j += 1;
    while (j < s.size() && IsSpace(s[j])) out += s[j++];
    if (j < s.size() && s[j] == '"') {
      out += std::string("\"") + kMaskedText + "\"";
      i = SkipString(s, j);
    } else if (j < s.size() && (s[j] == '{' || s[j] == '[')) {
      i = j;  // a nested value: its own members are looked at in turn
    } else {
      size_t k = j;
      while (k < s.size() && s[k] != ',' && s[k] != '}' && s[k] != ']' && !IsSpace(s[k])) ++k;
      out += kMaskedText;
      i = k;
    }
  }
  return out;
}

std::string HeaderText(const std::optional<std::map<std::string, std::string>>& header) {
  if (!header) return "";
  std::string out;
  for (const auto& [name, value] : *header) {
    if (!out.empty()) out += ", ";
    out += "[" + name + ", " + (IsSecretName(name) ? std::string(kMaskedText) : value) + "]";
  }
  return out;
}

}  // namespace Kestro
