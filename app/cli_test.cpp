// The executable from outside: mistakes on the command line, and stop
// signals in headless runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/prefs.h"

namespace {

namespace fs = std::filesystem;

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "t3d_cli_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Starts the game headless on the test's data directory; stderr and
  // stdout go to dir/out.txt.
  pid_t Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {T3D_EXECUTABLE, "--headless", "--seed", "1", "--data-dir",
                                     (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string out = (dir / "out.txt").string();
    std::ofstream(out, std::ios::trunc).close();
    pid_t pid = fork();
    if (pid == 0) {
      FILE* f = freopen(out.c_str(), "w", stdout);
      if (!f || dup2(fileno(stdout), 2) < 0) _exit(120);
      setenv("ALSOFT_DRIVERS", "null", 1);
      unsetenv("DISPLAY");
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
};

TEST_F(ExecutableTest, CommandLineMistakesExitTwoAndStoreNothing) {
  fs::create_directories(dir / "a-directory");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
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
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const int status = Wait(Start(c.args), 60);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << Output();
    EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    EXPECT_TRUE(StoredKeys().empty());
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
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
    const pid_t pid = Start({"--frames", "100000000", "--scene", "Gameplay", "--level", "2"});
    const fs::path db = dir / "data" / "prefs.db";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Output().find("player tag is assigned") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(db.string() + "-wal")) << "the run never got going: " << Output();
    kill(pid, sig);
    const int status = Wait(pid, 30);
    ASSERT_NE(status, -1) << "still running 30 s after the signal";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << Output();
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_NE(Output().find(std::string("Stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") +
                            " at the end of frame"),
              std::string::npos)
        << Output();
    EXPECT_FALSE(fs::exists(db.string() + "-wal"));
    auto store = engine::PrefStore::Open(db.string());
    EXPECT_EQ(store->GetInt("SelectedLevel"), 2);
  }
}

}  // namespace
