/*
 * Turns HTTP date texts into Unix seconds and tells whether a text is an IP address. A date is
 * first cut into words, and the number of words picks one of three layouts. Small helpers then
 * check and convert each part into a shared DateTime, and any part that does not fit makes the
 * whole result nullopt. The zone offset is kept apart and taken off at the end.
 */
#include "sdk/services/net_text.h"

#include <arpa/inet.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/time.h"

namespace Kestro {

namespace {
// Commas separate words just as blanks do, and a run of separators yields no empty word. "Sun, 06"
// gives "Sun" and "06", and the double blank in "Nov  6" does no harm, so the word count is a
// reliable guide to the layout.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// The length limit also keeps the sum within an int; callers allow four digits at most. On a bad
// character, out may already hold part of the number, so it counts only when the result is true.
bool Digits(const std::string& s, size_t minLen, size_t maxLen, int& out) {
  if (s.size() < minLen || s.size() > maxLen) return false;
  out = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// Returns 1 to 12 in any letter case, and 0 for anything else, which callers test as a failure.
int Month(const std::string& s) {
  static const std::array<const char*, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
  if (s.size() != 3) return 0;
  std::string l;
  for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < names.size(); ++i)
    if (l == names[i]) return static_cast<int>(i) + 1;
  return 0;
}

// Second 60 is let through because a leap second is written that way.
bool TimeOfDay(const std::string& s, engine::DateTime& t) {
  if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
  return Digits(s.substr(0, 2), 2, 2, t.hour) && Digits(s.substr(3, 2), 2, 2, t.minute) &&
         Digits(s.substr(6, 2), 2, 2, t.second) && t.hour < 24 && t.minute < 60 && t.second <= 60;
}

// Seconds east of UTC, or nullopt for an unknown zone.
std::optional<int64_t> Zone(const std::string& z) {
  if (z == "GMT" || z == "UTC" || z == "UT" || z == "Z") return 0;
  int hhmm = 0;
  if (z.size() == 5 && (z[0] == '+' || z[0] == '-') && Digits(z.substr(1), 4, 4, hhmm)) {
    // The four digits were read as one number: "+0530" is 530, so 530 / 100 gives 5 hours and 530
    // % 100 gives 30 minutes, 19800 seconds in all.
    const int64_t secs = (hhmm / 100) * 3600 + (hhmm % 100) * 60;
    return z[0] == '+' ? secs : -secs;
  }
  return std::nullopt;
}

bool DayValid(const engine::DateTime& t) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= days[t.month - 1];
}
}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  const std::vector<std::string> w = Words(text);
  engine::DateTime t;
  int64_t offset = 0;
  if (w.size() == 6 && w[4].find(':') != std::string::npos) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    t.month = Month(w[2]);
    if (!Digits(w[1], 1, 2, t.day) || !t.month || !Digits(w[3], 4, 4, t.year) ||
        !TimeOfDay(w[4], t))
      return std::nullopt;
    auto z = Zone(w[5]);
    if (!z) return std::nullopt;
    offset = *z;
  } else if (w.size() == 4 && w[1].size() >= 8 && w[1][2] == '-') {
    // "Sunday, 06-Nov-94 08:49:37 GMT"
    const std::string& d = w[1];
    // The search starts after the first dash at index 2. In "06-Nov-94" it finds index 6, which
    // leaves "Nov" as the month and "94" as the year, later widened to 1994.
    const size_t dash2 = d.find('-', 3);
    if (dash2 == std::string::npos) return std::nullopt;
    t.month = Month(d.substr(3, dash2 - 3));
    const std::string y = d.substr(dash2 + 1);
    if (!Digits(d.substr(0, 2), 2, 2, t.day) || !t.month || !Digits(y, 2, 4, t.year) ||
        !TimeOfDay(w[2], t))
      return std::nullopt;
    // Two-digit years: the obsolete form's readers take the nearest century.
    if (y.size() == 2) t.year += t.year < 70 ? 2000 : 1900;
    auto z = Zone(w[3]);
    if (!z) return std::nullopt;
    offset = *z;
  } else if (w.size() == 5) {
    // "Sun Nov  6 08:49:37 1994"
    t.month = Month(w[1]);
    // This layout names no zone, so offset stays 0 and the time is read as UTC.
    if (!t.month || !Digits(w[2], 1, 2, t.day) || !TimeOfDay(w[3], t) ||
        !Digits(w[4], 4, 4, t.year))
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!DayValid(t)) return std::nullopt;
  // Zones east of UTC are ahead of it, so their offset is subtracted: 08:00:00 +0800 becomes
  // 00:00:00 UTC.
  return engine::Clock::ToUnix(t) - offset;
}

bool IsIpLiteral(std::string_view text) {
  if (text.empty() || text.size() > 45) return false;
  // inet_pton reads up to the first NUL: "1.2.3.4\0/evil" would pass as
  // 1.2.3.4 and be cut short wherever it is used later.
  if (text.find('\0') != std::string_view::npos) return false;
  // inet_pton needs a terminated string, which a string_view does not promise. The 16 bytes of buf
  // hold an IPv6 address, the larger of the two.
  const std::string s(text);
  unsigned char buf[16];
  return inet_pton(AF_INET, s.c_str(), buf) == 1 || inet_pton(AF_INET6, s.c_str(), buf) == 1;
}

}  // namespace Kestro
