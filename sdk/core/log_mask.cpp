#include "sdk/core/log_mask.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace Kestro {

namespace {

// Last words of a credential's name.
constexpr std::array<std::string_view, 26> kSecretLastWords = {
    "token",     "tokens",     "password",   "passwords", "passwd",    "pwd",       "secret",
    "secrets",   "credential", "credentials", "authorization", "cookie", "cookies", "sign",
    "signature", "apikey",     "privatekey", "aeskey",    "secretkey", "accesskey", "sessionkey",
    "ticket",    "tickets",    "auth",       "pass",      "passes"};
// Last two words of a credential's name (the second is always "key").
constexpr std::array<std::string_view, 9> kSecretKeyOwners = {
    "api", "aes", "private", "secret", "access", "signing", "encrypt", "encryption", "session"};
// In a URL query a login's one-time code travels as "code" ("js_code",
// "auth_code"); in JSON "code" is a reply's status and stays.
constexpr std::string_view kSecretQueryLastWord = "code";

bool IsSecretQueryName(std::string_view name);

// JSON held inside strings is looked into this many levels deep.
constexpr int kMaxDepth = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(char c) { return IsLower(c) || IsUpper(c) || (c >= '0' && c <= '9'); }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string cur;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!IsAlnum(c)) {
      if (!cur.empty()) words.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    // "userToken" and "XMLToken" break before the capital that starts a word.
    const bool breakHere =
        !cur.empty() && IsUpper(c) &&
        (IsLower(name[i - 1]) || (IsUpper(name[i - 1]) && i + 1 < name.size() && IsLower(name[i + 1])));
    if (breakHere) {
      words.push_back(std::move(cur));
      cur.clear();
    }
    cur += Lower(c);
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Four hex digits at in[at..at+3].
bool Hex4(std::string_view in, size_t at, uint32_t& cp) {
  if (at + 4 > in.size()) return false;
  cp = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int h = HexValue(in[at + k]);
    if (h < 0) return false;
    cp = cp * 16 + static_cast<uint32_t>(h);
  }
  return true;
}

// The text of a JSON string's inside (between the quotes), escapes decoded.
// A malformed escape is kept as written.
std::string Unescape(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\' || i + 1 >= in.size()) {
      out += in[i];
      continue;
    }
    const char e = in[++i];
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp = 0;
        if (!Hex4(in, i + 1, cp)) {
          out += "\\u";
          break;
        }
        i += 4;
        uint32_t lo = 0;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 2 < in.size() && in[i + 1] == '\\' && in[i + 2] == 'u' &&
            Hex4(in, i + 3, lo) && lo >= 0xDC00 && lo < 0xE000) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, cp);
        break;
      }
      default: out += e; break;  // \" \\ \/ and anything unknown
    }
  }
  return out;
}

std::string Escape(std::string_view in) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(in.size() + 8);
  for (char c : in) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string PercentDecode(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
      i += 2;
    } else if (in[i] == '+') {
      out += ' ';
    } else {
      out += in[i];
    }
  }
  return out;
}

