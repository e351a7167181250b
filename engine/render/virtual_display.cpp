/*
 * Spawns an Xvfb child process on an unused display number and waits for its socket file before
 * pointing this process's DISPLAY at it. The child's pid doubles as the running flag: Start
 * returns at once while it is set, and Stop ends the child, then puts the earlier DISPLAY back.
 */
#include "engine/render/virtual_display.h"

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

namespace {
bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}
}  // namespace

bool VirtualDisplay::Start(std::string& why, int width, int height) {
  if (pid_ > 0) return true;
  const char* xvfb = "/usr/bin/Xvfb";
  if (!Exists(xvfb)) {
    why = "Xvfb is not installed (package xvfb)";
    return false;
  }
  // Several test processes start displays at once: try numbers until one
  // Xvfb stays up with its socket.
  const int base = 100 + static_cast<int>(getpid() % 400);
  // With pid 1234 the first try is 100 + 34 = 134, then 141, 148 and so on, up to 267.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int n = base + attempt * 7;
    const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
    // A lock file without a socket still means the number is claimed, so either one rules it out.
    if (Exists(sock) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    const std::string disp = ":" + std::to_string(n);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {xvfb, disp, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // argv holds bare pointers into args, so args must stay unchanged until the spawn; the null
    // entry ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, xvfb, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      why = "cannot start Xvfb";
      return false;
    }
    bool up = false;
    for (int i = 0; i < 200; ++i) {  // up to 10 s
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (number taken)
      if (Exists(sock)) {
        up = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      continue;
    }
    pid_ = pid;
    number_ = n;
    // The old value is copied into a string before setenv, which may invalidate the pointer from
    // getenv.
    const char* old = std::getenv("DISPLAY");
    hadDisplay_ = old != nullptr;
    oldDisplay_ = old ? old : "";
    setenv("DISPLAY", disp.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
  }
  why = "Xvfb did not come up on any display number";
  return false;
}

void VirtualDisplay::Stop() {
  // Also keeps kill from being called with -1, which would signal every process this user may
  // signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  if (hadDisplay_)
    setenv("DISPLAY", oldDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace engine
