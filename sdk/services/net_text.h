// Readers for texts that arrive from servers: HTTP dates and IP literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kestro {

// Seconds since 1970-01-01 00:00 UTC of an HTTP "Date" value, in any of
// the three HTTP date forms:
//   "Sun, 06 Nov 1994 08:49:37 GMT"   (the preferred form)
//   "Sunday, 06-Nov-94 08:49:37 GMT"  (the obsolete form with a two-digit year)
//   "Sun Nov  6 08:49:37 1994"        (the C library's form)
// A zone other than GMT/UTC/UT or an offset ("+0800") is applied; nothing
// else is guessed.
std::optional<int64_t> ParseHttpDate(std::string_view text);

// Whether the text is exactly an IPv4 dotted quad or an IPv6 address.
bool IsIpLiteral(std::string_view text);

}  // namespace Kestro