// Index just past the string that starts at the quote at i; npos when it
// does not end.
size_t SkipString(std::string_view s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

bool QueryNameChar(char c) { return IsAlnum(c) || c == '_' || c == '-' || c == '.' || c == '%' || c == '+'; }
bool QueryValueEnd(char c) {
  return c == '&' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || IsSpace(c);
}

// Masks the values of credential parameters of URL queries in plain text:
// "?name=value" and "&name=value".
std::string MaskQuery(std::string_view s) {
  if (s.find('=') == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    out += c;
    ++i;
    if (c != '?' && c != '&') continue;
    size_t n = i;
    while (n < s.size() && QueryNameChar(s[n])) ++n;
    if (n == i || n >= s.size() || s[n] != '=' || !IsSecretQueryName(PercentDecode(s.substr(i, n - i))))
      continue;
    out.append(s.substr(i, n + 1 - i));
    size_t v = n + 1;
    while (v < s.size() && !QueryValueEnd(s[v])) ++v;
    if (v > n + 1) out += kMaskedText;
    i = v;
  }
  return out;
}

class Masker {
 public:
  Masker(std::string_view s, int depth) : s_(s), depth_(depth) {}

  std::string Run() {
    out_.reserve(s_.size());
    while (i_ < s_.size()) {
      if (s_[i_] != '"') {
        size_t end = s_.find('"', i_);
        if (end == std::string_view::npos) end = s_.size();
        out_ += MaskQuery(s_.substr(i_, end - i_));
        i_ = end;
        continue;
      }
      const size_t end = SkipString(s_, i_);
      if (end == std::string_view::npos) {  // a line cut short inside a string
        out_ += StringValue(s_.substr(i_ + 1), false);
        i_ = s_.size();
        break;
      }
      const std::string_view raw = s_.substr(i_ + 1, end - i_ - 2);
      size_t j = end;
      while (j < s_.size() && IsSpace(s_[j])) ++j;
      const bool member = j < s_.size() && s_[j] == ':';
      if (!member) {
        out_ += StringValue(raw);
        i_ = end;
        continue;
      }
      out_.append(s_.substr(i_, j + 1 - i_));  // the name, blanks and ':'
      i_ = j + 1;
      if (IsSecretName(Unescape(raw))) MaskValue();
    }
    return std::move(out_);
  }

 private:
  // A string that is not a member name: JSON or URL queries inside it are
  // masked; the string is written as it came unless something was masked.
  std::string StringValue(std::string_view raw, bool closed = true) const {
    const std::string text = Unescape(raw);
    std::string masked;
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) ++first;
    if (depth_ < kMaxDepth && first < text.size() && (text[first] == '{' || text[first] == '['))
      masked = Masker(text, depth_ + 1).Run();
    else
      masked = MaskQuery(text);
    const char* close = closed ? "\"" : "";
    if (masked == text) return "\"" + std::string(raw) + close;
    return "\"" + Escape(masked) + close;
  }

  // The value at i_ of a credential member: every scalar in it becomes
  // "***", objects and arrays keep their shape and member names.
  void MaskValue() {
    while (i_ < s_.size() && IsSpace(s_[i_])) out_ += s_[i_++];
    if (i_ >= s_.size()) {  // the text was cut short after the name
      out_ += kMaskedText;
      return;
    }
    int nesting = 0;
    do {
      if (i_ >= s_.size()) return;
      const char c = s_[i_];
      if (c == '{' || c == '[') {
        ++nesting;
        out_ += s_[i_++];
      } else if (c == '}' || c == ']') {
        if (nesting == 0) return;  // the end of the enclosing object
        --nesting;
        out_ += s_[i_++];
      } else if (c == ',') {
        if (nesting == 0) return;
        out_ += s_[i_++];
      } else if (IsSpace(c) || c == ':') {
        out_ += s_[i_++];
      } else if (c == '"') {
        size_t end = SkipString(s_, i_);
        if (end == std::string_view::npos) end = s_.size();
        size_t j = end;
        while (j < s_.size() && IsSpace(s_[j])) ++j;
        if (nesting > 0 && j < s_.size() && s_[j] == ':')
          out_.append(s_.substr(i_, end - i_));  // a member name inside the value
        else
          out_ += std::string("\"") + kMaskedText + "\"";
        i_ = end;
      } else {
        size_t k = i_;
        while (k < s_.size() && s_[k] != ',' && s_[k] != '}' && s_[k] != ']' && s_[k] != '"' &&
               !IsSpace(s_[k]))
          ++k;
        out_ += kMaskedText;
        i_ = k;
      }
    } while (nesting > 0);
  }

  std::string_view s_;
  int depth_;
  size_t i_ = 0;
  std::string out_;
};

}  // namespace

bool IsSecretName(std::string_view name) {
  const std::vector<std::string> w = Words(name);
  if (w.empty()) return false;
  for (std::string_view last : kSecretLastWords)
    if (w.back() == last) return true;
  if (w.size() >= 2 && w.back() == "key")
    for (std::string_view owner : kSecretKeyOwners)
      if (w[w.size() - 2] == owner) return true;
  return false;
}

namespace {
bool IsSecretQueryName(std::string_view name) {
  if (IsSecretName(name)) return true;
  const std::vector<std::string> w = Words(name);
  return !w.empty() && w.back() == kSecretQueryLastWord;
}
}  // namespace

// A linear scan rather than a JSON parse: lines may be cut short, hold
// several texts, or reach megabytes.
std::string MaskSecrets(std::string_view s) { return Masker(s, 0).Run(); }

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
