// Frame time under a private Xvfb (llvmpipe) at 1280x720: a clear-only
// frame against 2,000 meshes with a full UI canvas, in the same run.
// Counters: frames per second, GL draw calls for meshes, UI draw calls.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

#ifdef T3D_BENCH_WITH_CITY
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/city_builder.h"
#include "content/scenes/time_of_day.h"
#include "engine/core/log.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"
#endif

namespace engine {
namespace {

// Each benchmark opens a window on one display shared by the whole process, fills an engine with
// objects and times whole frames: simulation, drawing, swap and the wait for GL to finish. Most of
// them go through Rig, where Open has to succeed before anything is added and Run does the timing
// and copies the renderer's counters into the report. The quality comparison drives its own engine
// instead and takes its own samples, because it switches settings between blocks of frames.
VirtualDisplay& Display() {
  static VirtualDisplay d;
  // The static's initialiser runs Start once, on the first call. It yields true even when Start
  // fails, so the message is printed once, nothing is retried, and callers get the display object
  // either way.
  static bool started = [] {
    std::string why;
    if (!d.Start(why)) std::fprintf(stderr, "no display: %s\n", why.c_str());
    return true;
  }();
  (void)started;
  return d;
}

struct Rig {
  TestWorld world;
  std::unique_ptr<Window> window;
  bool Open(benchmark::State& state) {
    Display();
    std::string why;
    WindowOptions o;
    // With vsync on, a swap could wait for the display's refresh and that wait would count as
    // frame time.
    o.vsync = false;
    window = Window::Open(o, why);
    if (!window || !window->AttachRenderer(world.engine, why)) {
      // SkipWithError only marks the run as skipped and doesn't leave the function, so callers
      // must return when Open gives false.
      state.SkipWithError(why.c_str());
      return false;
    }
    SceneObject& cam = world.engine.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 40, -120});
    cam.GetTransform().SetEulerAngles({15, 0, 0});
    cam.Add<Camera>();
    return true;
  }
  // The body runs before the members are destroyed, so GL objects are released while window and
  // engine still exist. Both checks are needed because Open can fail before there is a window or a
  // renderer.
  ~Rig() {
    if (window && window->Renderer()) window->Renderer()->ReleaseGl();
  }
  void Run(benchmark::State& state) {
    // Two untimed frames keep first-frame work out of the measurement.
    world.Frames(2);
    for (auto _ : state) {
      world.Frame();
      window->Swap();
      // Blocks until the frame's GL commands are done; without it the loop would time little more
      // than handing them over.
      glFinish();
    }
    // Read once after the loop, so these are the values the renderer holds then, not averages over
    // the run.
    const RenderStats& s = window->Renderer()->Stats();
    // kIsRate divides by the elapsed time: 120 iterations in 2 seconds report 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cameras"] = s.cameras;
    state.counters["meshes_drawn"] = s.meshesDrawn;
    state.counters["mesh_draw_calls"] = s.meshBatches;
    state.counters["ui_draw_calls"] = s.uiDrawCalls;
    state.counters["ui_elements"] = s.uiElements;
    state.counters["render_cpu_ms"] = s.cpuMilliseconds;
  }
};

