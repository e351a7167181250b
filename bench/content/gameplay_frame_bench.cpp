// One live gameplay frame, headless (no rendering), as the player has it:
// the objective dismissed through its button, the vehicle driving on the
// accelerator key, frames of the game's own 1/60 s. Once with the city as
// shipped and once with ten times its idle objects (nine more copies of the
// city, far off), to show that a frame does not grow with the scene.
//
// Runs the two interleaved (the order alternating), prints per scene the
// objects and components, the median time per frame, the spread
// ((max - min) / median) and how far the vehicle drove; the ratio
// (10x / 1x) comes last.
//
//   gameplay_frame_bench [--reps N] [--frames N]
//   gameplay_frame_bench --callgrind COPIES    (one run of the measured
//       frames; use valgrind --tool=callgrind --instr-atstart=no)
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/players/ui_pointer.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/city_builder.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/road_vehicle.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 5;  // a road level that starts driving at once

struct Live {
  std::unique_ptr<engine::Engine> e;
  engine::RoadVehicle* vehicle = nullptr;
  size_t components = 0;
};

std::unique_ptr<Live> Start(int copies) {
  auto live = std::make_unique<Live>();
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  engine::Prefs::SetInt("SelectedLevel", kLevel);
  live->e = std::make_unique<engine::Engine>();
  engine::Engine& e = *live->e;
  engine::InstallPlatform(e);
  content::RegisterAll(e);
  engine::UiSystem::Of(e);
  engine::InstallRenderer(e, false);
  e.LoadSceneNow("Gameplay");
  // Nine more cities, far apart: idle objects that no frame should visit.
  e.BeginBuild();
  for (int i = 1; i < copies; ++i) {
    content::CityObjects city = content::BuildCity(e, content::ShippedCity());
    city.root->GetTransform().SetPosition({i * 4000.0f, 0, 0});
  }
  e.EndBuild();
  e.TickFrames(2, kFrame);
  autoplay::UiPointer pointer;
  std::string why;
  for (int i = 0; i < 120 && !pointer.Click("ObjectiveOkButton", why); ++i) e.Tick(kFrame);
  if (!why.empty() && why.find("no active") != std::string::npos)
    std::fprintf(stderr, "objective button: %s\n", why.c_str());
  engine::Input::FeedKey(engine::Key::Up, true);
  e.TickFrames(60, kFrame);  // under way, first-frame hooks done
  for (engine::RoadVehicle* v : e.FindAll<engine::RoadVehicle>())
    if (v->CanBeControlled()) live->vehicle = v;
  for (engine::SceneObject* o : e.AllObjects()) live->components += o->Components().size();
  return live;
}

struct Run {
  double microsPerFrame = 0;
  size_t objects = 0, components = 0;
  float metres = 0;
};

Run Measure(int copies, int frames, bool callgrind) {
  auto live = Start(copies);
  engine::Engine& e = *live->e;
  const engine::Vec3 from =
      live->vehicle ? live->vehicle->Object().GetTransform().Position() : engine::Vec3(0.0f);
  if (callgrind) CALLGRIND_START_INSTRUMENTATION;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) e.Tick(kFrame);
  const auto t1 = std::chrono::steady_clock::now();
  if (callgrind) CALLGRIND_STOP_INSTRUMENTATION;
  Run r;
  r.microsPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
  r.objects = e.ObjectCount();
  r.components = live->components;
  if (live->vehicle) r.metres = glm::length(live->vehicle->Object().GetTransform().Position() - from);
  engine::Input::FeedKey(engine::Key::Up, false);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  int reps = 5, frames = 600, callgrindCopies = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--callgrind") && i + 1 < argc) callgrindCopies = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: %s [--reps N] [--frames N] [--callgrind COPIES]\n", argv[0]);
      return 2;
    }
  }
  if (callgrindCopies > 0) {
    const Run r = Measure(callgrindCopies, frames, true);
    std::printf("%d city copies: %zu objects, %zu components, drove %.0f m\n", callgrindCopies, r.objects,
                r.components, r.metres);
    return 0;
  }
  const int sizes[2] = {1, 10};
  std::vector<double> times[2];
  Run last[2];
  for (int rep = 0; rep < reps; ++rep)
    for (int k = 0; k < 2; ++k) {
      const int which = rep % 2 ? 1 - k : k;  // alternate which goes first
      last[which] = Measure(sizes[which], frames, false);
      times[which].push_back(last[which].microsPerFrame);
    }
  for (int k = 0; k < 2; ++k) {
    const auto [lo, hi] = std::minmax_element(times[k].begin(), times[k].end());
    const double med = Median(times[k]);
    std::printf("%2dx idle objects: %6zu objects, %6zu components: %7.1f us per frame (spread %.1f%%), "
                "drove %.0f m in %d frames\n",
                sizes[k], last[k].objects, last[k].components, med, (*hi - *lo) / med * 100, last[k].metres,
                frames);
  }
  std::printf("frame with 10x the idle objects / with 1x: ratio %.3fx\n", Median(times[1]) / Median(times[0]));
  return 0;
}
