// The first-timer's runs come out the same when replayed: one recorded run
// per level, each level its own test so they run side by side. The replay
// check compares the result, the time, the vehicle's place and state every
// second and the log lines; here the level's result and time are also held
// against what the driver itself saw. T3D_REPLAY_TIMES sets how many times
// each recording is replayed (2; the sanitizer build's tests set 1);
// scripts/replay-trials is the long form, 50 replays a level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/replay/replay_check.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 17;  // the shipped catalogue; CoversEveryLevel keeps this true

int ReplayTimes() {
  const char* v = std::getenv("T3D_REPLAY_TIMES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 2;
}

class FirstTimerReplay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "t3d_ft_replay_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    game = {T3D_EXECUTABLE, tmpl};
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(game.dir, ec);
  }
  replay_check::Game game;
};

// The seconds of the first match's first group in text, or -1.
double Seconds(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? std::atof(m[1].str().c_str()) : -1;
}

TEST_P(FirstTimerReplay, RunReplaysAsRecorded) {
#ifdef T3D_SANITIZED_RUN
  // A sample of the levels (a bus, truck, helicopter and jeep level among them).
  if (GetParam() % 4 != 0) GTEST_SKIP() << "replayed in the default build";
#endif
  const std::string l = std::to_string(GetParam());
  const auto r = replay_check::ExpectRunReplaysAsRecorded(
      game, "level" + l, {"--level", l, "--autoplay", "--first-timer", "--seeds", "1"}, ReplayTimes());
  ASSERT_EQ(r.rec.exitCode, 0) << r.rec.output;
  // The level ended as the driver saw it end, at the time it saw.
  const double seen = Seconds(r.rec.output, "level +" + l + " seed +1 completed in ([0-9.]+) game s");
  const double noted = Seconds(r.last.output, "level " + l + " completed at ([0-9.]+) s");
  ASSERT_GT(seen, 0) << r.rec.output;
  ASSERT_GT(noted, 0) << r.last.output;
  EXPECT_NEAR(seen, noted, 0.05 + 1e-9);  // the driver prints one decimal
}

INSTANTIATE_TEST_SUITE_P(Level, FirstTimerReplay, ::testing::Range(0, kLevels));

TEST_F(FirstTimerReplay, CoversEveryLevel) { EXPECT_EQ(replay_check::LastLevel(game), kLevels - 1); }

// Each of several runs in one process reseeds the world's dice from its
// own seed between frames; a replay must reseed them at the same frame
// (else traffic, the gift cards' dice and their log lines differ).
TEST_F(FirstTimerReplay, SeveralSeedsInOneRunReplay) {
  const auto r = replay_check::ExpectRunReplaysAsRecorded(
      game, "seeds", {"--autoplay", "--first-timer", "--seeds", "2", "--level", "13"});
  EXPECT_EQ(r.rec.exitCode, 0) << r.rec.output;
}

}  // namespace
