/*
 * Captures what reaches the game in each frame and feeds it back later, so that the same game code
 * runs the same way again. The recorder fills one pending frame through taps and observers, then
 * encodes it into an in-memory stream when the frame ends; a stream to disk gets the same bytes in
 * chunks. The player puts the recorded start in place in Begin, then swaps in the recorded input,
 * answers and actions, and checks notes and state hashes against the recording. Both install
 * themselves on the same input and host-answer taps and the same clock source.
 */
#include "engine/platform/run_recorder.h"

#include <cmath>
#include <map>
#include <cstdio>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace engine {

namespace {

// Neither pointer owns its object. gRecorder is set at the end of the recorder's constructor,
// gPlayer in Begin, and each destructor clears its pointer if it still names that object.
RunRecorder* gRecorder = nullptr;
RunPlayer* gPlayer = nullptr;

constexpr uint64_t kFnvPrime = 1099511628211ull;

// The running hash comes in as h, so calls chain: hashing a level byte and then a text gives the
// same result as hashing both as one block.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

// Lines are chained in the order they were written, so swapping two lines changes the result.
// Measured times are taken out first, as they differ from run to run.
uint64_t LogHash(uint64_t h, const LogEntry& e) {
  const std::string text = LogLineWithoutTimes(e.text);
  const auto level = static_cast<uint8_t>(e.level);
  h = Fnv(h, &level, 1);
  return Fnv(h, text.data(), text.size());
}

// The engine's full state as text, which Begin reads back with the matching stream operator; the
// next number drawn is then the same.
std::string RandomState() {
  std::ostringstream s;
  s << Random::Engine();
  return s.str();
}

// The wall clock runs with the run's own real time: startMillis is the
// recorded clock at real time 0.
void UseRunClock(int64_t startMillis, int64_t offsetSeconds) {
  // Time::realTime is read at each call, not captured, so the clock moves with the frames: with
  // startMillis 1000000 and realTime 2.5 it gives 1002500.
  Clock::SetSource(
      [startMillis] { return startMillis + static_cast<int64_t>(std::llround(Time::realTime * 1000.0)); },
      offsetSeconds);
}

std::string At(int64_t frame) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "frame %lld (%.2f s)", static_cast<long long>(frame), Time::realTime);
  return buf;
}

}  // namespace

uint64_t StateHash(const std::vector<float>& state) {
  // A value at a time (this runs every frame), mixed the way FNV mixes bytes.
  uint64_t h = 1469598103934665603ull;
  // Rounding comes before mixing, so tiny differences mostly vanish: a position of 1.00004 becomes
  // 10000. Values on two sides of a rounding step still differ: 1.00006 becomes 10001.
  for (size_t i = 0; i < state.size(); ++i) {
    // Positions (the first three) to 0.1 mm, the rest to 1e-5.
    const double scale = i < 3 ? 1e4 : 1e5;
    // Through int64_t first, because converting a negative double straight to an unsigned type is
    // undefined. It also makes -0.0 and 0.0 hash alike.
    const auto q = static_cast<uint64_t>(static_cast<int64_t>(std::nearbyint(static_cast<double>(state[i]) * scale)));
    h = (h ^ q) * kFnvPrime;
    // Multiplication carries changes upward only; this brings the high bits back down so that they
    // affect the low ones too.
    h ^= h >> 29;
  }
  return h;
}

std::string LogLineWithoutTimes(const std::string& line) {
  // Turns "loaded in 12.5 ms" into "loaded in #". The word boundary at the end leaves text such as
  // "12 msgs" alone.
  static const std::regex kTimes(R"([0-9]+(\.[0-9]+)? ?(ms|µs|s wall)\b)");
  // Whatever the pattern matches contains one of these three pieces, so a line without them can
  // skip the much slower regex.
  if (line.find("ms") == std::string::npos && line.find("wall") == std::string::npos &&
      line.find("µs") == std::string::npos)
    return line;
  return std::regex_replace(line, kTimes, "#");
}

namespace {
// Built on first use, so a handler can be registered during static initialisation, whatever order
// the source files are initialised in.
std::map<std::string, std::function<void(const std::string&)>>& SettingHandlers() {
  static std::map<std::string, std::function<void(const std::string&)>> h;
  return h;
}
}  // namespace

