// Navmesh bake of a gameplay-sized city, path queries over it, and the
// per-frame cost of 100 walking agents.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"

namespace {

using namespace engine;

// 1 km x 1 km: 10 x 10 blocks of 100 m. Streets (14 m) are the ground
// itself; each block has a raised pavement ring (3 m wide, 15 cm high),
// four buildings as obstacles and a bus-stop platform.
struct City {
  Engine engine;
  explicit City(int blocks = 10) {
    Log::SetStderr(false);
    float side = blocks * 100.0f;
    engine.CreateObject("Ground").Add<NavWalkable>().SetBox({side / 2, -0.1f, side / 2},
                                                            {side, 0.2f, side});
    for (int bx = 0; bx < blocks; ++bx)
      for (int bz = 0; bz < blocks; ++bz) {
        Vec3 c(bx * 100.0f + 50, 0, bz * 100.0f + 50);
        auto& block = engine.CreateObject("Block");
        block.GetTransform().SetPosition(c);
        const float inner = 86, ring = 3;
        auto piece = [&](Vec3 at, Vec3 size) {
          engine.CreateObject("Pavement", &block).Add<NavWalkable>().SetBox(at, size);
        };
        piece({0, 0.075f, inner / 2 - ring / 2}, {inner, 0.15f, ring});
        piece({0, 0.075f, -inner / 2 + ring / 2}, {inner, 0.15f, ring});
        piece({inner / 2 - ring / 2, 0.075f, 0}, {ring, 0.15f, inner - 2 * ring});
        piece({-inner / 2 + ring / 2, 0.075f, 0}, {ring, 0.15f, inner - 2 * ring});
        piece({0, 0.15f, inner / 2 + 2}, {12, 0.3f, 2.5f});  // bus-stop platform
        for (int q = 0; q < 4; ++q) {
          float sx = (q & 1) ? 20.0f : -20.0f, sz = (q & 2) ? 20.0f : -20.0f;
          engine.CreateObject("Building", &block).Add<NavObstacle>().SetBox({sx, 10, sz},
                                                                           {34, 20, 34});
        }
      }
    for (NavWalkable* w : engine.FindAll<NavWalkable>()) w->Collect(walkable);
    for (NavObstacle* o : engine.FindAll<NavObstacle>()) {
      std::vector<Vec3> c(8);
      o->Corners(c.data());
      obstacles.push_back(std::move(c));
    }
  }
  // A cold bake: bake something else small, so no tile of the city is kept.
  void ClearCache(NavMesh& nav) {
    NavTriangles t;
    t.AddBox(Mat4(1.0f), {-5000, 0, -5000}, {1, 0.1f, 1});
    nav.Bake(t, {});
  }
  NavTriangles walkable;
  std::vector<std::vector<Vec3>> obstacles;
};

// One thread, per partition (0 watershed, 1 monotone, 2 layers), with or
// without detail heights, and per cell size (cm): what each choice costs.
void BM_BakeCitySingleThread(benchmark::State& state) {
  City city;
  NavMesh& nav = NavMesh::Of(city.engine);
  nav.settings.threads = 1;
  nav.settings.partition = static_cast<NavBakeSettings::Partition>(state.range(0));
  nav.settings.detailHeights = state.range(1) != 0;
  nav.settings.cellSize = state.range(2) / 100.0f;
  NavBakeStats stats;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nav.Bake(city.walkable, city.obstacles));
    state.PauseTiming();
    stats = nav.LastBake();
    city.ClearCache(nav);
    state.ResumeTiming();
  }
  state.counters["polygons"] = stats.polygons;
}
BENCHMARK(BM_BakeCitySingleThread)
    ->ArgsProduct({{0, 2}, {0, 1}, {30}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// All cores, default settings; per cell size (cm) and city side (blocks of
// 100 m); cold (no tile reused).
void BM_BakeCityCold(benchmark::State& state) {
  City city(static_cast<int>(state.range(1)));
  NavMesh& nav = NavMesh::Of(city.engine);
  nav.settings.cellSize = state.range(0) / 100.0f;
  NavBakeStats stats;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nav.Bake(city.walkable, city.obstacles));
    state.PauseTiming();
    stats = nav.LastBake();
    city.ClearCache(nav);
    state.ResumeTiming();
  }
  state.counters["tiles"] = stats.tiles;
  state.counters["polygons"] = stats.polygons;
}
BENCHMARK(BM_BakeCityCold)
    ->Args({30, 10})
    ->Args({40, 10})
    ->Args({50, 10})
    ->Args({30, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A rebake after a bus drove 200 m (its floor and seats moved), as when
// passengers leave it at the destination, and a rebake with nothing changed
// (a level restart reloading the same scene).
void BM_RebakeAfterBusMoved(benchmark::State& state) {
  City city;
  NavMesh& nav = NavMesh::Of(city.engine);
  auto& bus = city.engine.CreateObject("Bus");
  bus.GetTransform().SetPosition({107, 0, 250});
  city.engine.CreateObject("Floor", &bus).Add<NavWalkable>().SetBox({0, 0.15f, 0}, {2.5f, 0.3f, 11});
  city.engine.CreateObject("Seats", &bus).Add<NavObstacle>().SetBox({0.8f, 0.8f, 0}, {0.6f, 1, 8});
  nav.Rebake();
  bool moved = state.range(0) != 0;
  float x = 107;
  for (auto _ : state) {
    if (moved) {
      x = x > 300 ? 107 : x + 200;
      bus.GetTransform().SetPosition({x, 0, 250});
    }
    benchmark::DoNotOptimize(nav.Rebake());
  }
  state.counters["rebaked"] = nav.LastBake().tiles - nav.LastBake().cachedTiles;
}
BENCHMARK(BM_RebakeAfterBusMoved)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Street-level points: the middle of the streets between the blocks.
Vec3 StreetPoint(std::mt19937& rng) {
  std::uniform_int_distribution<int> line(0, 10);
  std::uniform_real_distribution<float> along(5, 995);
  return std::uniform_int_distribution<int>(0, 1)(rng) ? Vec3(line(rng) * 100.0f, 0, along(rng))
                                                       : Vec3(along(rng), 0, line(rng) * 100.0f);
}

void BM_PathQuery(benchmark::State& state) {
  City city;
  NavMesh& nav = NavMesh::Of(city.engine);
  nav.Rebake();
  std::mt19937 rng(7);
  std::vector<std::pair<Vec3, Vec3>> pairs;
  for (int i = 0; i < 256; ++i) pairs.emplace_back(StreetPoint(rng), StreetPoint(rng));
  size_t i = 0, found = 0;
  double length = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    NavPath p = nav.FindPath(a, b);
    found += p.found;
    length += p.length;
  }
  state.counters["found%"] = 100.0 * found / state.iterations();
  state.counters["avg_m"] = length / state.iterations();
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

void BM_Agents100(benchmark::State& state) {
  City city;
  NavMesh& nav = NavMesh::Of(city.engine);
  nav.Rebake();
  std::mt19937 rng(11);
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    auto& o = city.engine.CreateObject("Walker");
    o.GetTransform().SetPosition(StreetPoint(rng));
    auto& a = o.Add<NavAgent>();
    a.speed = 1.5f;
    a.SetDestination(StreetPoint(rng));
    agents.push_back(&a);
  }
  int replans = 0;
  for (auto _ : state) {
    nav.UpdateAgents(1.0f / 60.0f);
    for (NavAgent* a : agents)
      if (!a->HasPath() || a->RemainingDistance() <= a->stoppingDistance) {
        a->SetDestination(StreetPoint(rng));
        ++replans;
      }
  }
  state.counters["replans"] = replans;
}
BENCHMARK(BM_Agents100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
