// The first-timer: a driver that plays like a person new to the game. It
// uses the player's controls only (the on-screen buttons, a thumb on each
// side) and sees only what the screen shows (ScreenView): the HUD's target
// distance, speed and height, the arrows, the objective, the streets of the
// minimap. It knows no route. It reacts a quarter of a second late, steers
// too much or too little, lets go of buttons too late and takes its time
// over the objective; the seed draws how much of each.
//
//   transport3d --headless --autoplay --first-timer [--level N] [--seeds 20]
#pragma once

#include <string>

#include "content/players/level_session.h"

namespace engine {
class Engine;
}

namespace autoplay {

// How one first-timer plays, drawn from its seed.
struct FirstTimerTraits {
  float reactionSeconds = 0.25f;  // what it acts on is this old
  float steerGain = 1.0f;         // < 1 under-steers, > 1 over-steers
  float lateReleaseMax = 0.3f;    // s: a button is let go up to this much too late
  float cruiseFactor = 1.0f;      // how fast it likes to drive
  float readingSeconds = 2.0f;    // over the objective dialog
  float climbTo = 35.0f;          // m: the height it climbs to before flying off
  float slowDownAt = 25.0f;       // m from a helicopter's target: lets go of forward
  static FirstTimerTraits Draw(unsigned seed);
};

struct FirstTimerRun {
  Result result = Result::Playing;
  double seconds = 0;
  std::string note;
};

// Plays level (global index) once with the first-timer of seed, in engine
// (the gameplay scene is loaded for it; the game's random numbers are
// seeded with seed first, so a run repeats). The entry point for other tools.
FirstTimerRun PlayFirstTimer(engine::Engine& engine, int level, unsigned seed);

// --autoplay --first-timer: seeds 1..seeds on level (every level when < 0);
// a line per run, then per level the completion rate and the median time.
// The exit code is 0 when every level was completed in at least 90 % of
// its runs within its time limit.
int RunFirstTimers(engine::Engine& engine, int level, int seeds);

}  // namespace autoplay
