/*
 * Keeps one process-wide recorder for the current run and plays recorded runs back. Recording goes
 * in order: StartRecording creates the recorder, StreamRecording may attach a file to it, and
 * FinishRecording closes that file and drops the recorder. The last two do nothing when no
 * recorder exists. Playback is separate: LoadReplay vets the file, and PlayReplay ticks the engine
 * with the recorded frame times, then turns what the player found into an exit code.
 */
#include "app/run_record_cli.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/presentation.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "content/scenes/gameplay/vehicle_state.h"
#include "engine/platform/platform.h"
#include "engine/platform/run_recorder.h"

namespace app {

namespace {
std::unique_ptr<engine::RunRecorder> gRecorder;
std::string gRecordPath;
}  // namespace

bool LoadReplay(const std::string& path, const std::string& version, engine::RunFile& run) {
  std::string why;
  if (!engine::ReadRunFile(path, run, why)) {
    std::fprintf(stderr, "--replay: %s\n", why.c_str());
    return false;
  }
  // Versions must be equal as text; an older recording is refused just as a newer one is.
  if (run.header.gameVersion != version) {
    std::fprintf(stderr, "--replay: %s was recorded by transport3d %s; this is %s, which replays only its own runs\n",
                 path.c_str(), run.header.gameVersion.c_str(), version.c_str());
    return false;
  }
  return true;
}

void StartRecording(engine::Engine& engine, engine::RunHeader header) {
  gRecorder = std::make_unique<engine::RunRecorder>(engine, std::move(header), &content::PlayerVehicleState);
}

bool StreamRecording(const std::string& path, bool windowed) {
  if (!gRecorder) return true;
  // The native SDK's stand-in waits for a player in a window and answers by
  // itself without one; a replay answers as the recording did.
  gRecorder->SetSetting("native-sdk-interactive", windowed ? "1" : "0");
  // Stored even when empty, since FinishRecording decides by it whether there is a file to end and
  // report.
  gRecordPath = path;
  if (path.empty()) return true;
  std::string why;
  if (!gRecorder->StreamTo(path, why)) {
    std::fprintf(stderr, "--record: %s\n", why.c_str());
    // With the recorder gone, a later FinishRecording returns at once and does not claim that
    // frames were written.
    gRecorder.reset();
    return false;
  }
  return true;
}

void FinishRecording() {
  if (!gRecorder) return;
  if (!gRecordPath.empty()) {
    gRecorder->Finish();
    std::fprintf(stderr, "recorded %lld frames (%.1f s) to %s\n", static_cast<long long>(gRecorder->Frames()),
                 engine::Time::realTime, gRecordPath.c_str());
  }
  gRecorder.reset();
}

int PlayReplay(engine::Engine& engine, engine::RunFile run, bool windowed) {
  engine::RunPlayer player(engine, std::move(run), &content::PlayerVehicleState);
  // A window's own keys: Space pauses, 1, 2 and 4 set the pace.
  bool paused = false;
  double speed = 1;
  if (windowed)
    engine::Input::SetKeyListener([&](engine::Key k, bool down) {
      if (!down) return;
      if (k == engine::Key::Space) paused = !paused;
      if (k == engine::Key::Num1) speed = 1;
      if (k == engine::Key::Num2) speed = 2;
      if (k == engine::Key::Num4) speed = 4;
    });
  player.Begin();
  const auto wallStart = std::chrono::steady_clock::now();
  using Clock = std::chrono::steady_clock;
  // The wall-clock time at which the next frame may run; headless playback never waits for it.
  auto due = Clock::now();
  while (!player.Done() && !engine.QuitRequested()) {
    if (windowed) {
      if (!PollPresentationEvents()) break;
      if (paused) {
        PresentFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        // Moves the schedule along with the pause. Otherwise the frames that fell due meanwhile
        // would all run in a burst on resuming.
        due = Clock::now();
        continue;
      }
      std::this_thread::sleep_until(due);
      // Adding to due, not to the current time, keeps small oversleeps from piling up. A recorded
      // step of 0.02 s at speed 2 puts the next frame 10 ms later.
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(player.NextDelta() / speed));
    }
    engine.Tick(player.NextDelta());
    if (windowed) PresentFrame();
  }
  // The listener refers to paused and speed on this stack frame, so it has to be removed before
  // returning.
  engine::Input::SetKeyListener(nullptr);
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  const engine::RunFile& r = player.Run();
  // The outcomes are tested from the most specific cause down: a departure, then a run that ended
  // early (a closed window or a quit), then a differing summary. The summary is compared only once
  // the whole recording has been played.
  if (player.Departure()) {
    std::fprintf(stderr, "replay: %s\n", player.Departure()->c_str());
    return 1;
  }
  if (player.FramesPlayed() < static_cast<int64_t>(r.frames.size())) {
    std::fprintf(stderr, "replay: stopped at frame %lld of %zu\n", static_cast<long long>(player.FramesPlayed()),
                 r.frames.size());
    return 1;
  }
  if (const std::string diff = player.CompareSummary(); !diff.empty()) {
    std::fprintf(stderr, "replay: the run came out the same, but %s\n", diff.c_str());
    return 1;
  }
  std::string notes;
  for (const engine::RunFrame& f : r.frames)
    for (const std::string& n : f.notes) notes += "; " + n;
  std::fprintf(stderr, "replay: %zu frames as recorded, %.1f s of game time in %.2f s (%.0fx)%s\n", r.frames.size(),
               engine::Time::gameTime, wall, wall > 0 ? engine::Time::realTime / wall : 0.0, notes.c_str());
  return 0;
}

}  // namespace app