void NoteDriverSetting(const std::string& channel, const std::string& text) {
  if (gRecorder) gRecorder->NoteSetting(channel, text);
}

// A second handler for the same channel replaces the first. An empty function may be stored; the
// player tests for it before calling.
void SetDriverSettingHandler(const std::string& channel, std::function<void(const std::string&)> handler) {
  SettingHandlers()[channel] = std::move(handler);
}

void NoteRunEvent(const std::string& text) {
  if (gRecorder) gRecorder->Note(text);
  if (gPlayer) gPlayer->Note(text);
}

// ------------------------------------------------------------------ recorder

RunRecorder::RunRecorder(Engine& engine, RunHeader header, StateProbe probe)
    : engine_(engine), header_(std::move(header)), probe_(std::move(probe)) {
  // The device id is made from a source of its own (two installs seeded
  // alike must still differ): made now, the recorded store holds it.
  Platform::DeviceUniqueId();
  header_.prefs = Prefs::Store().Snapshot();
  // Chosen so that the run clock reads the present time at this moment: the real time already
  // elapsed is subtracted here and added back by UseRunClock.
  header_.clockStartMillis = Clock::NowUnixMillis() - std::llround(Time::realTime * 1000.0);
  header_.localOffsetSeconds = Clock::LocalOffsetSeconds();
  header_.screenWidth = screenW_ = Platform::ScreenWidth();
  header_.screenHeight = screenH_ = Platform::ScreenHeight();
  UseRunClock(header_.clockStartMillis, header_.localOffsetSeconds);
  // The first segment stands for the whole run and stays at the front; later ones begin at scene
  // loads.
  segments_.push_back({0, header_});
  // Request ids are kept relative to this base, since the player's ids may start elsewhere: with
  // base 7, request 9 is stored as 2, and a player with base 30 answers its request 32.
  httpBase_ = Http::NextId();
  lastSecond_ = static_cast<int>(std::floor(Time::realTime));

  Input::SetTap([this](Input::FrameEvents& f) {
    if (!f.Empty()) pending_.input = f;
  });
  Http::SetDeliveryObserver([this](HttpRequestId id, const HttpResponse& r) {
    pending_.http.push_back({id - httpBase_, r});
  });
  // Returning false lets the live answer go on to the game; the player's tap returns true to hold
  // it back.
  HostAnswers::SetTap([this](const std::string& answer) {
    pending_.hostAnswers.push_back(answer);
    return false;
  });
  PrefStore::SetWriteObserver([this](const std::string& key, const PrefValue* v) {
    // Writes made inside a frame come from code that the replay runs again, so recording them
    // would apply them twice.
    if (engine_.InFrame()) return;
    RunAction a;
    a.key = key;
    if (!v) {
      a.kind = RunAction::Delete;
    } else if (const int* i = std::get_if<int>(v)) {
      a.kind = RunAction::SetInt;
      a.number = *i;
    } else {
      a.kind = RunAction::SetString;
      a.text = std::get<std::string>(*v);
    }
    pending_.before.push_back(std::move(a));
  });
  // Lines count from the first frame, and only the game's: what start-up
  // writes before it (a window's own lines) and what a driver writes between
  // frames are not part of the run.
  logSink_ = Log::AddSink([this](const LogEntry& e) {
    if (!counting_ || !engine_.InFrame()) return;
    ++logLines_;
    logHash_ = LogHash(logHash_, e);
  });
  previousObserver_ = engine_.GetFrameObserver();
  engine_.SetFrameObserver(this);
  gRecorder = this;
}

// An open stream is finished first, so the file gets its last frames and its end chunk. The
// earlier observer is put back only if no other has since taken this one's place.
RunRecorder::~RunRecorder() {
  if (!finished_ && out_.is_open()) Finish();
  if (engine_.GetFrameObserver() == this) engine_.SetFrameObserver(previousObserver_);
  Input::SetTap(nullptr);
  Http::SetDeliveryObserver(nullptr);
  HostAnswers::SetTap(nullptr);
  PrefStore::SetWriteObserver(nullptr);
  Log::RemoveSink(logSink_);
  Clock::SetSource(nullptr);
  if (gRecorder == this) gRecorder = nullptr;
}

