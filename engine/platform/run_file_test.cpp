// The run file keeps every kind of item exactly, and the input layer's tap
// sees and replaces a frame's events (how a replay ignores the live ones).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/platform/run_file.h"
#include "engine/platform/run_recorder.h"

namespace engine {
namespace {

// A run that uses every frame item and action kind at least once, with values that a lossy
// encoding would change: negative numbers, non-ASCII text, zero bytes and fractions. A new item
// kind belongs here too, along with a comparison in EveryItemComesBackExactly.
RunFile Sample() {
  RunFile run;
  run.header.gameVersion = "1.2.3";
  // Needs 48 bits, so a seed squeezed through 32 bits would not compare equal.
  run.header.seed = 0xFFFFFFFFFFFFull;
  run.header.settings = {{"native-sdk", "never"}, {"level", "7"}};
  run.header.startScene = "Gameplay";
  run.header.level = 7;
  run.header.prefs = {{"SelectedLevel", 7}, {"Name", std::string("司机 \"driver\"")}, {"Neg", -5}};
  run.header.clockStartMillis = 1798910337453;
  run.header.localOffsetSeconds = 28800;
  run.header.screenWidth = 1920;
  run.header.screenHeight = 1080;
  // Must not be empty, or HeaderJson leaves out the times, the frame and the time scale set below.
  run.header.randomState = "1 2 3";
  run.header.gameTime = 12.345678901234;
  run.header.realTime = 13.5;
  run.header.frame = 812;
  run.header.timeScale = 0.01f;
  RunFrame a;
  a.delta = 1.0f / 60.0f;
  a.before = {{RunAction::LoadScene, "Gameplay", "", 0},
              {RunAction::RequestScene, "MainMenu", "", 0},
              {RunAction::SetInt, "SelectedLevel", "", -3},
              {RunAction::SetString, "Who", "名字", 0},
              {RunAction::Delete, "Gone", "", 0},
              {RunAction::Setting, "native-sdk", "delay 2", 0}};
  a.input.keys = {{Key::Back, true}, {Key::Home, false}};
  a.input.buttons = {{"pad:a", true}};
  a.input.pointers = {{{10.5f, 20.25f}, true, 0}, {{300, 400}, false, 2}};
  a.input.pointerMove = Vec2{1, 2};
  a.input.fingerMoves = {{1, {5, 6}}};
  a.input.axes = {{"pad:leftx", -0.5f}};
  a.input.focus = false;
  a.input.typed = {"é", Input::kTypedBackspace};
  a.screen = std::make_pair(800, 600);
  a.hostAnswers = {"{\"type\":14}"};
  RunHttpAnswer h;
  h.request = 3;
  h.response.status = 404;
  h.response.statusLine = "HTTP/1.1 404 Not Found";
  h.response.headers.Add("Date", "today");
  // The explicit length keeps the leading zero byte; built from the literal alone, the string
  // would end there and be empty.
  h.response.body = std::string("\0\1binary", 8);
  h.response.url = "http://127.0.0.1/x";
  h.response.error = "HTTP/1.1 404 Not Found";
  a.http = {h};
  a.notes = {"level 7 completed at 84.517 s"};
  a.stateHash = 0xDEADBEEF;
  a.check = RunCheck{0x0123456789ABCDEFull, {1.5f, -2.25f, 1e-7f}};
  // Has nothing but a delta, to show that items of the first frame do not leak into the next.
  RunFrame b;
  b.delta = 0.3f;
  run.frames = {a, b};
  // The leading 2 has to equal the number of frames, or DecodeRun refuses the run.
  run.summary = {2, 99.5, 41, 0xFEEDull};
  return run;
}

// Compares floating-point values with plain equality on purpose: frame floats and the summary's
// time travel as bit patterns, and the header's numbers must survive their trip through JSON text
// unchanged.
TEST(RunFile, EveryItemComesBackExactly) {
  const RunFile in = Sample();
  RunFile out;
  std::string why;
  ASSERT_TRUE(DecodeRun(EncodeRun(in), out, why)) << why;
  EXPECT_EQ(out.header.gameVersion, in.header.gameVersion);
  EXPECT_EQ(out.header.seed, in.header.seed);
  EXPECT_EQ(out.header.settings, in.header.settings);
  EXPECT_EQ(out.header.prefs, in.header.prefs);
  EXPECT_EQ(out.header.clockStartMillis, in.header.clockStartMillis);
  EXPECT_EQ(out.header.localOffsetSeconds, in.header.localOffsetSeconds);
  EXPECT_EQ(out.header.randomState, in.header.randomState);
  EXPECT_EQ(out.header.gameTime, in.header.gameTime);
  EXPECT_EQ(out.header.frame, in.header.frame);
  EXPECT_EQ(out.header.timeScale, in.header.timeScale);
  EXPECT_EQ(out.header.screenWidth, 1920);
  ASSERT_EQ(out.frames.size(), 2u);
  const RunFrame& a = out.frames[0];
  const RunFrame& want = in.frames[0];
  EXPECT_EQ(a.delta, want.delta);
  ASSERT_EQ(a.before.size(), want.before.size());
  for (size_t i = 0; i < a.before.size(); ++i) {
    EXPECT_EQ(a.before[i].kind, want.before[i].kind);
    EXPECT_EQ(a.before[i].key, want.before[i].key);
    EXPECT_EQ(a.before[i].text, want.before[i].text);
    EXPECT_EQ(a.before[i].number, want.before[i].number);
  }
  ASSERT_EQ(a.input.keys.size(), 2u);
  EXPECT_EQ(a.input.keys[1].key, Key::Home);
  EXPECT_EQ(a.input.buttons[0].name, "pad:a");
  ASSERT_EQ(a.input.pointers.size(), 2u);
  EXPECT_EQ(a.input.pointers[0].pos, Vec2(10.5f, 20.25f));
  EXPECT_EQ(a.input.pointers[1].finger, 2);
  EXPECT_FALSE(a.input.pointers[1].down);
  EXPECT_EQ(a.input.pointerMove, want.input.pointerMove);
  EXPECT_EQ(a.input.fingerMoves, want.input.fingerMoves);
  EXPECT_EQ(a.input.axes, want.input.axes);
  EXPECT_EQ(a.input.focus, want.input.focus);
  EXPECT_EQ(a.input.typed, want.input.typed);
  EXPECT_EQ(a.screen, want.screen);
  EXPECT_EQ(a.hostAnswers, want.hostAnswers);
  ASSERT_EQ(a.http.size(), 1u);
  EXPECT_EQ(a.http[0].request, 3u);
  EXPECT_EQ(a.http[0].response.status, 404);
  // Stored as "Date" and looked up as "date": the lookup has to ignore case after decoding as
  // well.
  EXPECT_EQ(a.http[0].response.headers.Get("date"), "today");
  EXPECT_EQ(a.http[0].response.body, want.http[0].response.body);
  EXPECT_EQ(a.http[0].response.error, want.http[0].response.error);
  EXPECT_EQ(a.notes, want.notes);
  EXPECT_EQ(a.stateHash, want.stateHash);
  ASSERT_TRUE(a.check);
  EXPECT_EQ(a.check->hash, want.check->hash);
  EXPECT_EQ(a.check->position, want.check->position);
  EXPECT_TRUE(out.frames[1].input.Empty());
  EXPECT_EQ(out.summary.logLines, 41u);
  EXPECT_EQ(out.summary.gameTime, 99.5);
}

TEST(RunFile, DamageAnywhereIsRefused) {
  const std::string good = EncodeRun(Sample());
  RunFile out;
  std::string why;
  // Every byte flipped, one at a time, and every length cut short.
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // One flipped bit per byte. It turns the chunk kinds 'H', 'F' and 'E' into 'X', 'V' and 'U',
    // which DecodeRun does not know, so the kind byte is caught although the CRC does not cover
    // it.
    bad[i] = static_cast<char>(bad[i] ^ 0x10);
    EXPECT_FALSE(DecodeRun(bad, out, why)) << "byte " << i;
    // Some cuts fall exactly between two chunks and leave only intact ones. Those are refused
    // because the end chunk is absent, not because of a length or a CRC.
    EXPECT_FALSE(DecodeRun(good.substr(0, i), out, why)) << "cut at " << i;
  }
}

// Pins down what counts as a measured time: "23.86 ms" and the bracketed "0.06 s wall" become "#",
// while a plain "1.5 s" stays, as it may be part of what the game reports.
TEST(RunFile, LogLinesLoseOnlyTheirMeasuredTimes) {
  EXPECT_EQ(LogLineWithoutTimes("NavMesh baked: 125 tiles in 23.86 ms"), "NavMesh baked: 125 tiles in #");
  EXPECT_EQ(LogLineWithoutTimes("level 3 in 1.5 s"), "level 3 in 1.5 s");
  EXPECT_EQ(LogLineWithoutTimes("(0.06 s wall)"), "(#)");
}

TEST(InputTap, AFrameSeesTheTapsEventsInsteadOfTheLiveOnes) {
  Engine e;
  // Fed before the tick, these stand for the live input that the tap is to receive and replace.
  Input::FeedKey(Key::W, true);
  Input::FeedAxis("pad:leftx", 0.5f);
  Input::FeedTyped("a");
  std::vector<Input::FrameEvents> seen;
  // Keeps a copy of what arrived, then empties the events and puts in a single key. Whatever the
  // frame sees afterwards can only come from the tap.
  Input::SetTap([&](Input::FrameEvents& f) {
    seen.push_back(f);
    f = {};
    f.keys.push_back({Key::S, true});
  });
  EXPECT_EQ(Input::Axis("pad:leftx"), 0.0f);  // an axis moves with the frame
  e.Tick(1.0f / 60.0f);
  // The tap captures seen by reference, so it is removed before the test ends and that vector goes
  // away.
  Input::SetTap(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].keys.size(), 1u);
  EXPECT_EQ(seen[0].keys[0].key, Key::W);
  EXPECT_EQ(seen[0].axes.at("pad:leftx"), 0.5f);
  EXPECT_EQ(seen[0].typed, std::vector<std::string>{"a"});
  // W reached the tap but not the game, while S, which was never fed, counts as pressed. The axis
  // and the typed text are gone because the tap cleared them.
  EXPECT_FALSE(Input::KeyHeld(Key::W));
  EXPECT_TRUE(Input::KeyDown(Key::S));
  EXPECT_EQ(Input::Axis("pad:leftx"), 0.0f);
  EXPECT_TRUE(Input::Typed().empty());
}

}  // namespace
}  // namespace engine
