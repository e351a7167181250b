// A headless world for tests: a fresh engine, an in-memory preference store,
// both logs captured, and frames ticked with a chosen delta.
//
//   TestWorld w;
//   auto& o = w.engine.CreateObject("Door");
//   w.Frames(10);                   // ten frames of 1/60 s
//   w.RunFor(2.0);                  // two seconds of real time
//   EXPECT_TRUE(w.log.Contains("..."));
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

class TestWorld {
 public:
  explicit TestWorld(float dt = 1.0f / 60.0f);
  ~TestWorld();

  void Frames(int n) { engine.TickFrames(n, dt); }
  void Frame() { engine.Tick(dt); }
  void RunFor(double realSeconds) { engine.RunFor(realSeconds, dt); }
  // Ticks until pred() holds or maxRealSeconds pass; returns whether it held.
  template <class P>
  bool RunUntil(P pred, double maxRealSeconds = 30.0) {
    const double end = Time::realTime + maxRealSeconds;
    while (!pred()) {
      if (Time::realTime >= end) return false;
      engine.Tick(dt);
    }
    return true;
  }

  float dt;
  LogCapture log;  // declared before the engine: it outlives the engine's last lines
  Engine engine;

 private:
  bool stderrWas_;
};

}  // namespace engine