RunRecorder* RunRecorder::Active() { return gRecorder; }

void RunRecorder::Note(const std::string& text) { pending_.notes.push_back(text); }

// Joins the same list as scene loads and preference writes, which keeps their order relative to
// each other for the replay.
void RunRecorder::NoteSetting(const std::string& channel, const std::string& text) {
  pending_.before.push_back({RunAction::Setting, channel, text, 0});
}

// Each segment holds its own copy of the header, so the value must be written to those already
// made as well.
void RunRecorder::SetSetting(const std::string& key, const std::string& value) {
  header_.settings[key] = value;
  for (Segment& s : segments_) s.header.settings[key] = value;
}

bool RunRecorder::StreamTo(const std::string& path, std::string& why) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    why = path + ": cannot write the recording";
    return false;
  }
  const std::string start = EncodeFileStart(header_);
  out_.write(start.data(), static_cast<std::streamsize>(start.size()));
  // Counting starts at the frames present now, so this call belongs before the first frame, where
  // the header just written and the frames that follow fit together.
  flushed_ = offsets_.size();
  Flush();
  return static_cast<bool>(out_);
}

void RunRecorder::Flush() {
  // The last test also guards the index below: with no new frame, offsets_[flushed_] would lie
  // past the end.
  if (!out_.is_open() || finished_ || flushed_ >= offsets_.size()) return;
  const std::string chunk = FramesChunk(stream_, offsets_[flushed_], stream_.size());
  out_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  out_.flush();
  flushed_ = offsets_.size();
}

RunSummary RunRecorder::Summary() const {
  RunSummary s;
  s.frames = static_cast<int64_t>(offsets_.size());
  s.gameTime = Time::gameTime;
  // The counts as of the last whole frame, not the running ones, which may already include lines
  // of a frame in progress.
  s.logLines = endedLogLines_;
  s.logHash = endedLogHash_;
  return s;
}

void RunRecorder::Finish() {
  // A second call does nothing. finished_ is set last because Flush returns early once it is true.
  if (finished_ || !out_.is_open()) return;
  Flush();
  const std::string end = EncodeEndChunk(Summary());
  out_.write(end.data(), static_cast<std::streamsize>(end.size()));
  out_.close();
  finished_ = true;
}

RunRecorder::Segment RunRecorder::SnapshotSegment(const std::string& scene, size_t firstFrame) const {
  // Starts from the run's header and replaces what has changed since. clockStartMillis stays as it
  // is: the clock is that start plus realTime, and realTime is restored. The random state filled
  // in here also marks the segment as a cut, not a whole run.
  Segment s{firstFrame, header_};
  s.header.prefs = Prefs::Store().Snapshot();
  s.header.randomState = RandomState();
  s.header.gameTime = Time::gameTime;
  s.header.realTime = Time::realTime;
  s.header.frame = Time::frame;
  s.header.timeScale = Time::scale;
  s.header.physicsCarry = engine_.PhysicsCarry();
  s.header.startScene = scene;
  s.header.screenWidth = Platform::ScreenWidth();
  s.header.screenHeight = Platform::ScreenHeight();
  return s;
}

void RunRecorder::SceneLoadingNow(const std::string& canonical) {
  // Taken before the load happens, so the snapshot below holds the state the scene is built from.
  // With 100 frames stored, the segment begins at index 100, the next one to be appended.
  pending_.before.push_back({RunAction::LoadScene, canonical, {}, 0});
  // Replayed from here, the first frame's own action loads the scene.
  segments_.push_back(SnapshotSegment("", offsets_.size()));
}

void RunRecorder::SceneRequested(const std::string& canonical) {
  pending_.before.push_back({RunAction::RequestScene, canonical, {}, 0});
}

void RunRecorder::SceneUnloading() {
  if (!inFrame_) return;  // a scene loaded at once: SceneLoadingNow took it
  // A swap at the end of a frame: the recording picks up at the next frame,
  // in the new scene (its name is known once it is built).
  segments_.push_back(SnapshotSegment("", offsets_.size() + 1));
  pendingSceneName_ = true;
}