void AddMeshes(Engine& e, int count) {
  MeshPtr shapes[] = {MakeBox({2, 2, 2}), MakeCylinder(1, 2, 16), MakeSphere(1, 8, 12), MakeBox({4, 1, 8}),
                      MakeRoadSegment(10, 6)};
  MaterialPtr mats[8];
  for (int i = 0; i < 8; ++i) mats[i] = Material::Colored({0.2f + 0.1f * i, 0.8f - 0.08f * i, 0.4f, 1});
  e.CreateObject("Sun").Add<Light>();
  SceneObject& water = e.CreateObject("Water");
  water.Add<MeshRenderer>(MakePlane(400, 400), Material::Water());
  for (int i = 0; i < count; ++i) {
    SceneObject& o = e.CreateObject("Prop");
    // Rows of 50, 4 apart in x and 5 in z: prop 123 has gx 23 and gz 2, so it stands at x -8, z
    // 10. With 2,000 props there are 40 rows.
    const int gx = i % 50, gz = i / 50;
    o.GetTransform().SetPosition({-100 + gx * 4.0f, 1.0f + (i % 3), gz * 5.0f});
    o.GetTransform().SetEulerAngles({0, float(i * 17 % 360), 0});
    if (i % 2) {
      // Scenes build most pieces with their own generated mesh and material.
      const float s = 1.0f + (i % 7) * 0.25f;
      // For i = 9, s is 1 + 2 * 0.25 = 1.5 and 9 divides by 3, so it is a cylinder; i = 1 gives a
      // box of 1.25 by 2 by 1.875.
      MeshPtr m = i % 3 == 0 ? MakeCylinder(s * 0.5f, s, 16) : MakeBox({s, 2, s * 1.5f});
      o.Add<MeshRenderer>(m, Material::Colored({0.3f + 0.05f * (i % 10), 0.5f, 0.6f, 1}));
    } else {
      // Even props share: i % 5 and i % 8 together give 20 different pairs of mesh and material,
      // which the 1,000 even props of the large scene repeat.
      o.Add<MeshRenderer>(shapes[i % 5], mats[i % 8]);
    }
  }
  for (int i = 0; i < 20; ++i) {
    SceneObject& s = e.CreateObject("Marker");
    s.GetTransform().SetPosition({-50 + i * 5.0f, 10, 20});
    auto& sp = s.Add<Sprite>();
    sp.facing = SpriteFacing::Billboard;
    sp.shape = SpriteShape::Arrow;
    sp.size = {3, 3};
  }
}

// A gameplay screen's worth of UI: a top bar, a minimap frame, ten
// buttons with labels, progress bars and a dialog with Chinese text.
void AddUi(Engine& e) {
  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  canvas.Add<UiRect>();
  // A null parent means the canvas itself. The return type is spelled out because a deduced one
  // would drop the reference and ask for a copy of the object.
  auto rect = [&](const char* name, Vec2 pos, Vec2 size, SceneObject* parent) -> SceneObject& {
    SceneObject& o = e.CreateObject(name, parent ? parent : &canvas);
    o.Add<UiRect>().SetAnchored({0, 0}, pos, size);
    return o;
  };
  SceneObject& bar = rect("TopBar", {0, 0}, {1280, 70}, nullptr);
  bar.Add<UiPanel>().color = {0, 0, 0, 0.5f};
  for (int i = 0; i < 3; ++i) {
    SceneObject& t = rect("Coins", {20 + i * 250.0f, 10}, {230, 50}, &bar);
    t.Add<UiImage>().color = {1, 0.8f, 0.2f, 1};
    SceneObject& l = rect("Label", {0, 0}, {230, 50}, &t);
    auto& tx = l.Add<UiText>();
    tx.text = i == 0 ? "金币 12345" : i == 1 ? "钻石 678" : "关卡 3/20";
    tx.fontSize = 28;
    tx.color = {0, 0, 0, 1};
  }
  for (int i = 0; i < 10; ++i) {
    // Five buttons to a row with gaps of 10: button 7 lands at x 20 + 2 * 130 = 280, y 560 + 75 =
    // 635.
    SceneObject& b = rect("Button", {20 + (i % 5) * 130.0f, 560 + (i / 5) * 75.0f}, {120, 65}, nullptr);
    b.Add<UiImage>().color = {0.2f, 0.5f, 0.9f, 1};
    b.Add<UiButton>();
    SceneObject& l = rect("Label", {0, 0}, {120, 65}, &b);
    l.Add<UiText>().text = i % 2 ? "加速" : "刹车";
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& p = rect("Progress", {900, 300 + i * 40.0f}, {300, 24}, nullptr);
    p.Add<UiImage>().color = {0.1f, 0.1f, 0.1f, 1};
    SceneObject& f = rect("Fill", {0, 0}, {300, 24}, &p);
    auto& im = f.Add<UiImage>();
    // Three bars fill horizontally and the last radially, at 0.25, 0.5, 0.75 and 1, so both fill
    // paths are drawn.
    im.fillMode = i == 3 ? UiFillMode::Radial360 : UiFillMode::Horizontal;
    im.SetFillAmount(0.25f * (i + 1));
    im.color = {0.2f, 0.9f, 0.3f, 1};
  }
  SceneObject& dlg = rect("Dialog", {390, 180}, {500, 300}, nullptr);
  dlg.Add<UiPanel>().color = {1, 1, 1, 0.9f};
  SceneObject& msg = rect("Message", {20, 20}, {460, 200}, &dlg);
  auto& m = msg.Add<UiText>();
  m.text = "把乘客送到目的地，然后在停车区停车五秒钟。小心不要掉进水里！";
  m.fontSize = 30;
  m.color = {0.1f, 0.1f, 0.1f, 1};
}

