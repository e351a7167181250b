// Preference store: durable writes per second on the file store (WAL, each
// write committed before it returns) and the cost of a read (from memory).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

struct TempStore {
  TempStore() {
    Log::SetStderr(false);
    std::string tmpl = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
    store = PrefStore::Open((dir / "prefs.db").string());
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<PrefStore> store;
};

void BM_FileSetInt(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state) t.store->SetInt("key" + std::to_string(i % 64), i), ++i;
  state.SetItemsProcessed(state.iterations());
}
// Wall time: a durable write mostly waits for the disk, not the CPU.
BENCHMARK(BM_FileSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FileSetString(benchmark::State& state) {
  TempStore t;
  // The value changes every time: SQLite skips writing a row that is
  // byte-for-byte unchanged, which would leave nothing to commit.
  std::string value(200, 'v');
  int i = 0;
  for (auto _ : state) {
    std::string n = std::to_string(i);
    value.replace(0, n.size(), n);
    t.store->SetString("key" + std::to_string(i % 64), value);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemorySetInt(benchmark::State& state) {
  auto store = PrefStore::OpenMemory();
  int i = 0;
  for (auto _ : state) store->SetInt("key" + std::to_string(i % 64), i), ++i;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemorySetInt)->Unit(benchmark::kMicrosecond);

void BM_FileGetInt(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 200; ++i) t.store->SetInt("Level" + std::to_string(i), i);
  const std::string key = "Level117";
  for (auto _ : state) benchmark::DoNotOptimize(t.store->GetInt(key));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileGetInt);

void BM_FileGetString(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 200; ++i) t.store->SetString("Name" + std::to_string(i), "Gameplay");
  const std::string key = "Name117";
  for (auto _ : state) benchmark::DoNotOptimize(t.store->GetString(key));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileGetString);

}  // namespace

BENCHMARK_MAIN();
