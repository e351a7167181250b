// Keeps a windowed loop at or below a frame-rate cap: after each shown
// frame, Wait sleeps out the rest of the frame's share of time, so a menu
// that draws in 2 ms does not spin the processor for the other 14.
//
//   engine::FramePacer pacer;
//   while (running) { engine.Tick(dt); window.Swap(); pacer.Wait(60); }
//
// A frame that ran late moves the schedule on instead of being caught up
// by a burst of frames without sleep. Cap 0: no cap.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // When the frame that ends at now should hand over to the next one.
  Clock::time_point Next(Clock::time_point now, int fps);
  void Wait(int fps);

 private:
  Clock::time_point deadline_{};
};

}  // namespace engine
