/*
 * Plays levels with simulated newcomers, whose habits come from a seed, and reports how many of
 * their runs succeed. RunFirstTimers goes through levels and seeds, PlayFirstTimer sets up the
 * session for one run, and FirstTimer supplies the callback that acts in it. That callback first
 * takes in the screen, then either deals with the objective dialog or passes the frame to the road
 * or helicopter driver. The drivers decide from the delayed view and act through Want and Tap,
 * which add the late release and the gap between taps. Look must run before Seen is used, because
 * the history starts empty.
 */
#include "content/players/first_timer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "content/levels/level_data.h"
#include "content/players/first_timer_hands.h"
#include "content/players/player.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/run_recorder.h"

namespace autoplay {

namespace {

// The share of a level's runs that must end completed within its time.
constexpr double kPassRate = 0.9;

class FirstTimer : public Player {
 public:
  explicit FirstTimer(unsigned seed) : seed_(seed), traits_(FirstTimerTraits::Draw(seed)) {}
  std::string Name() const override { return "first-timer " + std::to_string(seed_); }

  void Play(LevelSession& s) override {
    // The drivers and the trace callback below all refer to this object, so it has to outlive the
    // wait. The drivers keep their own state from frame to frame and are therefore made once per
    // play.
    FirstTimerHands hands(s, traits_, seed_);
    RoadFirstTimer road(hands);
    HeliFirstTimer heli(hands);
    int okShownAt = -1;
    s.SetTraceDetail([&] {
      const ScreenView& v = hands.Seen();
      char line[200];
      // A missing distance, speed or height prints as -1, but a missing arrow or climb prints as
      // 0. Text beyond the buffer is cut off.
      std::snprintf(line, sizeof line, "sees target %.0f m arrow %.0f speed %.0f height %.0f climb %.1f%s%s  holds [%s] [%s] [%s]",
                    v.targetMetres.value_or(-1), v.arrowDegrees.value_or(0), v.speedKmh.value_or(-1),
                    v.heightMetres.value_or(-1), v.climb.value_or(0), v.ringShown ? " ring" : "",
                    v.playing ? "" : " no controls", hands.Held(kTapFinger).c_str(), hands.Held(kPedalFinger).c_str(),
                    hands.Held(kSteerFinger).c_str());
      return std::string(line);
    });
    // The condition is never true, so it cannot end the play. The wait gets 5 s more than the
    // level allows, 125 s for a limit of 120, so the limit is reached first.
    s.WaitUntil([] { return false; }, s.Level().timeLimit + 5.0f, "playing", [&] {
      hands.Look();
      const ScreenView& v = hands.Seen();
      if (v.Shows("ObjectiveOkButton")) {
        // Reads the objective first, then taps OK.
        // Counted in frames: behind the dialog game time all but stands still.
        if (okShownAt < 0) okShownAt = s.Frames();
        // With frames of 0.02 s, a reading time of 2 s takes about 100 frames. After that a tap is
        // asked for in each frame until the delayed view loses the button; Tap drops the surplus.
        if ((s.Frames() - okShownAt) * kFrameDelta >= traits_.readingSeconds) hands.Tap("ObjectiveOkButton");
        return;
      }
      if (v.helicopter)
        heli.Frame();
      else
        road.Frame();
    });
    s.Pointer().LetGoAll();
    // The callback holds references to locals of this method, while the session lives on after it
    // returns.
    s.SetTraceDetail({});
  }

