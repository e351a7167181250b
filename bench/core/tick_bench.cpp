// What the frame loop costs per component: 10,000 objects with one trivial
// OnFrame each, against a bare loop of 10,000 virtual calls on the same
// components. The target is at most 3x the bare loop.
#include <benchmark/benchmark.h>

#include <chrono>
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
  state.counters["ratio"] = tickNs / bareNs;
}
BENCHMARK(BM_TickOverBareRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
