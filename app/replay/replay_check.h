// Checks that a run comes out the same when replayed, for any driver of the
// game: record one run of a level with the driver's command-line words,
// replay it headless, and compare.
//
//   replay_check::Game game{T3D_EXECUTABLE, dir};
//   replay_check::ExpectReplaysAsRecorded(game, 13, {"--autoplay"}, 50);
#pragma once

#include <string>
#include <vector>

namespace replay_check {

struct Game {
  std::string executable;
  std::string dir;  // scratch space of the test (data directories, files)
};

struct Run {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// The game headless (its own data directory under dir) with args.
Run RunGame(const Game& game, const std::vector<std::string>& args, const std::string& dataDir);

// The last level the game has (it names them when asked for one it does
// not have); -1 if it did not say.
int LastLevel(const Game& game);

// Records a run of the game with args (any driver: a script, autoplay),
// replays it `times` times, each in a fresh process and data directory, and
// adds a test failure for each replay that departs. Returns the recording
// (the runs' outputs in rec and last).
struct Recorded {
  std::string file;
  Run rec, last;
};
Recorded ExpectRunReplaysAsRecorded(const Game& game, const std::string& name, const std::vector<std::string>& args,
                                    int times = 1);

// Records level played by drive (e.g. {"--autoplay"}; --level is added),
// replays the recording `times` times, each in a fresh process and data
// directory, and adds a test failure for each replay that departs or
// reports another result than the recorded run. Returns the recording's
// path.
std::string ExpectReplaysAsRecorded(const Game& game, int level, const std::vector<std::string>& drive,
                                    int times = 1);

}  // namespace replay_check
