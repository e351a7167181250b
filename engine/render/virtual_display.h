// A private X display for window tests and benchmarks: starts Xvfb on a
// free display number, points DISPLAY (and SDL) at it, and stops it again.
//
//   engine::VirtualDisplay display;
//   if (!display.Start(why)) GTEST_SKIP() << why;
#pragma once

#include <string>
#include <sys/types.h>

namespace engine {

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay() { Stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // False (with why) when Xvfb is missing or does not come up in time.
  bool Start(std::string& why, int width = 1280, int height = 720);
  void Stop();
  int Number() const { return number_; }

 private:
  pid_t pid_ = -1;
  int number_ = -1;
  std::string oldDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace engine
