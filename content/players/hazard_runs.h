// transport3d --autoplay --hazards: for each level, its vehicle is driven
// (through the on-screen pedal and steering buttons, one finger) or flown
// (the hold buttons) into the lake and, in a second run, at the city's edge.
// The lake must fail the level a second after the touch; at the edge a road
// vehicle must be held by the rail, a helicopter that flies out over the rim
// must fail the level.
#pragma once

#include <string>

#include "content/players/player.h"

namespace autoplay {

class LevelSession;

enum class HazardRun { Lake, Edge };
const char* HazardRunName(HazardRun r);

struct HazardVerdict {
  bool ok = false;
  std::string what;  // what happened, in a few words
};

// Plays one run in a started session and judges it.
HazardVerdict PlayHazardRun(LevelSession& s, HazardRun run);

// One run as a player; the verdict is there once it has played.
class HazardPlayer : public Player {
 public:
  explicit HazardPlayer(HazardRun run) : run_(run) {}
  std::string Name() const override { return std::string("hazard ") + HazardRunName(run_); }
  void Play(LevelSession& s) override { verdict_ = PlayHazardRun(s, run_); }
  const HazardVerdict& Verdict() const { return verdict_; }

 private:
  HazardRun run_;
  HazardVerdict verdict_;
};

}  // namespace autoplay
