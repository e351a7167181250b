// The executable from outside: mistakes on the command line, and stop
// signals in headless runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/prefs.h"

namespace {

namespace fs = std::filesystem;

// Runs the built executable as a child process with a temporary directory of its own. Start forks
// and executes it, Wait collects its status and Output reads what it printed, so a test judges a
// run by its status, its text and the files it leaves in dir. StartDisplay must come before Start
// for a windowed run, because Start adds --headless while display is empty.
class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "t3d_cli_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A private X display for windowed runs; false when Xvfb cannot start.
  bool StartDisplay() {
    // Starts from a number between 100 and 499 so that parallel runs seldom meet: process 1234
    // gives 34 and tries :134 first, then moves up past each number that has a socket or lock
    // file.
    int n = 100 + static_cast<int>(getpid() % 400);
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      ++n;
    display = ":" + std::to_string(n);
    xvfb = fork();
    if (xvfb == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      // -noreset keeps the server from resetting when its last client leaves, as several runs of
      // one test share the display.
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
      // A non-zero waitpid means the server has already ended, for example with 127 when Xvfb is
      // not installed, so waiting longer is pointless.
      if (std::chrono::steady_clock::now() > end || waitpid(xvfb, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Starts the game (headless unless a display was started) on the test's
  // data directory; stderr and stdout go to dir/out.txt. The default store
  // of $XDG_DATA_HOME lies in dir/xdg.
  pid_t Start(const std::vector<std::string>& extra, bool dataDir = true) {
    std::vector<std::string> args = {T3D_EXECUTABLE};
    // A test that passes its own --seed must not get a second one. The match is on the whole word,
    // so a run with --seeds still gets --seed 1.
    if (std::find(extra.begin(), extra.end(), "--seed") == extra.end()) args.insert(args.end(), {"--seed", "1"});
    if (display.empty()) args.push_back("--headless");
    if (dataDir) args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string out = (dir / "out.txt").string();
    // Emptied before the fork: a caller that polls Output at once must not find the lines of an
    // earlier run.
    std::ofstream(out, std::ios::trunc).close();
    pid_t pid = fork();
    if (pid == 0) {
      FILE* f = freopen(out.c_str(), "w", stdout);
      // Both streams share one file position, so neither overwrites the other. The codes 120 and
      // 121 mark a failure before the game started and differ from the 2 that tests expect.
      if (!f || dup2(fileno(stdout), 2) < 0) _exit(120);
      setenv("ALSOFT_DRIVERS", "null", 1);
      setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
      if (display.empty()) {
        unsetenv("DISPLAY");
      } else {
        setenv("DISPLAY", display.c_str(), 1);
        // Keeps SDL on the private X server even when the session also offers Wayland.
        setenv("SDL_VIDEODRIVER", "x11", 1);
      }
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(121);
    }
    return pid;
  }
  // Waits for the process; -1 when it did not end in time.
  static int Wait(pid_t pid, double seconds) {
    // The result is the raw wait status, to be read with WIFEXITED or WIFSIGNALED; both are false
    // for the -1 of a timeout.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }
  std::string Output() const {
    std::ifstream in(dir / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> StoredKeys() const {
    const fs::path db = dir / "data" / "prefs.db";
    if (!fs::exists(db)) return {};
    return engine::PrefStore::Open(db.string())->Keys();
  }

  fs::path dir;
  std::string display;
  pid_t xvfb = -1;
};

TEST_F(ExecutableTest, CommandLineMistakesExitTwoAndStoreNothing) {
  fs::create_directories(dir / "a-directory");
  std::ofstream(dir / "garbage.t3d") << "frames 3\nfly to the moon\n";
  // Valid on its own, so that the case with --autoplay fails for the combination and not for the
  // file.
  std::ofstream(dir / "good.t3d") << "frames 3\n";
  std::ofstream(dir / "a-file") << "x";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is searched for as a part of the output. The levels run from 0 to 16, so 17 is
  // the first one refused, and the bad command in garbage.t3d is reported with its line, 2.
  const Case cases[] = {
      {{"--scene", "Gameplay", "--level", "9999"}, "there is no level 9999: the levels are 0 to 16"},
      {{"--level", "-7"}, "--level: \"-7\" must be 0 or more"},
      {{"--autoplay", "--level", "-5"}, "--level: \"-5\" must be 0 or more"},
      {{"--autoplay", "--level", "17"}, "there is no level 17"},
      {{"--autoplay", "--first-timer", "--level", "17"}, "there is no level 17"},
      {{"--first-timer"}, "--first-timer requires --autoplay"},
      {{"--autoplay", "--first-timer", "--seeds", "0"}, "--seeds: Value 0 not in range"},
      {{"--level", "two"}, "--level: \"two\" is not a number"},
      {{"--script", (dir / "a-directory").string()}, "is a directory, not a script file"},
      {{"--script", (dir / "missing.t3d").string()}, "cannot read the script file"},
      {{"--frames", "abc"}, "--frames: \"abc\" is not a number"},
      {{"--frames", "-1"}, "--frames: \"-1\" must be 0 or more"},
      {{"--scene", "NoSuchScene", "--level", "3"}, "scene \"NoSuchScene\" is not registered"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"--level", "17", "--scene", "Gameplay"}, "there is no level 17"},
      {{"--script", (dir / "garbage.t3d").string()}, "garbage.t3d:2: unknown command \"fly\""},
      {{"--native-sdk-delay", "nan"}, "\"nan\" is not a finite number"},
      {{"--reward-watchdog", "inf"}, "\"inf\" is not a finite number"},
      {{"--hazards"}, "--hazards requires --autoplay"},
      {{"--autoplay", "--script", (dir / "good.t3d").string()}, "excludes"},
      {{"--seed", "-5"}, "--seed: -5: a seed is 0 or more"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const int status = Wait(Start(c.args), 60);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << Output();
    EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    // main opens the store only after the options and the start scene have passed, so even the
    // directory must be missing.
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is made on disk";
  }
  // Data directories that cannot hold a store: nothing anywhere, the
  // default store included.
  const Case places[] = {
      {{"--data-dir", ""}, "--data-dir: the directory name is empty"},
      {{"--data-dir", "/dev/null"}, "--data-dir: /dev/null is not a directory"},
      {{"--data-dir", (dir / "a-file").string()}, "a-file is not a directory"},
  };
  for (const Case& c : places) {
    SCOPED_TRACE(c.args[1]);
    // Passing false leaves out the fixture's own --data-dir, so the bad one stands alone; a
    // fallback to the default store would show up in dir/xdg.
    const int status = Wait(Start(c.args, false), 60);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << Output();
    EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    EXPECT_FALSE(fs::exists(dir / "xdg"));
  }
}

TEST_F(ExecutableTest, VersionAndHelp) {
  int status = Wait(Start({"--version"}), 30);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Output(), std::string("transport3d ") + T3D_VERSION + "\n");
  status = Wait(Start({"--help"}), 30);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(Output().find("--data-dir"), std::string::npos);
}

// The frame in progress ends, the store is saved and closed (no journal
// left beside it) and the process ends by the signal it got.
TEST_F(ExecutableTest, StopSignalsEndHeadlessRunsCleanly) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    std::error_code ec;
    // Starts from nothing, so the journal and the saved level checked below come from this run.
    fs::remove_all(dir / "data", ec);
    const pid_t pid = Start({"--frames", "100000000", "--scene", "Gameplay", "--level", "2"});
    const fs::path db = dir / "data" / "prefs.db";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A signal that came before the handlers were installed would end the process at once, with no
    // stop line and no save, so the run must first be under way. After 60 s the loop gives up and
    // the assertion below prints the output.
    while (Output().find("player tag is assigned") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The journal beside the store must be there first; otherwise its absence after the stop would
    // prove nothing.
    ASSERT_TRUE(fs::exists(db.string() + "-wal")) << "the run never got going: " << Output();
    kill(pid, sig);
    const int status = Wait(pid, 30);
    ASSERT_NE(status, -1) << "still running 30 s after the signal";
    // SignalStop restores the default action and raises the signal again, so an ordinary exit,
    // even with 0, is wrong here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << Output();
    EXPECT_EQ(WTERMSIG(status), sig);
    const std::string name = sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM";
    EXPECT_NE(Output().find("Stopping on " + name + " at the end of frame"), std::string::npos) << Output();
    EXPECT_FALSE(fs::exists(db.string() + "-wal"));
    auto store = engine::PrefStore::Open(db.string());
    // main stores the requested level at start, so reading 2 from the reopened file shows that the
    // save went through.
    EXPECT_EQ(store->GetInt("SelectedLevel"), 2);
  }
}

// In a window, playing or running a script, a stop signal is handled the
// same way: one line, the store closed, the signal itself as the status.
TEST_F(ExecutableTest, StopSignalsEndWindowedAndScriptedRunsCleanly) {
  if (!StartDisplay()) GTEST_SKIP() << "no Xvfb";
  // The long wait keeps the script busy, so that the signal arrives in the middle of a command.
  std::ofstream(dir / "long.t3d") << "expect-scene Gameplay\nwait 100000\n";
  const std::vector<std::string> runs[] = {
      {"--scene", "Gameplay", "--level", "2"},
      {"--scene", "Gameplay", "--level", "2", "--script", (dir / "long.t3d").string()},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.size() > 4 ? "scripted" : "playing");
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
    const pid_t pid = Start(run);
    const fs::path db = dir / "data" / "prefs.db";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (Output().find("player tag is assigned") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(db.string() + "-wal")) << "the run never got going: " << Output();
    kill(pid, SIGTERM);
    const int status = Wait(pid, 30);
    ASSERT_NE(status, -1) << "still running 30 s after the signal";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << Output();
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const std::string out = Output();
    const size_t line = out.find("Stopping on SIGTERM at the end of frame");
    EXPECT_NE(line, std::string::npos) << out;
    // Searches from one past the match, so only a second stop line is found; after a miss, npos +
    // 1 wraps to 0 and the search covers the whole text.
    EXPECT_EQ(out.find("Stopping on", line + 1), std::string::npos) << "one line";
    EXPECT_FALSE(fs::exists(db.string() + "-wal"));
    EXPECT_EQ(engine::PrefStore::Open(db.string())->GetInt("SelectedLevel"), 2);
  }
}

}  // namespace
