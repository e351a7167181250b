// --record FILE and --replay FILE: the executable's side of the run file
// (engine/platform/run_file.h). Every run keeps its recording in memory
// (the pause panel's "Save replay" and the best runs' ghosts cut theirs from
// it); --record also writes it to FILE as it goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/run_file.h"

namespace engine {
class Engine;
}

namespace app {

// Reads a --replay file and checks that this build can play it; prints why
// not (the caller exits with 2).
bool LoadReplay(const std::string& path, const std::string& version, engine::RunFile& run);

// Starts the recorder before the first scene loads.
void StartRecording(engine::Engine& engine, engine::RunHeader header);
// Once the run knows whether a window is open: with a path, the file is
// written from here as the run goes. False (printed) when it cannot be made.
bool StreamRecording(const std::string& path, bool windowed);
// Ends the --record file and prints what it holds.
void FinishRecording();

// Plays a run back: headless as fast as it goes, in a window at the recorded
// pace (Space pauses, 1 / 2 / 4 set the speed). Prints the outcome; 0 when
// the replay came out as recorded, 1 when it departed.
int PlayReplay(engine::Engine& engine, engine::RunFile run, bool windowed);

}  // namespace app