void RunRecorder::FrameStarting(float& realDelta) {
  // The earlier observer goes first, since it may change realDelta and the recording must hold the
  // value that results.
  if (previousObserver_) previousObserver_->FrameStarting(realDelta);
  inFrame_ = true;
  counting_ = true;
  pending_.delta = realDelta;
  const int w = Platform::ScreenWidth(), h = Platform::ScreenHeight();
  // Stored only on a change; a frame without a size keeps the one before it.
  if (w != screenW_ || h != screenH_) {
    pending_.screen = std::make_pair(w, h);
    screenW_ = w;
    screenH_ = h;
  }
}

void RunRecorder::FrameEnded() {
  if (pendingSceneName_) {
    segments_.back().header.startScene = engine_.SceneName();
    pendingSceneName_ = false;
  }
  Vec3 position(0.0f);
  if (probe_ && probe_(state_, position)) {
    const uint64_t h = StateHash(state_);
    // Each frame carries the 64-bit hash folded to 32 bits; the player folds its own the same way.
    // Without a vehicle the field stays 0.
    pending_.stateHash = static_cast<uint32_t>(h ^ (h >> 32));
    const int second = static_cast<int>(std::floor(Time::realTime));
    // The full hash and position go in when the whole second changes, as from 3.98 to 4.01.
    if (second != lastSecond_) {
      lastSecond_ = second;
      pending_.check = RunCheck{h, position};
    }
  }
  // Must come before AppendFrame, so that the offset marks where this frame begins.
  offsets_.push_back(stream_.size());
  AppendFrame(stream_, pending_);
  // The log as of the last whole frame: a run stopped inside a frame ends
  // with the frame before.
  endedLogLines_ = logLines_;
  endedLogHash_ = logHash_;
  // Emptied, not made anew: the frame's lists keep their room.
  pending_.before.clear();
  pending_.input.keys.clear();
  pending_.input.buttons.clear();
  pending_.input.pointers.clear();
  pending_.input.pointerMove.reset();
  pending_.input.fingerMoves.clear();
  pending_.input.axes.clear();
  pending_.input.focus.reset();
  pending_.input.typed.clear();
  pending_.screen.reset();
  pending_.hostAnswers.clear();
  pending_.http.clear();
  pending_.notes.clear();
  pending_.stateHash = 0;
  pending_.check.reset();
  inFrame_ = false;
  if (offsets_.size() - flushed_ >= kFramesPerChunk) Flush();
  constexpr size_t kKeptSegments = 256;
  // Drops the oldest scene load but spares the first segment, which stands for the whole run.
  if (segments_.size() > kKeptSegments) segments_.erase(segments_.begin() + 1);
  if (previousObserver_) previousObserver_->FrameEnded();
}

RunFile RunRecorder::Cut(const Segment& from) const {
  RunFile run;
  run.header = from.header;
  // A segment may start at a frame that has not been recorded yet, just after a scene load; the
  // result then has a header and no frames.
  if (from.firstFrame < offsets_.size()) {
    std::string why;
    DecodeFrames(stream_.substr(offsets_[from.firstFrame]), run.frames, why);
  }
  run.summary.frames = static_cast<int64_t>(run.frames.size());
  run.summary.gameTime = Time::gameTime;
  if (from.header.randomState.empty()) {  // the whole run: its log lines come out the same
    run.summary.logLines = endedLogLines_;
    run.summary.logHash = endedLogHash_;
  }
  return run;
}

RunFile RunRecorder::Recent(double seconds) const {
  const double since = Time::realTime - seconds;
  // Segments are in time order, so the first match gives the longest cut. At real time 100 with 30
  // seconds asked for, loads at 40 and 80 give the cut from 80.
  for (const Segment& s : segments_)
    if (s.firstFrame == 0 ? header_.realTime >= since || segments_.size() == 1 : s.header.realTime >= since)
      return Cut(s);
  return Cut(segments_.back());
}

RunFile RunRecorder::SinceSceneLoad() const { return Cut(segments_.back()); }

// ------------------------------------------------------------------ player

