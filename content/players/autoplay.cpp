// transport3d --autoplay: plays levels through the on-screen buttons and the
// road vehicles' driving input, one progress line per level, then a table.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "content/players/autoplay_hook.h"
#include "content/players/heli_pilot.h"
#include "content/players/level_session.h"
#include "content/players/player.h"
#include "content/players/road_pilot.h"
#include "content/levels/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace app {

namespace {

// Read back only through RequestedLevel(); RunAutoplay goes by its own argument.
int gLevel = -1;

// Owns its strings, so the table can be printed after the sessions are gone.
struct Row {
  int index;
  std::string family, kind;
  double seconds;
  int frames;
  autoplay::Result result;
  std::string note;
  // Shown in the progress line only; the table leaves it out.
  std::string remarks;
};

// The session lasts for this one call. If Start() fails no player is made, but the level still
// gets its row, with whatever outcome and note the session reports.
Row Play(engine::Engine& engine, const content::LevelRecord& L) {
  autoplay::LevelSession s(engine, L);
  if (s.Start()) autoplay::MakeAutoplayPlayer()->Play(s);
  // Filled by position, so this order must follow the fields of Row.
  return {L.index, L.family, std::string(content::EnumName(L.kind)), s.GameSeconds(), s.Frames(), s.Outcome(),
          s.Note(), s.Remarks()};
}

// The column widths appear in both format strings and have to change together.
void PrintTable(const std::vector<Row>& rows) {
  std::printf("\n%-5s %-13s %-20s %8s %7s  %s\n", "level", "family", "kind", "game s", "frames", "result");
  for (const Row& r : rows)
    std::printf("%-5d %-13s %-20s %8.1f %7d  %s%s%s\n", r.index, r.family.c_str(), r.kind.c_str(), r.seconds,
                r.frames, autoplay::ResultName(r.result), r.note.empty() ? "" : ": ", r.note.c_str());
}

}  // namespace

void SetRequestedLevel(int level) {
  gLevel = level;
  // A direct start reads the level the way the game does.
  engine::Prefs::SetInt("SelectedLevel", level);
}

int RequestedLevel() { return gLevel; }

// Returns 0 when every level played was completed, 1 when at least one was not, and 2 when no
// level matches.
int RunAutoplay(engine::Engine& engine, int level) {
  const content::Catalogue& catalogue = content::ShippedCatalogue();
  // Points into the catalogue instead of copying the records, so the catalogue must stay unchanged
  // during the run.
  std::vector<const content::LevelRecord*> todo;
  for (const auto& L : catalogue.levels)
    if (level < 0 || L.index == level) todo.push_back(&L);
  if (todo.empty()) {
    std::fprintf(stderr, "autoplay: there is no level %d (the catalogue has %zu)\n", level,
                 catalogue.levels.size());
    return 2;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  std::vector<Row> rows;
  double gameTotal = 0;
  bool allOk = true;
  for (const content::LevelRecord* L : todo) {
    const auto t0 = std::chrono::steady_clock::now();
    Row r = Play(engine, *L);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameTotal += r.seconds;
    // A level that is not completed spoils the exit code but does not stop the run; the remaining
    // levels are still played.
    allOk = allOk && r.result == autoplay::Result::Completed;
    std::printf("level %2d %-13s %-20s %s in %.1f game s, %d frames (%.2f s wall)%s%s%s%s%s\n", r.index,
                r.family.c_str(), r.kind.c_str(), autoplay::ResultName(r.result), r.seconds, r.frames, wall,
                r.note.empty() ? "" : ": ", r.note.c_str(), r.remarks.empty() ? "" : " [", r.remarks.c_str(),
                r.remarks.empty() ? "" : "]");
    // Shows each line at once even when stdout is a pipe, so a long run can be followed.
    std::fflush(stdout);
    // r is moved from here, so the totals and the progress line have to come first.
    rows.push_back(std::move(r));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  PrintTable(rows);
  // 600 s of game time in 4 s of wall time prints as 150x. The wall time covers the whole loop,
  // session setup included.
  std::printf("\ngame time %.1f s, wall time %.2f s, ratio %.0fx\n", gameTotal, wall,
              wall > 0 ? gameTotal / wall : 0.0);
  engine::Prefs::Flush();
  return allOk ? 0 : 1;
}

}  // namespace app

namespace autoplay {

namespace {
// Keeps no state between levels; it only picks the road or the helicopter routine by the level's
// kind.
class AutoplayPlayer : public Player {
 public:
  std::string Name() const override { return "autoplay"; }
  void Play(LevelSession& s) override {
    if (s.Level().IsHelicopter())
      PlayHelicopterLevel(s);
    else
      PlayRoadLevel(s);
  }
};
}  // namespace

std::unique_ptr<Player> MakeAutoplayPlayer() { return std::make_unique<AutoplayPlayer>(); }

}  // namespace autoplay
