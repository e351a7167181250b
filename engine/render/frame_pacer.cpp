#include "engine/render/frame_pacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int fps) {
  if (fps <= 0) {
    deadline_ = {};
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // The first frame, or one more than a period late: start the schedule afresh.
  if (deadline_ == Clock::time_point{} || now > deadline_ + period) deadline_ = now;
  deadline_ += period;
  return deadline_ > now ? deadline_ : now;
}

void FramePacer::Wait(int fps) {
  const Clock::time_point now = Clock::now();
  const Clock::time_point until = Next(now, fps);
  if (until > now) std::this_thread::sleep_until(until);
}

}  // namespace engine
