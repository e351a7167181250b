/*
 * Runs the game executable as a child process, collects its exit code and text, and builds the
 * replay checks on that. A check records a run to a file under the scratch directory, then starts
 * new processes to play it back and adds a gtest failure for a non-zero exit. The comparison
 * happens inside the game, so this code depends on its exit codes and on a few phrases it prints.
 */
#include "app/replay/replay_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace replay_check {

Run RunGame(const Game& game, const std::vector<std::string>& args, const std::string& dataDir) {
  std::vector<std::string> all = {game.executable, "--headless", "--data-dir", dataDir};
  all.insert(all.end(), args.begin(), args.end());
  const std::string out = game.dir + "/out.txt";
  pid_t pid = fork();
  if (pid == 0) {
    // Output goes to a file, not a pipe, so the parent can simply wait: a child with much to say
    // cannot block on a full pipe.
    FILE* f = freopen(out.c_str(), "w", stdout);
    if (!f || dup2(fileno(stdout), 2) < 0) _exit(120);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DISPLAY");
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached just when execv fails. _exit skips the atexit handlers and stdio buffers copied from
    // the test process by fork.
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Run r;
  // A death by signal becomes 128 plus its number, as in a shell: SIGKILL (9) gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  r.output = ss.str();
  return r;
}

int LastLevel(const Game& game) {
  const Run ask = RunGame(game, {"--level", "9999", "--frames", "0"}, game.dir + "/ask");
  const auto at = ask.output.find("the levels are 0 to ");
  // 20 is the length of the phrase searched for, so atoi starts at the number after it.
  return at == std::string::npos ? -1 : std::atoi(ask.output.c_str() + at + 20);
}

Recorded ExpectRunReplaysAsRecorded(const Game& game, const std::string& name, const std::vector<std::string>& args,
                                    int times) {
  Recorded r;
  r.file = game.dir + "/" + name + ".t3drun";
  std::vector<std::string> all = {"--seed", "1", "--record", r.file};
  all.insert(all.end(), args.begin(), args.end());
  r.rec = RunGame(game, all, game.dir + "/" + name + "-rec");
  for (int i = 0; i < times; ++i) {
    r.last = RunGame(game, {"--replay", r.file}, game.dir + "/" + name + "-rep");
    EXPECT_EQ(r.last.exitCode, 0) << "replay " << i + 1 << " of " << name << ":\n" << r.last.output;
    if (r.last.exitCode != 0) break;
  }
  return r;
}

std::string ExpectReplaysAsRecorded(const Game& game, int level, const std::vector<std::string>& drive, int times) {
  const std::string tag = "level" + std::to_string(level);
  std::vector<std::string> args = {"--level", std::to_string(level)};
  args.insert(args.end(), drive.begin(), drive.end());
  const Recorded r = ExpectRunReplaysAsRecorded(game, tag, args, times);
  EXPECT_EQ(r.rec.exitCode, 0) << "recording " << tag << ":\n" << r.rec.output;
  // The level's result and time, as the game noted them.
  const std::string noted = "level " + std::to_string(level) + " completed at ";
  if (r.rec.exitCode == 0 && r.last.exitCode == 0) {
    EXPECT_NE(r.last.output.find(noted), std::string::npos) << r.last.output;
  }
  return r.file;
}

}  // namespace replay_check