 private:
  unsigned seed_;
  FirstTimerTraits traits_;
};

}  // namespace

FirstTimerTraits FirstTimerTraits::Draw(unsigned seed) {
  // The unsigned product wraps around, which sets neighbouring seeds far apart: with 32 bits, seed
  // 1 gives 2654435778 and seed 2 gives 1013904243.
  std::mt19937 rng(seed * 2654435761u + 17u);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  FirstTimerTraits t;
  // All traits come from one sequence, so adding or reordering a draw changes the later traits of
  // every seed. The reaction time is not drawn and keeps its default.
  t.steerGain = u(0.6f, 1.6f);
  t.lateReleaseMax = u(0.1f, 0.4f);
  t.cruiseFactor = u(0.8f, 1.15f);
  t.readingSeconds = u(1.0f, 4.0f);
  t.climbTo = u(28.0f, 45.0f);
  t.slowDownAt = u(15.0f, 35.0f);
  return t;
}

FirstTimerHands::FirstTimerHands(LevelSession& s, const FirstTimerTraits& traits, unsigned seed)
    : s_(s), traits_(traits), rng_(seed), reader_(s.GetEngine()) {}

void FirstTimerHands::Look() {
  history_.push_back(reader_.Read());
  // With frames of 0.02 s, 0.25 s gives 12 + 1 = 13 views, so the front one is 12 frames old.
  // Until the queue has filled, the front stays the very first view.
  const size_t keep = static_cast<size_t>(traits_.reactionSeconds / kFrameDelta) + 1;
  while (history_.size() > keep) history_.pop_front();
}

void FirstTimerHands::Want(int finger, const std::string& button) {
  const std::string& held = s_.Pointer().Held(finger);
  // Wanting the held button again cancels a pending release.
  if (button == held) {
    releaseAt_.erase(finger);
    return;
  }
  if (!held.empty()) {
    auto it = releaseAt_.find(finger);
    // The delay is drawn once, when the change is first wanted, and later calls keep it. With a
    // draw of 0.2 s at 10.0 s, the old button stays down until 10.2 s, and the button wanted by
    // then takes over.
    if (it == releaseAt_.end()) it = releaseAt_.emplace(finger, Now_s() + Uniform(0.0f, traits_.lateReleaseMax)).first;
    if (Now_s() < it->second) return;
  }
  releaseAt_.erase(finger);
  s_.Pointer().Hold(button, false, finger);
}

// A tap that comes too soon is dropped, not queued, so callers keep asking. After a tap at frame
// 100 the next can go through at frame 140.
void FirstTimerHands::Tap(const std::string& button) {
  // Frames, not game time: dialogs slow the world down.
  if (s_.Frames() - lastTap_ < 40) return;
  lastTap_ = s_.Frames();
  std::string why;
  s_.Pointer().Click(button, why);
}

FirstTimerRun PlayFirstTimer(engine::Engine& engine, int level, unsigned seed) {
  const content::Catalogue& catalogue = content::ShippedCatalogue();
  FirstTimerRun run;
  // The level is used as a position in the vector, while RunFirstTimers passes L.index, so the two
  // must agree.
  if (level < 0 || level >= static_cast<int>(catalogue.levels.size())) {
    run.result = Result::Stuck;
    run.note = "there is no level " + std::to_string(level);
    return run;
  }
  // The world's own dice (traffic, the cockpit wheel's shake) start from the
  // seed too, so a run plays the same whatever ran before it; a replay
  // seeds them at the same frame.
  engine::Random::Seed(seed);
  engine::NoteDriverSetting("seed", std::to_string(seed));
  LevelSession s(engine, catalogue.levels[level]);
  if (s.Start()) MakeFirstTimer(seed)->Play(s);
  run.result = s.Outcome();
  run.seconds = s.GameSeconds();
  run.note = s.Note();
  return run;
}

std::unique_ptr<Player> MakeFirstTimer(unsigned seed) { return std::make_unique<FirstTimer>(seed); }

int RunFirstTimers(engine::Engine& engine, int level, int seeds) {
  const content::Catalogue& catalogue = content::ShippedCatalogue();
  std::vector<int> levels;
  for (const auto& L : catalogue.levels)
    if (level < 0 || L.index == level) levels.push_back(L.index);
  if (levels.empty() || seeds < 1) {
    std::fprintf(stderr, "first-timer: there is no level %d (the catalogue has %zu), or no seeds (%d)\n", level,
                 catalogue.levels.size(), seeds);
    return 2;
  }
  struct Row {
    int level;
    int done = 0, runs = 0;
    // Completed runs only, so failures do not affect the median.
    std::vector<double> times;
  };
  std::vector<Row> rows;
  bool ok = true;
  for (int l : levels) {
    Row r;
    r.level = l;
    for (int seed = 1; seed <= seeds; ++seed) {
      const FirstTimerRun run = PlayFirstTimer(engine, l, static_cast<unsigned>(seed));
      ++r.runs;
      if (run.result == Result::Completed) {
        ++r.done;
        r.times.push_back(run.seconds);
      }
      std::printf("level %2d seed %2d %s in %.1f game s%s%s\n", l, seed, ResultName(run.result), run.seconds,
                  run.note.empty() ? "" : ": ", run.note.c_str());
      std::fflush(stdout);
    }
    // Of 20 runs 18 must be completed, of 5 runs all 5, since 4.5 is needed. The small margin
    // keeps rounding in the product from failing an exact 90 %.
    ok = ok && r.done >= kPassRate * r.runs - 1e-9;
    rows.push_back(std::move(r));
  }
  std::printf("\n%-5s %-11s %8s\n", "level", "completed", "median s");
  for (Row& r : rows) {
    std::sort(r.times.begin(), r.times.end());
    // For an even count this is the upper of the two middle times, the third of four; with no
    // completed run it prints 0.
    const double median = r.times.empty() ? 0.0 : r.times[r.times.size() / 2];
    std::printf("%-5d %3d/%-3d %3.0f%% %8.1f\n", r.level, r.done, r.runs, 100.0 * r.done / r.runs, median);
  }
  engine::Prefs::Flush();
  return ok ? 0 : 1;
}

}  // namespace autoplay
