// Recorded runs played back by the executable: every level and every
// scripted session comes out the same, damaged and foreign files are
// refused, a run that goes another way is stopped at the frame where it did,
// and the best run's ghost and Save replay. (A run recorded in a window:
// the window_record_replay test in app/CMakeLists.txt.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/replay/replay_check.h"
#include "engine/platform/run_file.h"

namespace {

namespace fs = std::filesystem;

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "t3d_replay_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    game = {T3D_EXECUTABLE, tmpl};
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(game.dir, ec);
  }
  std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  replay_check::Run Replay(const std::string& path) {
    return replay_check::RunGame(game, {"--replay", path}, game.dir + "/rep");
  }
  // A short recorded run of level 13 (a road level), driven by autoplay.
  std::string Recorded() {
    const std::string file = game.dir + "/run.t3drun";
    auto r = replay_check::RunGame(game, {"--seed", "1", "--autoplay", "--level", "13", "--record", file},
                                   game.dir + "/rec");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return file;
  }
  replay_check::Game game;
};

// One run of every level (the cost of one autoplay and one replay in CI);
// ExpectReplaysAsRecorded plays a level at a time for longer checks.
TEST_F(ReplayTest, EveryLevelReplaysAsRecorded) {
#ifdef T3D_SANITIZED_RUN
  // ALevelAtATime replays one level there; all of them run in the default build.
  GTEST_SKIP() << "replayed in the default build";
#endif
  const int last = replay_check::LastLevel(game);
  ASSERT_GT(last, 0);
  const auto r = replay_check::ExpectRunReplaysAsRecorded(game, "all", {"--autoplay"});
  EXPECT_EQ(r.rec.exitCode, 0) << r.rec.output;
  // Each level's result and time, as the game noted them, came out again.
  for (int level = 0; level <= last; ++level)
    EXPECT_NE(r.last.output.find("level " + std::to_string(level) + " completed at "), std::string::npos)
        << "level " << level;
}

TEST_F(ReplayTest, ALevelAtATime) { replay_check::ExpectReplaysAsRecorded(game, 3, {"--autoplay"}, 2); }

// Scripted sessions (menus, SDK panels, the mini-game path, the native SDK
// switched to "never" half-way) come out the same too.
TEST_F(ReplayTest, EveryScriptReplaysAsRecorded) {
  for (const auto& f : fs::directory_iterator(T3D_E2E_DIR)) {
    if (f.path().extension() != ".t3d") continue;
    const std::string name = f.path().stem().string();
    SCOPED_TRACE(name);
    replay_check::ExpectRunReplaysAsRecorded(game, name, {"--script", f.path().string()});
  }
  replay_check::ExpectRunReplaysAsRecorded(game, "mini_game",
                                           {"--mini-game", "--script", T3D_E2E_DIR "/../e2e_mini/mini_game.t3d"});
}

TEST_F(ReplayTest, DamagedAndForeignFilesAreRefused) {
  const std::string good = Bytes(Recorded());
  engine::RunFile run;
  std::string why;
  ASSERT_TRUE(engine::DecodeRun(good, run, why)) << why;
  engine::RunFile foreign = run;
  foreign.header.gameVersion = "0.0.1";
  std::string otherFormat = good;
  otherFormat[8] = 9;  // the format version after the magic
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;

  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 7), "cut short"},
      {"cut at a chunk", good.substr(0, good.size() - engine::EncodeEndChunk(run.summary).size()), "cut short"},
      {"a flipped byte", flipped, "corrupt"},
      {"another format version", otherFormat, "format version 9"},
      {"another game version", engine::EncodeRun(foreign), "recorded by transport3d 0.0.1"},
      {"not a run", "{\"level\": 3}", "not a recorded run"},
      {"empty", "", "not a recorded run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = game.dir + "/bad.t3drun";
    Write(path, c.bytes);
    const auto r = Replay(path);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  const auto missing = Replay(game.dir + "/no-such.t3drun");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
  // A replay is not recorded again, and a recording needs a file it can write.
  const auto both = replay_check::RunGame(game, {"--replay", game.dir + "/bad.t3drun", "--record", game.dir + "/x"},
                                          game.dir + "/both");
  EXPECT_EQ(both.exitCode, 2) << both.output;
  const auto nowhere = replay_check::RunGame(game, {"--record", game.dir + "/no/such/dir/run.t3drun"}, game.dir + "/nw");
  EXPECT_EQ(nowhere.exitCode, 2);
  EXPECT_NE(nowhere.output.find("cannot be written"), std::string::npos) << nowhere.output;
}

