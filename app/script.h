// Scripted play: one command a line, '#' starts a comment.
//
//   scene NAME                 load a scene (at the end of the next frame)
//   frames N                   run N frames
//   wait SECONDS               run frames for that much unscaled time
//   until-log TEXT [TIMEOUT]   run until a log line contains TEXT (quote TEXT
//                              to give a timeout; default 60 unscaled seconds)
//   click|press|release TARGET pointer on the UI element named TARGET (object
//                              name or label text)
//   key NAME                   key down for one frame, then up ("escape" = back)
//   hold NAME / unhold NAME    key (or virtual button) down / up
//   set-pref int|string KEY VALUE
//   seed N                     seed the game's randomness again (what a
//                              gift card draws next, say)
//   expect-pref int|string KEY VALUE
//   expect-no-pref KEY
//   expect-log TEXT / expect-no-log TEXT
//   expect-scene NAME
//   expect-active NAME / expect-inactive NAME
//   expect-timescale VALUE     within 1e-6
//   screenshot FILE
//   native-sdk OUTCOME         the desktop native SDK's answers from now on:
//                              success, fail, never or cancel
//   native-sdk KEY NUMBER      its delay / video / channel / repeat (times
//                              each payment result is sent), or the
//                              bridge's rewarded-video watchdog (seconds)
//   state                      logs the player's vehicle: "state: NAME pos X Y Z
//                              speed KMH height M grounded 0|1 upright U target M"
//   expect-state FIELD OP VALUE  FIELD one of x y z speed height grounded upright
//                              target, OP one of < <= > >=
//   overturn                   turns the player's vehicle onto its roof where it
//                              stands (to try the set-back on its wheels)
//   quit
//
// The run stops at the first failed expectation and names its line.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace app {

struct ScriptCommand {
  int line = 0;
  std::string text;  // the line as written, for messages
  std::string verb;
  std::vector<std::string> args;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::vector<std::string> errors;  // "FILE:LINE: message"
};

ScriptParseResult ParseScript(const std::string& source, const std::string& fileName);

// The player's vehicle as "state" reports it. height: above whatever lies
// under it; upright: its up axis dotted with the world's up; target: the
// distance the HUD shows.
struct VehicleState {
  std::string name;
  float x = 0, y = 0, z = 0;
  float speedKmh = 0;
  float height = 0;
  bool grounded = false;
  float upright = 1;
  float target = 0;
};
// "state: Jeep pos 1.0 0.6 -3.0 speed 12.3 height 0.6 grounded 1 upright 1.0 target 42.0"
std::string FormatVehicleState(const VehicleState& s);
// The named field of s (false when no field has that name).
bool VehicleStateField(const VehicleState& s, const std::string& field, double& value);

struct ScriptOutcome {
  bool ok = true;
  bool quit = false;
  std::string failure;  // "FILE:LINE: COMMAND: what was found"
  int commandsRun = 0;
};

// The run's log as a script reads it: each distinct line once, in the order
// first written. Expectations only ask whether some line so far contains a
// text, and a run that cycles scenes writes the same lines again and again:
// a list of every line grew for as long as the run went on.
class RunLog {
 public:
  RunLog();
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  // The first line that contains fragment.
  std::optional<std::string> FindLine(const std::string& fragment) const;
  size_t DistinctLines() const;

 private:
  mutable std::mutex mu_;
  std::unordered_set<std::string> lines_;
  std::vector<const std::string*> order_;
  int sink_;
};

class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, RunLog& log, float dt);
  ScriptRunner(engine::Engine& engine, engine::LogCapture& log, float dt);
  // Called after every frame the script runs (windowed runs present it).
  std::function<void()> afterFrame;
  // The length of each frame; unset: the fixed one the runner was made with.
  std::function<float()> frameDelta;
  // Writes a screenshot; false with why when it cannot.
  std::function<bool(const std::string&, std::string&)> screenshot;
  // Carries out "native-sdk ..." (false with the failure when the words make no setting).
  std::function<bool(const std::vector<std::string>&, std::string&)> nativeSdk;
  // Reads the player's vehicle for "state" / "expect-state" (false with why
  // when there is none, for instance outside the gameplay scene).
  std::function<bool(VehicleState&, std::string&)> readState;
  // Carries out "overturn" (false with why when there is no vehicle).
  std::function<bool(std::string&)> overturn;
  // Prints each command as it runs, so a run reads as a story of what happened.
  bool echo = true;

  ScriptOutcome Run(const std::vector<ScriptCommand>& commands, const std::string& fileName);

 private:
  void Frame();
  bool Execute(const ScriptCommand& c, std::string& failure, bool& quit);
  engine::Engine& engine_;
  std::function<std::optional<std::string>(const std::string&)> findLine_;
  float dt_;
};

}  // namespace app