RunPlayer::RunPlayer(Engine& engine, RunFile run, StateProbe probe)
    : engine_(engine), run_(std::move(run)), probe_(std::move(probe)) {}

RunPlayer::~RunPlayer() {
  engine_.RemoveSystem(this);
  if (engine_.GetFrameObserver() == this) engine_.SetFrameObserver(previousObserver_);
  Input::SetTap(nullptr);
  HostAnswers::SetTap(nullptr);
  Http::HoldForReplay(false);
  // The sink id is -1 until Begin has run.
  if (logSink_ >= 0) Log::RemoveSink(logSink_);
  Clock::SetSource(nullptr);
  if (gPlayer == this) gPlayer = nullptr;
}

RunPlayer* RunPlayer::Active() { return gPlayer; }

void RunPlayer::Begin() {
  const RunHeader& h = run_.header;
  Prefs::Store().Restore(h.prefs);
  // An empty random state means a run from its start, for which the seed is enough. Otherwise the
  // time values, scale and physics remainder of the cut are restored too.
  if (h.randomState.empty()) {
    Random::Seed(h.seed);
  } else {
    std::istringstream s(h.randomState);
    s >> Random::Engine();
    Time::gameTime = h.gameTime;
    Time::realTime = h.realTime;
    Time::frame = h.frame;
    Time::scale = h.timeScale;
    engine_.SetPhysicsCarry(h.physicsCarry);
  }
  UseRunClock(h.clockStartMillis, h.localOffsetSeconds);
  Platform::SetScreenSize(h.screenWidth, h.screenHeight);
  Platform::SetSafeArea({0, 0, float(h.screenWidth), float(h.screenHeight)});
  httpBase_ = Http::NextId();
  Http::HoldForReplay(true);
  // Read after realTime is restored, so that the once-a-second check falls on the same frames as
  // in the recording.
  lastSecond_ = static_cast<int>(std::floor(Time::realTime));

  Input::SetTap([this](Input::FrameEvents& f) {
    // Live keys are set aside before the events are overwritten. Past the last recorded frame the
    // game gets empty input.
    for (const auto& k : f.keys) liveKeys_.push_back(k);
    const RunFrame* cur = Current();
    f = cur ? cur->input : Input::FrameEvents{};
  });
  HostAnswers::SetTap([this](const std::string&) {
    // The live answer gives way to the recorded one of this moment.
    const RunFrame* cur = Current();
    // The index moves on before the delivery starts, so an answer that arrives during it takes the
    // next recorded one.
    if (cur && answerNext_ < cur->hostAnswers.size()) HostAnswers::DeliverNow(cur->hostAnswers[answerNext_++]);
    return true;
  });
  logSink_ = Log::AddSink([this](const LogEntry& e) {
    if (!counting_ || !engine_.InFrame()) return;
    ++logLines_;
    logHash_ = LogHash(logHash_, e);
  });
  previousObserver_ = engine_.GetFrameObserver();
  engine_.SetFrameObserver(this);
  engine_.AddSystem(this);
  gPlayer = this;
  // Comes last, so the scene is built with the restored preferences, random state and clock. The
  // name is empty for a cut made at an immediate load, where the first frame's own action loads
  // the scene.
  if (!h.startScene.empty() && !engine_.LoadSceneNow(h.startScene))
    Depart("the recorded start scene \"" + h.startScene + "\" cannot be loaded");
}

void RunPlayer::Note(const std::string& text) { notes_.push_back(text); }

void RunPlayer::Depart(const std::string& what) {
  // Keeps the first difference, as later ones may just follow from it. next_ counts from 0 and the
  // message from 1.
  if (departure_) return;
  departure_ = "the replay departed from the recording at " + At(static_cast<int64_t>(next_) + 1) + ": " + what;
}

