// The run file: a recorded run of the game, written by --record and the
// pause panel's "Save replay", read by --replay and the ghost of a best run.
//
//   RunFile run;
//   std::string why;
//   if (!ReadRunFile(path, run, why)) { fprintf(stderr, "%s\n", why.c_str()); return 2; }
//   for (const RunFrame& f : run.frames) ... f.delta, f.input ...
//
// Layout (format version kRunFormatVersion; README.md of this folder):
//   magic "T3DRUN\r\n", u32 format version, then chunks, each
//   u8 kind, u32 length, payload, u32 CRC-32 of the payload:
//     'H' the header (JSON text), once, first;
//     'F' frames (a stream of tagged items, see run_file.cpp), any number;
//     'E' the end: frame count, game time, log lines and their hash.
// A file without its end chunk was cut short and is refused, as is any
// chunk whose CRC does not match and any other format version.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/platform/http.h"

namespace engine {

inline constexpr uint32_t kRunFormatVersion = 1;

using PrefValue = std::variant<int, std::string>;

struct RunHeader {
  std::string gameVersion;
  uint64_t seed = 0;
  // Command-line settings that change play (native SDK outcome, mini-game...).
  std::map<std::string, std::string> settings;
  std::string startScene;  // loaded before the first frame; empty: a driver loads one
  int level = -1;
  std::map<std::string, PrefValue> prefs;  // the whole store at the start
  int64_t clockStartMillis = 0;            // the wall clock at the start
  int64_t localOffsetSeconds = 0;
  int screenWidth = 1280, screenHeight = 720;
  // A recording that starts in the middle of a process (Save replay, a best
  // run) carries the state it starts from; a whole run leaves these unset.
  std::string randomState;  // empty: seeded from seed
  double gameTime = 0, realTime = 0;
  int64_t frame = 0;
  float timeScale = 1.0f;
  double physicsCarry = 0;  // game time towards the next physics step
};

// Something a driver did between two frames, outside the game's own code.
struct RunAction {
  // LoadScene loads at once; RequestScene at the end of the frame.
  // Setting: key is the channel, text the setting.
  enum Kind : uint8_t {
    LoadScene = 'L',
    RequestScene = 'R',
    SetInt = 'I',
    SetString = 'T',
    Delete = 'D',
    Setting = 'C'
  };
  Kind kind = LoadScene;
  std::string key;  // scene name or preference key
  std::string text;
  int32_t number = 0;
};

struct RunHttpAnswer {
  uint64_t request = 0;  // counted from the first request of the recording (0)
  HttpResponse response;
};

// Once a second of real time: the player's vehicle state.
struct RunCheck {
  uint64_t hash = 0;
  Vec3 position{0.0f};
};

struct RunFrame {
  float delta = 0;
  std::vector<RunAction> before;
  Input::FrameEvents input;
  std::optional<std::pair<int, int>> screen;  // the screen size changed to
  std::vector<std::string> hostAnswers;
  std::vector<RunHttpAnswer> http;
  std::vector<std::string> notes;  // what the game noted (a level ended...)
  uint32_t stateHash = 0;          // the player's vehicle at the end of the frame
  std::optional<RunCheck> check;
};

struct RunSummary {
  int64_t frames = 0;
  double gameTime = 0;
  uint64_t logLines = 0;
  uint64_t logHash = 0;
};

struct RunFile {
  RunHeader header;
  std::vector<RunFrame> frames;
  RunSummary summary;
};

// The whole file in memory, and back. Decode fails (with why) on a foreign
// or damaged file and on one cut short.
std::string EncodeRun(const RunFile& run);
bool DecodeRun(const std::string& bytes, RunFile& out, std::string& why);
bool ReadRunFile(const std::string& path, RunFile& out, std::string& why);
bool WriteRunFile(const std::string& path, const RunFile& run, std::string& why);

// Piecewise, for a file written while the run goes on: a crash leaves
// every chunk written so far (and no end chunk).
std::string EncodeFileStart(const RunHeader& header);
std::string EncodeFramesChunk(const std::vector<RunFrame>& frames, size_t from, size_t to);
// Frames kept encoded (the recorder holds its run this way): one frame
// appended to a stream of them, a chunk of such bytes, and back.
void AppendFrame(std::string& stream, const RunFrame& frame);
std::string FramesChunk(const std::string& stream, size_t from, size_t to);
bool DecodeFrames(const std::string& stream, std::vector<RunFrame>& frames, std::string& why);
std::string EncodeEndChunk(const RunSummary& summary);

uint32_t Crc32(const void* data, size_t size);

}  // namespace engine
