// What the living city costs a headless frame: the same bus level ticked
// with its traffic (24 cars, 36 pedestrians) and with the traffic removed,
// the two interleaved in one process. Prints per-frame medians, their
// spread (min-max over the rounds) and the ratio last.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/players/level_session.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"
#include "game/traffic/traffic.h"

namespace {

constexpr int kRounds = 7;
constexpr int kFrames = 900;  // 30 s of game time

double MicrosPerFrame(bool withTraffic) {
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  auto e = std::make_unique<engine::Engine>();
  e->SetHeadless(true);
  engine::InstallPlatform(*e);
  content::RegisterAll(*e);
  const content::LevelRecord& level = content::ShippedCatalogue().levels[2];  // a bus, no boarding wait
  autoplay::LevelSession s(*e, level);
  if (!s.Start()) return 0;
  if (!withTraffic)
    if (Traffic* t = e->FindFirst<Traffic>()) e->Remove(&t->Object());
  s.ClickWhenShown("ObjectiveOkButton", 10);
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) s.Frame();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  engine::Log::SetStderr(false);
  std::vector<double> with, without;
  for (int r = 0; r < kRounds; ++r) {
    with.push_back(MicrosPerFrame(true));
    without.push_back(MicrosPerFrame(false));
  }
  auto row = [](const char* name, const std::vector<double>& v) {
    std::printf("%-16s median %7.1f us/frame, spread %7.1f-%7.1f\n", name, Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
  };
  row("without traffic", without);
  row("with traffic", with);
  std::printf("ratio with/without %.2f\n", Median(with) / Median(without));
  return 0;
}