// A recorded run stopped by SIGINT ends its file whole: it replays.
TEST_F(ReplayTest, ARunStoppedBySignalReplays) {
  const std::string file = game.dir + "/stopped.t3drun";
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(120);
    unsetenv("DISPLAY");
    const std::string data = game.dir + "/stopped";
    execl(game.executable.c_str(), game.executable.c_str(), "--headless", "--seed", "1", "--data-dir", data.c_str(),
          "--frames", "100000000", "--record", file.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  const auto r = Replay(file);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
}

TEST_F(ReplayTest, ADepartureStopsAtItsFrame) {
  const std::string path = Recorded();
  engine::RunFile run;
  std::string why;
  ASSERT_TRUE(engine::ReadRunFile(path, run, why)) << why;
  // The vehicle recorded elsewhere at frame 400: the replay stops there.
  ASSERT_GT(run.frames.size(), 600u);
  engine::RunFile moved = run;
  moved.frames[399].stateHash ^= 1;
  Write(path, engine::EncodeRun(moved));
  auto r = Replay(path);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("departed from the recording at frame 400 "), std::string::npos) << r.output;

  // A longer frame than the one played: the vehicle goes elsewhere from there
  // on (the first frames after the level starts).
  engine::RunFile stretched = run;
  size_t frame = 0;
  for (size_t i = 0; i < run.frames.size() && !frame; ++i)
    if (!run.frames[i].input.pointers.empty() && i > 200) frame = i;
  ASSERT_GT(frame, 0u);
  stretched.frames[frame].input.pointers.clear();
  Write(path, engine::EncodeRun(stretched));
  r = Replay(path);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  const auto at = r.output.find("departed from the recording at frame ");
  ASSERT_NE(at, std::string::npos) << r.output;
  EXPECT_GT(std::stol(r.output.substr(at + 37)), static_cast<long>(frame)) << r.output;
}

}  // namespace

namespace {

// The best run of a level: kept with its recording, shown as a ghost when
// the level is played again, beaten with "New best"; and the pause panel's
// Save replay.
TEST_F(ReplayTest, BestRunGhostAndSavedReplay) {
  const std::string data = game.dir + "/player";
  const std::string ghost = data + "/ghosts/level-13.json";
  auto first = replay_check::RunGame(game, {"--seed", "1", "--autoplay", "--level", "13"}, data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(fs::exists(ghost));
  const std::string best = Bytes(ghost);
  EXPECT_NE(best.find("\"seconds\":19."), std::string::npos) << best.substr(0, 80);
  // The best run's own recording replays as it was played.
  auto again = Replay(data + "/ghosts/level-13.t3drun");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("level 13 completed at "), std::string::npos) << again.output;

  // The course level completes by itself: no new best the first time nor
  // when as fast again; a slower best is beaten.
  const std::string course = game.dir + "/course.t3d";
  auto courseRun = [&](bool newBest) {
    Write(course, std::string("set-pref int SelectedLevel 0\nscene GameplayCourse\nframes 2\n"
                              "click ObjectiveOkButton\nuntil-log \"Selected level0\" 12\nframes 2\n"
                              "click GiftCard0\nframes 2\nclick GiftDoneButton\nframes 2\n"
                              "expect-active GameCompleteScreen\n") +
                      (newBest ? "expect-active NewBestText\n" : "expect-inactive NewBestText\n"));
    return replay_check::RunGame(game, {"--seed", "1", "--script", course}, data);
  };
  auto r = courseRun(false);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string courseBest = data + "/ghosts/level-0.json";
  ASSERT_TRUE(fs::exists(courseBest));
  r = courseRun(false);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::string slower = Bytes(courseBest);
  slower.replace(slower.find("\"seconds\":") + 10, 1, "99");
  Write(courseBest, slower);
  r = courseRun(true);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Bytes(courseBest).find("\"seconds\":99"), std::string::npos);

  // Played again: the ghost drives; the pause panel switches it off (stored)
  // and saves the run for a bug report.
  const std::string script = game.dir + "/ghost.t3d";
  Write(script,
        "scene Gameplay\nframes 2\nclick ObjectiveOkButton\nframes 30\nexpect-active GhostOfBestRun\n"
        "click PauseButton\nframes 2\nclick GhostSwitch\nframes 2\nexpect-inactive GhostOfBestRun\n"
        "expect-pref int GhostOff 1\nclick SaveReplayButton\nframes 2\nexpect-active SavedReplayText\n"
        "expect-log Replay saved to\n");
  auto played = replay_check::RunGame(game, {"--seed", "1", "--level", "13", "--script", script}, data);
  EXPECT_EQ(played.exitCode, 0) << played.output;
  std::string saved;
  for (const auto& f : fs::directory_iterator(data + "/replays")) saved = f.path().string();
  ASSERT_FALSE(saved.empty());
  engine::RunFile run;
  std::string why;
  ASSERT_TRUE(engine::ReadRunFile(saved, run, why)) << why;
  EXPECT_GT(run.frames.size(), 30u);
  auto sent = Replay(saved);
  EXPECT_EQ(sent.exitCode, 0) << sent.output;

  // A level reached through the menus (its scene swapped in at the end of a
  // frame): its best run's recording starts there and replays the same.
  const std::string menus = game.dir + "/menus";
  auto newPlayer = replay_check::RunGame(game, {"--seed", "1", "--script", T3D_E2E_DIR "/new_player.t3d"}, menus);
  ASSERT_EQ(newPlayer.exitCode, 0) << newPlayer.output;
  auto cut = Replay(menus + "/ghosts/level-0.t3drun");
  EXPECT_EQ(cut.exitCode, 0) << cut.output;
  EXPECT_NE(cut.output.find("level 0 completed at "), std::string::npos) << cut.output;
}

}  // namespace
