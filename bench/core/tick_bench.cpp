// What the frame loop costs per component: 10,000 objects with one trivial
// OnFrame each, against a bare loop of 10,000 virtual calls on the same
// components. The target is at most 1.5x the bare loop, in time and in
// instructions.
//   core_tick_bench [benchmark flags]
//   core_tick_bench --callgrind tick|bare [--frames N]   (one side, measured
//       frames only; use valgrind --tool=callgrind --instr-atstart=no, or
//       bench/core/callgrind.sh)
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using namespace engine;

constexpr int kObjects = 10000;

class Ticker : public Component {
 public:
  void OnFrame() override { ++count; }
  uint64_t count = 0;
};

struct World {
  World() {
    Log::SetStderr(false);
    for (int i = 0; i < kObjects; ++i)
      components.push_back(&engine.CreateObject("Ticker").Add<Ticker>());
    engine.Tick(1.0f / 60.0f);  // first frames out of the way
  }
  Engine engine;
  std::vector<Component*> components;
};

void BareLoop(const std::vector<Component*>& cs) {
  for (Component* c : cs) c->OnFrame();
}

void BM_EngineTick10k(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.Tick(1.0f / 60.0f);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineTick10k)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoop10k(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    BareLoop(w.components);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop10k)->Unit(benchmark::kMicrosecond);

// Both loops alternate inside one run, so the ratio is not skewed by the
// machine's state drifting between two benchmarks.
void BM_TickOverBareRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  World w;
  double tickNs = 0, bareNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.engine.Tick(1.0f / 60.0f);
    auto t1 = Clock::now();
    BareLoop(w.components);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    tickNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations()) * kObjects;
  state.counters["tick_ns_per_component"] = tickNs / n;
  state.counters["bare_ns_per_call"] = bareNs / n;
  state.counters["tick_over_bare"] = tickNs / bareNs;  // sorts last: the ratio is printed last
}
BENCHMARK(BM_TickOverBareRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The measured frames of one side, for an instruction count.
void CallgrindRun(const std::string& side, int frames) {
  World w;
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < frames; ++i) {
    if (side == "tick") {
      w.engine.Tick(1.0f / 60.0f);
    } else {
      BareLoop(w.components);
      benchmark::ClobberMemory();
    }
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  auto* first = static_cast<Ticker*>(w.components.front());
  std::printf("%s: %d frames of %d components (first ran %llu times)\n", side.c_str(), frames, kObjects,
              static_cast<unsigned long long>(first->count));
}

}  // namespace

int main(int argc, char** argv) {
  std::string side;
  int frames = 100;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--callgrind") && i + 1 < argc) side = argv[++i];
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
  }
  if (!side.empty()) {
    if (side != "tick" && side != "bare") {
      std::fprintf(stderr, "usage: %s --callgrind tick|bare [--frames N]\n", argv[0]);
      return 2;
    }
    CallgrindRun(side, frames);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