void RunPlayer::FrameStarting(float& realDelta) {
  const RunFrame* cur = Current();
  liveKeys_.clear();
  notes_.clear();
  if (!cur) return;
  realDelta = cur->delta;
  if (cur->screen) {
    Platform::SetScreenSize(cur->screen->first, cur->screen->second);
    Platform::SetSafeArea({0, 0, float(cur->screen->first), float(cur->screen->second)});
  }
  // Run in recorded order, so a preference written before a scene load is in place when that scene
  // reads it.
  for (const RunAction& a : cur->before) {
    switch (a.kind) {
      case RunAction::LoadScene: engine_.LoadSceneNow(a.key); break;
      case RunAction::RequestScene: engine_.LoadScene(a.key); break;
      case RunAction::SetInt: Prefs::SetInt(a.key, a.number); break;
      case RunAction::SetString: Prefs::SetString(a.key, a.text); break;
      case RunAction::Delete: Prefs::Delete(a.key); break;
      case RunAction::Setting:
        // Outside the game's code when recorded: its lines do not count.
        if (auto it = SettingHandlers().find(a.key); it != SettingHandlers().end() && it->second) {
          // The old value is saved because it is still false before the first frame.
          const bool counting = counting_;
          counting_ = false;
          it->second(a.text);
          counting_ = counting;
        }
        break;
    }
  }
  // The recording counts log lines from its first frame, after what came
  // before it.
  counting_ = true;
}

void RunPlayer::EndOfFrame() {
  // Gives out the host answers that no live answer has called for during the frame, then the
  // frame's HTTP responses.
  const RunFrame* cur = Current();
  if (!cur) return;
  while (answerNext_ < cur->hostAnswers.size()) HostAnswers::DeliverNow(cur->hostAnswers[answerNext_++]);
  for (const RunHttpAnswer& a : cur->http)
    if (!Http::DeliverRecorded(httpBase_ + a.request, a.response))
      Depart("the game did not make HTTP request " + std::to_string(a.request) + " (" + a.response.url +
             ") that the recording answers here");
}

void RunPlayer::FrameEnded() {
  const RunFrame* cur = Current();
  // Answers given between this frame and the next belong to the next, as
  // the recorder keeps them.
  answerNext_ = 0;
  if (!cur || departure_) {
    ++next_;
    return;
  }
  // Both the texts and their order must match.
  if (notes_ != cur->notes) {
    auto join = [](const std::vector<std::string>& v) {
      std::string s;
      for (const auto& n : v) s += (s.empty() ? "" : "; ") + n;
      return s.empty() ? std::string("nothing") : s;
    };
    Depart("the game noted " + join(notes_) + " where the recording has " + join(cur->notes));
  }
  std::vector<float> state;
  Vec3 position(0.0f);
  const bool have = probe_ && probe_(state, position);
  // Zero matches what the recorder stores without a vehicle, so a vehicle missing from both runs
  // is no difference.
  uint32_t hash = 0;
  uint64_t full = 0;
  if (have) {
    full = StateHash(state);
    hash = static_cast<uint32_t>(full ^ (full >> 32));
  }
  if (hash != cur->stateHash) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "the player's vehicle is %s (at %.4f %.4f %.4f)",
                  have ? "in another state" : "missing", position.x, position.y, position.z);
    Depart(buf);
  }
  const int second = static_cast<int>(std::floor(Time::realTime));
  // Mirrors the recorder's rule: lastSecond_ moves only when there is a vehicle.
  if (have && second != lastSecond_) {
    lastSecond_ = second;
    if (cur->check) {
      const float apart = glm::length(cur->check->position - position);
      // The full hash can catch a difference that the 32-bit fold hides. A distance of 0.0025 is
      // reported as 2.5 mm.
      if (cur->check->hash != full || apart > 0.001f) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "the player's vehicle is %.1f mm from where it was recorded", apart * 1000);
        Depart(buf);
      }
    }
  }
  // Advanced after the checks, because Depart names the frame from next_.
  ++next_;
}

std::string RunPlayer::CompareSummary() const {
  const RunSummary& s = run_.summary;
  std::string out;
  if (s.logLines == 0 && s.logHash == 0) return out;  // a recording cut from a run
  // Counts are compared first, since a differing count says more than a differing hash.
  if (s.logLines != logLines_)
    out = "the replay wrote " + std::to_string(logLines_) + " log lines, the recording " +
          std::to_string(s.logLines);
  else if (s.logHash != logHash_)
    out = "the replay's log lines differ from the recording's";
  return out;
}

}  // namespace engine
