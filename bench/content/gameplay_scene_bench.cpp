// Building the gameplay scene from its data: the city, every vehicle, the 17
// levels, the screens, and the navmesh bake that runs when a scene is built.
#include <benchmark/benchmark.h>

#include "content/register.h"
#include "engine/core/log.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"

namespace {

void BM_BuildGameplayScene(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Prefs::Use(engine::PrefStore::OpenMemory());
    engine::Prefs::SetInt("SelectedLevel", static_cast<int>(state.range(0)));
    auto e = std::make_unique<engine::Engine>();
    engine::InstallPlatform(*e);
    content::RegisterAll(*e);
    state.ResumeTiming();
    e->LoadSceneNow("Gameplay");
    benchmark::DoNotOptimize(e->ObjectCount());
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
// Level 5 parks (one bake); level 0 boards at a stop (the boarding handler
// rebakes at its first frame, not counted here).
BENCHMARK(BM_BuildGameplayScene)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
