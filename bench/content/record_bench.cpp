// What recording costs a frame: one live gameplay frame, headless, as the
// player has it (the objective dismissed through its button, the vehicle
// driving on the accelerator key, 1/60 s frames), in blocks of frames with
// no recorder and with the run recorder writing its file, interleaved (the
// order alternating). Prints medians, spreads and the ratio last. (How fast
// a replay runs: scripts/bench-replay.)
//
//   record_bench [--reps N] [--frames N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/register.h"
#include "content/scenes/gameplay/vehicle_state.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"
#include "engine/platform/run_recorder.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevel = 5;  // a road level that starts driving at once

std::unique_ptr<engine::Engine> Start() {
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  engine::Prefs::SetInt("SelectedLevel", kLevel);
  auto e = std::make_unique<engine::Engine>();
  engine::InstallPlatform(*e);
  content::RegisterAll(*e);
  engine::UiSystem::Of(*e);
  engine::InstallRenderer(*e, false);
  e->LoadSceneNow("Gameplay");
  e->TickFrames(2, kFrame);
  std::string why;
  auto& ui = engine::UiSystem::Of(*e);
  for (int i = 0; i < 120 && !ui.Route("ObjectiveOkButton", engine::PointerAction::Click, why); ++i) e->Tick(kFrame);
  engine::Input::FeedKey(engine::Key::Up, true);
  e->TickFrames(60, kFrame);
  return e;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Micros(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b, int frames) {
  return std::chrono::duration<double, std::micro>(b - a).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  int reps = 9, frames = 1200;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: %s [--reps N] [--frames N]\n", argv[0]);
      return 2;
    }
  }
  const std::string file = (std::filesystem::temp_directory_path() / "record_bench.t3drun").string();
  auto e = Start();
  std::vector<double> plain, recorded;
  for (int rep = 0; rep < reps; ++rep)
    for (int k = 0; k < 2; ++k) {
      const bool record = (rep % 2 ? 1 - k : k) == 1;
      std::unique_ptr<engine::RunRecorder> rec;
      if (record) {
        rec = std::make_unique<engine::RunRecorder>(*e, engine::RunHeader{}, &content::PlayerVehicleState);
        std::string why;
        if (!rec->StreamTo(file, why)) std::fprintf(stderr, "%s\n", why.c_str());
      }
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < frames; ++i) e->Tick(kFrame);
      const auto t1 = std::chrono::steady_clock::now();
      if (rec) rec->Finish();
      (record ? recorded : plain).push_back(Micros(t0, t1, frames));
    }
  engine::Input::FeedKey(engine::Key::Up, false);
  e.reset();

  std::filesystem::remove(file);

  auto line = [](const char* what, const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const double med = Median(v);
    std::printf("%-28s %7.2f us per frame (spread %.1f%%)\n", what, med, (*hi - *lo) / med * 100);
  };
  line("gameplay frame", plain);
  line("gameplay frame, recording", recorded);
  std::printf("recording / plain: ratio %.4f (%+.2f%% of a headless frame)\n", Median(recorded) / Median(plain),
              (Median(recorded) / Median(plain) - 1) * 100);
  return 0;
}
