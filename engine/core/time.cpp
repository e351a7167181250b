/*
 * Holds the frame clock's reset, the wall clock with its calendar arithmetic, and the shared
 * random generator. Wall-clock reads go through NowUnixMillis(), which prefers an installed source
 * over the system clock; the UTC and local forms are built from it by way of whole seconds. A
 * mutex guards the source and the offset, which SetSource() changes together. Dates become day
 * counts and back through the two civil-date helpers, while the random functions draw from one
 * generator, so the order of draws matters.
 */
#include "engine/core/time.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace engine {

void Time::Reset() {
  scale = 1.0f;
  delta = 0.0f;
  realDelta = 0.0f;
  fixedStep = 0.02f;
  gameTime = 0.0;
  realTime = 0.0;
  frame = 0;
  inPhysicsStep = false;
}

namespace {
std::mutex gClockMu;
std::function<int64_t()> gClockSource;
std::optional<int64_t> gOffset;

// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end. January 1970 thus belongs to
  // 1969: era 4, year 369 of it, day 306, which adds up to 719468 and gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Rounds down for days before the epoch of the count, so that doe stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}
}  // namespace

int64_t Clock::NowUnixMillis() {
  {
    std::lock_guard<std::mutex> lock(gClockMu);
    // The source runs with the lock held, so it must not call back into Clock.
    if (gClockSource) return gClockSource();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::NowUnix() {
  int64_t ms = NowUnixMillis();
  // Rounds towards minus infinity, so -1 ms belongs to second -1 and not to second 0.
  return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

int64_t Clock::LocalOffsetSeconds() {
  {
    std::lock_guard<std::mutex> lock(gClockMu);
    if (gOffset) return *gOffset;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The system's present offset, including daylight saving time.
  return local.tm_gmtoff;
}

DateTime Clock::NowUtc() { return FromUnix(NowUnix()); }
DateTime Clock::NowLocal() { return FromUnix(NowUnix() + LocalOffsetSeconds()); }

std::string Clock::FormatLocal(const DateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<DateTime> Clock::ParseLocal(const std::string& text) {
  DateTime t;
  char extra = 0;
  // The final %c catches trailing text: a seventh match means something follows the seconds.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &extra) != 6)
    return std::nullopt;
  // Refuses unpadded forms such as 2026-1-2 3:4:5, which FormatLocal does not write.
  if (text.size() != 19) return std::nullopt;
  // The month is checked first because DaysInMonth uses it as an index.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  return t;
}

int64_t Clock::ToUnix(const DateTime& t) {
  return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) *
             86400 +
         t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime Clock::FromUnix(int64_t unix) {
  // Rounds down, so -1 gives day -1 with 86399 seconds left: 1969-12-31 23:59:59.
  int64_t days = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
  int64_t rem = unix - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

int64_t Clock::SecondsBetween(const DateTime& a, const DateTime& b) { return ToUnix(a) - ToUnix(b); }

void Clock::SetSource(std::function<int64_t()> unixMillis, int64_t localOffsetSeconds) {
  std::lock_guard<std::mutex> lock(gClockMu);
  gClockSource = std::move(unixMillis);
  if (gClockSource)
    gOffset = localOffsetSeconds;
  else
    gOffset.reset();
}

namespace {
std::mt19937_64& Rng() {
  // The fixed seed makes runs repeat even when Seed is not called.
  static std::mt19937_64 rng(12345);
  return rng;
}
}  // namespace

void Random::Seed(uint64_t seed) { Rng().seed(seed); }
std::mt19937_64& Random::Engine() { return Rng(); }
uint64_t Random::Next64() { return Rng()(); }

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns without a draw, so an empty range does not shift the later values.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Rng());
}

float Random::RangeF(float a, float b) {
  if (b <= a) return a;
  std::uniform_real_distribution<float> d(a, b);
  return d(Rng());
}

float Random::Value01() { return RangeF(0.0f, 1.0f); }

}  // namespace engine
