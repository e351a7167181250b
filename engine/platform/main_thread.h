// A thread-safe queue of work for the main thread, drained once per frame
// (stage 10). Any thread may post; the work runs inside the frame.
#pragma once

#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> work);
  // Runs everything queued so far (work posted while draining waits for the next drain).
  static void Drain();
  static size_t Pending();
  // The thread that called MarkCurrent (the app and test worlds do, at start).
  static void MarkCurrent();
  static bool IsMainThread();
};

}  // namespace engine
