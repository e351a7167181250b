// Recording a run and playing one back exactly.
//
//   RunRecorder rec(engine, header, probe);   // before the first scene loads
//   rec.StreamTo("run.t3drun", why);          // --record: the file grows as it goes
//   ... frames ...
//   rec.Finish();
//
//   RunPlayer player(engine, std::move(run), probe);
//   player.Begin();
//   while (!player.Done()) engine.Tick(player.NextDelta());
//   if (player.Departure()) ... the first frame where the run went another way
//
// The recorder keeps, per frame, its length, what reached the input layer,
// the host's answers, HTTP responses, what a driver did between frames
// (scene loads, preference writes), what the game noted, and a hash of the
// player's vehicle state (with its position once a second). The player puts
// the recorded frame lengths, inputs and answers in place of the live ones
// and compares the vehicle's state frame by frame.
//
// While either is at work the wall clock is the recorded start plus the
// run's real time, so whatever reads the date reads the same in a replay.
#pragma once

#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/run_file.h"

namespace engine {

// The state that must come out the same: false when there is no vehicle.
using StateProbe = std::function<bool(std::vector<float>& state, Vec3& position)>;

// Something the game wants the recording to hold and a replay to repeat
// (a level's result and time). Nothing happens without a recorder or player.
void NoteRunEvent(const std::string& text);

// A driver changed a setting between frames that no input carries (the
// native SDK stand-in's outcome from a script): kept in the recording and
// handed back to the handler of that channel at the same place in a replay.
void NoteDriverSetting(const std::string& channel, const std::string& text);
void SetDriverSettingHandler(const std::string& channel, std::function<void(const std::string&)> handler);

class RunRecorder : public FrameObserver {
 public:
  RunRecorder(Engine& engine, RunHeader header, StateProbe probe);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // A setting of the header, known only once the run has begun (whether a
  // window opened); before StreamTo.
  void SetSetting(const std::string& key, const std::string& value);
  // The run recorded so far, written to path as it goes (every second).
  bool StreamTo(const std::string& path, std::string& why);
  // Ends the stream with the end chunk. Further frames are kept in memory.
  void Finish();

  // Recordings cut from the run in memory, each replayable on its own: the
  // whole run when it began within the last `seconds`, otherwise from the
  // first scene load within them (or the current scene's load).
  RunFile Recent(double seconds) const;
  // From the latest load of the current scene (a level's run).
  RunFile SinceSceneLoad() const;
  int64_t Frames() const { return static_cast<int64_t>(offsets_.size()); }
  RunSummary Summary() const;

  // The recorder at work, or null.
  static RunRecorder* Active();
  void Note(const std::string& text);
  void NoteSetting(const std::string& channel, const std::string& text);

  // FrameObserver (not a system: nothing to do at the frame's stages)
  void SceneUnloading() override;
  void FrameStarting(float& realDelta) override;
  void FrameEnded() override;
  void SceneLoadingNow(const std::string& canonical) override;
  void SceneRequested(const std::string& canonical) override;

 private:
  struct Segment {
    size_t firstFrame;
    RunHeader header;
  };
  RunFile Cut(const Segment& from) const;
  Segment SnapshotSegment(const std::string& scene, size_t firstFrame) const;
  void Flush();

  Engine& engine_;
  RunHeader header_;
  StateProbe probe_;
  // The frames, encoded as the file has them (a frame costs its bytes, not
  // a structure), and where each begins.
  std::string stream_;
  std::vector<size_t> offsets_;
  std::vector<Segment> segments_;  // each scene load
  RunFrame pending_;                // the frame being filled (between frames: actions)
  bool inFrame_ = false;
  bool pendingSceneName_ = false;
  uint64_t httpBase_ = 0;
  int lastSecond_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::vector<float> state_;  // the probe's, kept for its room
  std::ofstream out_;
  // Written in chunks of ten seconds at 60 frames a second: a write a second
  // cost more than the rest of the recording.
  static constexpr size_t kFramesPerChunk = 600;
  size_t flushed_ = 0;  // frames in the file
  bool finished_ = false;
  int logSink_ = -1;
  uint64_t logLines_ = 0, logHash_ = 1469598103934665603ull;
  uint64_t endedLogLines_ = 0, endedLogHash_ = 1469598103934665603ull;
  bool counting_ = false;
  FrameObserver* previousObserver_ = nullptr;
};

class RunPlayer : public EngineSystem, public FrameObserver {
 public:
  RunPlayer(Engine& engine, RunFile run, StateProbe probe);
  ~RunPlayer() override;
  RunPlayer(const RunPlayer&) = delete;
  RunPlayer& operator=(const RunPlayer&) = delete;

  // Puts the recorded start in place: preferences, random source, clock,
  // screen size (and for a recording cut from a run, its time and scene).
  void Begin();
  bool Done() const { return next_ >= run_.frames.size() || departure_.has_value(); }
  float NextDelta() const { return next_ < run_.frames.size() ? run_.frames[next_].delta : 0.0f; }
  int64_t FramesPlayed() const { return static_cast<int64_t>(next_); }
  const RunFile& Run() const { return run_; }
  // The first difference from the recording, as a sentence naming the frame.
  const std::optional<std::string>& Departure() const { return departure_; }
  // After the last frame: differences of the summary (log lines...), or empty.
  std::string CompareSummary() const;
  // Keys pressed on the live keyboard while the replay ignores them (a
  // window's pause and speed keys read them).
  const std::vector<Input::KeyChange>& LiveKeys() const { return liveKeys_; }
  void Note(const std::string& text);
  static RunPlayer* Active();

  void EndOfFrame() override;
  void FrameStarting(float& realDelta) override;
  void FrameEnded() override;

 private:
  void Depart(const std::string& what);
  const RunFrame* Current() const { return next_ < run_.frames.size() ? &run_.frames[next_] : nullptr; }

  Engine& engine_;
  RunFile run_;
  StateProbe probe_;
  size_t next_ = 0;        // the frame being played
  size_t answerNext_ = 0;  // host answers of the current frame delivered so far
  std::vector<std::string> notes_;
  std::optional<std::string> departure_;
  std::vector<Input::KeyChange> liveKeys_;
  uint64_t httpBase_ = 0;
  int lastSecond_ = 0;
  int logSink_ = -1;
  uint64_t logLines_ = 0, logHash_ = 1469598103934665603ull;
  bool counting_ = false;
  FrameObserver* previousObserver_ = nullptr;
};

// Hash of a state vector at 0.1 mm / 1e-5 resolution, and the text of a
// log line with its measured times taken out.
uint64_t StateHash(const std::vector<float>& state);
std::string LogLineWithoutTimes(const std::string& line);

}  // namespace engine
