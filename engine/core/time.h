// Frame time, the replaceable wall clock and the seeded random source.
//
// Time::delta is game time (real delta x scale); inside physics-step hooks it
// reads the fixed step, so code written for either place reads one field.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace engine {

struct Time {
  static inline float scale = 1.0f;       // any value >= 0
  static inline float delta = 0.0f;       // game seconds of this frame (or step)
  static inline float realDelta = 0.0f;   // unscaled seconds of this frame
  static inline float fixedStep = 0.02f;  // game seconds per physics step
  static inline double gameTime = 0.0;    // game seconds since start
  static inline double realTime = 0.0;    // unscaled seconds since start
  static inline int64_t frame = 0;
  static inline bool inPhysicsStep = false;

  static void Reset();
};

// Wall-clock time. Tests replace the source to move the date about.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto operator<=>(const DateTime&) const = default;
};

class Clock {
 public:
  // Seconds since 1970-01-01T00:00:00Z.
  static int64_t NowUnix();
  static int64_t NowUnixMillis();
  static DateTime NowUtc();
  static DateTime NowLocal();
  // Local offset from UTC in seconds (the replaced clock may set it).
  static int64_t LocalOffsetSeconds();

  // Local date-time text form: "yyyy-MM-dd HH:mm:ss". Written and parsed
  // by these two only, so a stored text always reads back the same.
  static std::string FormatLocal(const DateTime& t);
  static std::optional<DateTime> ParseLocal(const std::string& text);

  static int64_t ToUnix(const DateTime& utc);
  static DateTime FromUnix(int64_t unix);
  // Difference a - b in seconds.
  static int64_t SecondsBetween(const DateTime& a, const DateTime& b);

  // Replaces the wall clock; pass nullptr to return to the system clock.
  static void SetSource(std::function<int64_t()> unixMillis, int64_t localOffsetSeconds = 0);
};

// One seeded source for all randomness, so --seed N makes a run repeatable.
class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float RangeF(float minInclusive, float maxInclusive);
  static float Value01();
  static uint64_t Next64();
  static std::mt19937_64& Engine();
};

}  // namespace engine