// Only the camera from Open exists here, which gives the cost of an empty frame to hold the other
// results against.
void BM_ClearOnlyFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.Open(state)) return;
  rig.Run(state);
}
// UseRealTime matters because the default is the main thread's CPU time, which misses llvmpipe's
// rasteriser threads.
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_UiCanvasOnly(benchmark::State& state) {
  Rig rig;
  if (!rig.Open(state)) return;
  AddUi(rig.world.engine);
  rig.Run(state);
}
BENCHMARK(BM_UiCanvasOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Scene2000MeshesWithUi(benchmark::State& state) {
  Rig rig;
  if (!rig.Open(state)) return;
  AddMeshes(rig.world.engine, 2000);
  AddUi(rig.world.engine);
  rig.Run(state);
}
BENCHMARK(BM_Scene2000MeshesWithUi)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

#ifdef T3D_BENCH_WITH_CITY
// The city of the gameplay scene with a gameplay screen's UI and a
// minimap: the scene size the game plays at.
void BM_GameplayCityWithUiAndMinimap(benchmark::State& state) {
  Rig rig;
  if (!rig.Open(state)) return;
  Engine& e = rig.world.engine;
  content::BuildCity(e, content::ShippedCity());
  e.CreateObject("Sun").Add<Light>();
  // Relies on the name Rig::Open gives its camera, so a rename there has to be made here too.
  SceneObject* cam = e.FindByName("Camera");
  cam->GetTransform().SetPosition({-60, 25, -60});
  cam->GetTransform().LookAt({0, 0, 0});
  cam->Get<Camera>()->farClip = 3000;
  SceneObject& map = e.CreateObject("MinimapCamera");
  map.GetTransform().SetPosition({0, 600, 0});
  map.GetTransform().SetEulerAngles({90, -180, 0});
  auto& mc = map.Add<Camera>();
  mc.projection = Projection::Orthographic;
  mc.orthographicSize = 150;
  // Fractions of the window: at 1280x720 this is 320 by 216 pixels, starting at x 960.
  mc.viewport = {0.75f, 0, 0.25f, 0.3f};
  mc.depth = 1;
  mc.cullingMask = kEveryLayer;
  AddUi(e);
  rig.Run(state);
}
BENCHMARK(BM_GameplayCityWithUiAndMinimap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The real gameplay scene of one level in a window, as the gameplay
// benchmarks below draw it: the store in memory, the game's own platform
// and content, the scenery built for frames.
struct GameplayWindow {
  explicit GameplayWindow(int level) : ready(UseLevel(level)) {}
  bool ready;  // the store is in place before the engine is made
  Engine engine;
  std::unique_ptr<Window> window;

  bool Open(benchmark::State& state) {
    InstallPlatform(engine);
    content::RegisterAll(engine);
    std::string why;
    WindowOptions o;
    o.vsync = false;
    window = Window::Open(o, why);
    if (!window || !window->AttachRenderer(engine, why)) {
      state.SkipWithError(why.c_str());
      return false;
    }
    engine.SetHeadless(false);
    engine.LoadSceneNow("Gameplay");
    return true;
  }

 private:
  static bool UseLevel(int level) {
    Display();
    engine::Log::SetStderr(false);
    engine::Prefs::Use(engine::PrefStore::OpenMemory());
    engine::Prefs::SetInt("SelectedLevel", level);
    return true;
  }
};

// The real gameplay scene of a bus level (city scenery, vehicles, people,
// HUD, minimap) at each graphics quality, in interleaved blocks of frames:
// "legacy" is the flat shading the renderer had before the sky, haze,
// shadows and multisampling, on the same scene. Reports the median frame
// time and its spread (10th to 90th percentile) per quality, the ratio last.
void BM_GameplaySceneByQuality(benchmark::State& state) {
  GameplayWindow g(static_cast<int>(state.range(0)));
  if (!g.Open(state)) return;
  Engine& e = g.engine;
  auto& window = g.window;
  auto frame = [&] {
    e.Tick(1.0f / 60);
    window->Swap();
    glFinish();
  };
  for (int i = 0; i < 60; ++i) frame();  // the level starts, the camera settles
  const RenderQuality qualities[] = {RenderQuality::Legacy, RenderQuality::Low, RenderQuality::High};
  const char* names[] = {"legacy", "low", "high"};
  std::vector<double> ms[3];
  RenderSystem& r = *window->Renderer();
  for (auto _ : state) {
    for (int round = 0; round < 6; ++round)
      for (int q = 0; q < 3; ++q) {
        r.SetQuality(qualities[q]);
        for (int i = 0; i < 4; ++i) frame();  // targets made again after a switch
        for (int i = 0; i < 25; ++i) {
          const auto t0 = std::chrono::steady_clock::now();
          frame();
          ms[q].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
      }
  }
  double median[3];
  for (int q = 0; q < 3; ++q) {
    auto& v = ms[q];
    std::sort(v.begin(), v.end());
    median[q] = v[v.size() / 2];
    const double p10 = v[v.size() / 10], p90 = v[v.size() * 9 / 10];
    state.counters[std::string(names[q]) + "_ms"] = median[q];
    state.counters[std::string(names[q]) + "_fps"] = 1000.0 / median[q];
    std::fprintf(stderr, "%-6s median %6.2f ms (%5.1f fps), spread %6.2f-%6.2f ms\n", names[q], median[q],
                 1000.0 / median[q], p10, p90);
  }
  const RenderStats& st = r.Stats();
  state.counters["meshes_drawn"] = st.meshesDrawn;
  state.counters["mesh_draw_calls"] = st.meshBatches;
  state.counters["shadow_casters"] = st.shadowCasters;
  std::fprintf(stderr, "ratio high/legacy %.2f, low/legacy %.2f\n", median[2] / median[0], median[1] / median[0]);
  r.ReleaseGl();
}
BENCHMARK(BM_GameplaySceneByQuality)->Arg(0)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What dusk costs: the gameplay scene of one level at the default quality,
// by day and at dusk (its lamps glowing, their halos, pools of light and
// lit windows shown) in alternating blocks of frames, the same scene and
// view on both sides. Reports the median frame time and spread per side,
// the draw calls and pieces drawn, the ratio (dusk / day) last.
void BM_GameplayDayAndDusk(benchmark::State& state) {
  GameplayWindow g(static_cast<int>(state.range(0)));
  if (!g.Open(state)) return;
  Engine& e = g.engine;
  auto& window = g.window;
  RenderSystem& r = *window->Renderer();
  r.SetQuality(RenderQuality::Low);
  auto frame = [&] {
    e.Tick(1.0f / 60);
    window->Swap();
    glFinish();
  };
  for (int i = 0; i < 60; ++i) frame();  // the level starts, the camera settles
  const char* names[] = {"day", "dusk"};
  // Wall time, and the processor time of this thread: with LP_NUM_THREADS=0
  // the rasteriser draws on it, so the second counts the work alone and
  // holds still on a loaded machine.
  std::vector<double> ms[2], cpu[2];
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
  };
  int meshes[2] = {0, 0}, calls[2] = {0, 0};
  for (auto _ : state) {
    for (int block = 0; block < 32; ++block) {
      const int side = (block + block / 2) % 2;  // day, dusk, dusk, day, ...: neither always goes first
      e.FindFirst<content::TimeOfDaySwitch>()->Show(side ? content::TimeOfDay::Dusk : content::TimeOfDay::Day);
      for (int i = 0; i < 4; ++i) frame();
      for (int i = 0; i < 25; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMs();
        frame();
        cpu[side].push_back(threadMs() - c0);
        ms[side].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      meshes[side] = r.Stats().meshesDrawn;
      calls[side] = r.Stats().meshBatches;
    }
  }
  double median[2], cpuMedian[2];
  for (int s = 0; s < 2; ++s) {
    auto& v = ms[s];
    auto& c = cpu[s];
    std::sort(v.begin(), v.end());
    std::sort(c.begin(), c.end());
    median[s] = v[v.size() / 2];
    cpuMedian[s] = c[c.size() / 2];
    state.counters[std::string(names[s]) + "_ms"] = median[s];
    state.counters[std::string(names[s]) + "_cpu_ms"] = cpuMedian[s];
    state.counters[std::string(names[s]) + "_draw_calls"] = calls[s];
    std::fprintf(stderr,
                 "%-5s median %6.2f ms (spread %6.2f-%6.2f), thread %6.2f ms (spread %6.2f-%6.2f), %d pieces in %d "
                 "draw calls\n",
                 names[s], median[s], v[v.size() / 10], v[v.size() * 9 / 10], cpuMedian[s], c[c.size() / 10],
                 c[c.size() * 9 / 10], meshes[s], calls[s]);
  }
  std::fprintf(stderr, "ratio dusk/day %.3f wall, %.3f thread\n", median[1] / median[0], cpuMedian[1] / cpuMedian[0]);
  r.ReleaseGl();
}
BENCHMARK(BM_GameplayDayAndDusk)->Arg(0)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busiest view (level 13) at the default quality with the city as
// shipped and with nine more copies of it far out of view, in alternating
// blocks of frames: the copies are shown for one block and hidden for the
// next, so both sides run the same scene in the same session. A frame that
// follows what is drawn costs the same either way: the ratio (10x / 1x)
// comes last.
//
// Under callgrind (bench/render/callgrind_idle_cities.sh) it runs four
// short blocks and counts instructions only in their measured frames, one
// dump per block named by its side, which the load does not move. The game
// is paused there once the level has started (Time::scale 0), so every
// counted frame draws the same view: a running game draws a few per cent
// more or less from one block to the next, more than the copies cost.
void BM_GameplayFrameWithIdleCities(benchmark::State& state) {
  GameplayWindow g(13);
  if (!g.Open(state)) return;
  Engine& e = g.engine;
  auto& window = g.window;
  RenderSystem& r = *window->Renderer();
  r.SetQuality(RenderQuality::Low);
  SceneObject& copies = e.CreateObject("IdleCities");
  e.BeginBuild();
  for (int i = 1; i < 10; ++i) {
    content::CityObjects city = content::BuildCity(e, content::ShippedCity());
    city.root->GetTransform().SetParent(&copies.GetTransform(), false);
    city.root->GetTransform().SetPosition({i * 4000.0f, 0, 4000.0f});
  }
  e.EndBuild();
  auto frame = [&] {
    e.Tick(1.0f / 60);
    window->Swap();
    glFinish();
  };
  const bool counting = RUNNING_ON_VALGRIND;
  const int blocks = counting ? 4 : 12, measured = counting ? 6 : 25;
  for (int i = 0; i < 60; ++i) frame();  // the level starts, the camera settles
  if (counting) Time::scale = 0.0f;
  std::vector<double> ms[2];
  int drawn[2] = {0, 0};
  for (auto _ : state) {
    for (int block = 0; block < blocks; ++block) {
      const int side = block % 2;  // 0: the shipped city alone, 1: with nine idle copies
      copies.SetActive(side == 1);
      for (int i = 0; i < 15; ++i) frame();  // shown pieces settle into the index
      if (counting) CALLGRIND_START_INSTRUMENTATION;
      for (int i = 0; i < measured; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms[side].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      if (counting) {
        CALLGRIND_DUMP_STATS_AT(side ? "idle-cities-10x" : "idle-cities-1x");
        CALLGRIND_STOP_INSTRUMENTATION;
      }
      drawn[side] = r.Stats().meshesDrawn;
    }
  }
  const char* names[] = {"1x", "10x"};
  double median[2];
  for (int side = 0; side < 2; ++side) {
    auto& v = ms[side];
    std::sort(v.begin(), v.end());
    median[side] = v[v.size() / 2];
    state.counters[std::string("city_") + names[side] + "_ms"] = median[side];
    std::fprintf(stderr, "%-3s cities: median %6.2f ms (%5.1f fps), spread %6.2f-%6.2f ms, %d pieces drawn\n",
                 names[side], median[side], 1000.0 / median[side], v[v.size() / 10], v[v.size() * 9 / 10],
                 drawn[side]);
  }
  std::fprintf(stderr, "ratio 10x/1x %.3f\n", median[1] / median[0]);
  Time::scale = 1.0f;
  r.ReleaseGl();
}
BENCHMARK(BM_GameplayFrameWithIdleCities)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace engine

// Defines main, so it has to stay outside the namespaces.
BENCHMARK_MAIN();
