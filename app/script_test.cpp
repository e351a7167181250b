/*
 * Drives the script language end to end: text goes through ParseScript, and the resulting commands
 * go through a ScriptRunner bound to a TestWorld. The parser tests check error wording, argument
 * splitting and line numbers. The runner tests register a small scene, load it, set up prefs, time
 * scale or log lines, and only then call Run, because expectations judge the world as it stands at
 * that moment. Failures are compared by their text, so a change to a message's wording in the
 * parser or runner shows up here.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"

namespace {

using engine::TestWorld;

// One malformed script and a piece of the error it must give. The piece is matched anywhere in the
// message, so a row can pin the "s.t3d:1:" prefix or just the explanation.
struct BadLine {
  const char* source;
  const char* fragment;
};

TEST(ScriptParse, RejectsMalformedLinesWithLineNumberAndExpectation) {
  const BadLine cases[] = {
      {"bogus 1", "s.t3d:1: unknown command \"bogus\""},
      {"frames", "s.t3d:1: expected frames N"},
      {"frames x", "N must be a whole number"},
      {"frames -3", "N must be a whole number"},
      {"seed later", "N must be a whole number"},
      {"wait soon", "expected a finite number"},
      {"wait 1e400", "expected a finite number >= 0"},
      {"wait nan", "expected a finite number >= 0"},
      {"wait -0.5", "expected a finite number >= 0"},
      {"expect-timescale nan", "expected a finite number >= 0"},
      {"expect-timescale inf", "expected a finite number >= 0"},
      {"until-log \"x\" nan", "s.t3d:1: until-log \"x\" nan: TIMEOUT must be a finite number"},
      {"until-log \"x\" 1e400", "TIMEOUT must be a finite number"},
      {"until-log \"x\" -2", "TIMEOUT must be a finite number"},
      {"native-sdk delay nan", "NUMBER must be a finite number"},
      {"native-sdk channel -1", "NUMBER must be a finite number"},
      {"set-pref float K 1", "type must be int or string"},
      {"set-pref int K notanumber", "32-bit integer"},
      {"expect-pref int K", "expected expect-pref int|string KEY VALUE"},
      {"key nosuchkey", "unknown key"},
      {"until-log \"unterminated", "unterminated quote"},
      {"until-log \"text\" later", "expected until-log TEXT [TIMEOUT]"},
      {"quit now", "expected quit"},
      {"overturn now", "expected overturn"},
      {"state now", "expected state"},
      {"expect-state speed >", "expected expect-state FIELD"},
      {"expect-state colour > 1", "unknown field \"colour\""},
      {"expect-state speed == 1", "OP must be one of < <= > >="},
      {"expect-state speed > fast", "VALUE must be a number"},
      {"\n\n# comment\n   click", "s.t3d:4: expected click TARGET"},
  };
  for (const auto& c : cases) {
    auto r = app::ParseScript(c.source, "s.t3d");
    // Exactly one error per script: a bad line must not set off a second message. This has to be
    // an ASSERT, since the next line reads errors[0].
    ASSERT_EQ(r.errors.size(), 1u) << c.source;
    EXPECT_NE(r.errors[0].find(c.fragment), std::string::npos) << r.errors[0];
  }
}

TEST(ScriptParse, AcceptsEveryCommandForm) {
  auto r = app::ParseScript(R"(# a comment
scene MainMenu
frames 3
wait 0.5
until-log Kestro SDK Initialized
until-log "Selected level12" 10
click OK
press Power
release Power
key escape
hold w
unhold w
set-pref int SelectedLevel 12
set-pref string QARNSceneToLoadName Gameplay
expect-pref int SelectedLevel 12
expect-no-pref NewUser
expect-log Returning to: MainMenu
expect-no-log error
expect-scene Gameplay
expect-active PauseScreen
expect-inactive GameFailScreen
expect-timescale 0.0001
screenshot out/menu.png
seed 3
quit
)", "s.t3d");
  // gtest evaluates the streamed message only when the check fails, so errors[0] is not read from
  // an empty vector.
  EXPECT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(r.commands.size(), 24u);
  // Unquoted text stays one argument, spaces included. Quotes mark where the text ends, which is
  // what lets the 10 in the next check become a separate timeout.
  EXPECT_EQ(r.commands[3].args, std::vector<std::string>{"Kestro SDK Initialized"});
  EXPECT_EQ(r.commands[4].args, (std::vector<std::string>{"Selected level12", "10"}));
  EXPECT_EQ(r.commands[15].args, std::vector<std::string>{"Returning to: MainMenu"});
  EXPECT_EQ(r.commands[1].line, 3);
}

// Writes a log line about one second after its first frame, giving until-log something that
// appears only once frames have run. The name passed to Schedule must match the entry in the
// operations table.
class Counter : public engine::Component {
 public:
  void OnFirstFrame() override { Schedule("Tick", 1.0f); }
  void Tick() { engine::Log::Info("counter ticked"); }
  const engine::Operations* GetOperations() const override {
    // Static, so the pointer handed out stays valid after the call and all instances share one
    // table.
    static const engine::OpTable<Counter> ops{{"Tick", &Counter::Tick}};
    return &ops;
  }
};

TEST(ScriptRun, StopsAtFirstFailedExpectationNamingItsLine) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine& e) { e.CreateObject("C").Add<Counter>(); });
  w.engine.LoadSceneNow("Test");
  auto parsed = app::ParseScript(R"(until-log "counter ticked" 3
set-pref int Coins 5
expect-pref int Coins 6
expect-pref int Coins 5
)", "run.t3d");
  ASSERT_TRUE(parsed.errors.empty());
  app::ScriptRunner runner(w.engine, w.log, w.dt);
  runner.echo = false;
  auto out = runner.Run(parsed.commands, "run.t3d");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.commandsRun, 3);
  EXPECT_EQ(out.failure, "run.t3d:3: expect-pref int Coins 6: found 5");
}

TEST(ScriptRun, ReportsWhatWasFoundForEachExpectation) {
  struct Case {
    const char* line;
    const char* found;
  };
  // Each row fails on purpose, and the second string is what the failure must say was found. The
  // rows depend on the scene, the "Name" pref and the log line set up in the loop below.
  const Case cases[] = {
      {"expect-scene Elsewhere", "the current scene is \"Test\""},
      {"expect-no-pref Name", "the key is present"},
      {"expect-pref string Name Bob", "found \"Ann\""},
      {"expect-pref int Name 1", "holds a string"},
      {"expect-pref int Missing 0", "the key is absent"},
      {"expect-log never written", "no log line so far"},
      {"expect-no-log counter", "found the line"},
      {"expect-active Hidden", "the object is inactive"},
      {"expect-inactive C", "the object is active"},
      {"expect-active Nobody", "no object of that name"},
      {"expect-inactive Twin", "the object is active"},  // the active one of a name counts
      {"expect-timescale 0.5", "the time scale is 1"},
      {"until-log \"never\" 0.1", "within 0.1 s"},
      {"scene Unknown", "no scene named \"Unknown\""},
      {"click Nobody", "Nobody"},
  };
  // A new world for each row, so that objects and captured lines from one case don't decide the
  // next.
  for (const auto& c : cases) {
    TestWorld w;
    w.engine.Scenes().Register("Test", [](engine::Engine& e) {
      e.CreateObject("C").Add<Counter>();
      e.CreateObject("Hidden").SetActive(false);
      // The inactive Twin is created first, so a lookup that stopped at the first match would
      // wrongly let "expect-inactive Twin" pass.
      e.CreateObject("Twin").SetActive(false);
      e.CreateObject("Twin");
    });
    w.engine.LoadSceneNow("Test");
    engine::Prefs::SetString("Name", "Ann");
    // Gives "expect-no-log counter" a line to find without waiting for the component's tick.
    engine::Log::Info("counter made");
    auto parsed = app::ParseScript(c.line, "t.t3d");
    ASSERT_TRUE(parsed.errors.empty()) << c.line;
    app::ScriptRunner runner(w.engine, w.log, w.dt);
    runner.echo = false;
    auto out = runner.Run(parsed.commands, "t.t3d");
    EXPECT_FALSE(out.ok) << c.line;
    EXPECT_NE(out.failure.find(c.found), std::string::npos) << c.line << " -> " << out.failure;
  }
}

TEST(ScriptRun, ExpectActivePassesWhenAnyObjectOfTheNameIsActive) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine& e) {
    e.CreateObject("Twin").SetActive(false);
    e.CreateObject("Twin");
  });
  w.engine.LoadSceneNow("Test");
  auto parsed = app::ParseScript("expect-active Twin", "t.t3d");
  app::ScriptRunner runner(w.engine, w.log, w.dt);
  runner.echo = false;
  auto out = runner.Run(parsed.commands, "t.t3d");
  EXPECT_TRUE(out.ok) << out.failure;
}

// At a scale of 0.0001, two unscaled seconds add only about 0.0002 s of game time. A wait that
// counted game time would need some 20,000 unscaled seconds to finish.
TEST(ScriptRun, WaitCountsUnscaledTime) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine&) {});
  w.engine.LoadSceneNow("Test");
  engine::Time::scale = 0.0001f;
  auto parsed = app::ParseScript("wait 2\nexpect-timescale 0.0001", "t.t3d");
  app::ScriptRunner runner(w.engine, w.log, w.dt);
  runner.echo = false;
  double before = engine::Time::realTime;
  EXPECT_TRUE(runner.Run(parsed.commands, "t.t3d").ok);
  // Wait runs whole frames, so it may miss the exact length by up to one frame.
  EXPECT_NEAR(engine::Time::realTime - before, 2.0, w.dt);
  EXPECT_LT(engine::Time::gameTime, 0.01);
}

// Zero is included because a loop that ran a frame before checking its count would still pass for
// 1 and 3.
TEST(ScriptRun, FramesRunsExactlyThatManyFrames) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine&) {});
  w.engine.LoadSceneNow("Test");
  for (int n : {0, 1, 3}) {
    auto parsed = app::ParseScript("frames " + std::to_string(n), "t.t3d");
    ASSERT_TRUE(parsed.errors.empty());
    app::ScriptRunner runner(w.engine, w.log, w.dt);
    runner.echo = false;
    int frames = 0;
    runner.afterFrame = [&frames] { ++frames; };
    // The world is shared by the three runs, so the engine's frame counter is compared as a
    // difference. It must agree with the afterFrame count, which shows the callback fires once per
    // frame.
    const int64_t before = engine::Time::frame;
    EXPECT_TRUE(runner.Run(parsed.commands, "t.t3d").ok);
    EXPECT_EQ(frames, n);
    EXPECT_EQ(engine::Time::frame - before, n);
  }
}

// Scene cycles write the same lines over and over: the script's view of the
// log holds each once, so a long run does not grow with it, and the
// expectations read it as before.
TEST(ScriptRun, RunLogHoldsEachDistinctLineOnce) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine&) { engine::Log::Info("Test scene built"); });
  // Must exist before the scenes load, as it gathers lines while they are written. The 500 loads
  // then leave one entry and the warning a second.
  app::RunLog log;
  for (int i = 0; i < 500; ++i) w.engine.LoadSceneNow("Test");
  engine::Log::Warning("once");
  EXPECT_EQ(log.DistinctLines(), 2u);
  EXPECT_EQ(log.FindLine("scene"), std::optional<std::string>("Test scene built"));
  // The first three pass, "twice" being absent; the fourth fails because "built" is part of the
  // stored scene line. The failure quotes that whole line, not just the fragment.
  auto parsed = app::ParseScript("expect-log once\nexpect-log Test scene\nexpect-no-log twice\nexpect-no-log built", "t.t3d");
  app::ScriptRunner runner(w.engine, log, w.dt);
  runner.echo = false;
  auto out = runner.Run(parsed.commands, "t.t3d");
  EXPECT_EQ(out.commandsRun, 4);
  EXPECT_EQ(out.failure, "t.t3d:4: expect-no-log built: found the line \"Test scene built\"");
}

// "state" prints one line in a fixed form; "expect-state" compares a field as
// that line shows it and fails with the line.
TEST(ScriptRun, StateLineAndExpectations) {
  TestWorld w;
  w.engine.Scenes().Register("Test", [](engine::Engine&) {});
  w.engine.LoadSceneNow("Test");
  // Values are picked to change when rounded to one decimal: 88.06 shows as 88.1, 0.55 as 0.6,
  // 0.999 as 1.0 and 41.96 as 42.0. The initializer follows the member order of VehicleState, so
  // reordering its fields would shift these values.
  app::VehicleState st{"Jeep", 12.34f, 0.6f, -3.0f, 88.06f, 0.55f, true, 0.999f, 41.96f};
  struct Case {
    const char* line;
    bool ok;
  };
  // The rows at the rounding edge matter most: "speed >= 88.1" holds although the raw value is
  // 88.06, and "upright >= 1" holds for 0.999. Grounded compares as 1 or 0.
  const Case cases[] = {
      {"state", true},
      {"expect-state speed > 88", true},          {"expect-state speed < 88", false},
      {"expect-state speed >= 88.1", true},       {"expect-state speed > 88.1", false},
      {"expect-state target <= 42", true},        {"expect-state upright >= 1", true},
      {"expect-state grounded >= 1", true},       {"expect-state grounded < 1", false},
      {"expect-state x < 12.3", false},           {"expect-state z <= -3", true},
      {"expect-state height > 0.5", true},        {"expect-state y > 1", false},
  };
  for (const auto& c : cases) {
    auto parsed = app::ParseScript(c.line, "s.t3d");
    ASSERT_TRUE(parsed.errors.empty()) << c.line;
    app::ScriptRunner runner(w.engine, w.log, w.dt);
    runner.echo = false;
    // Takes the place of a real vehicle reader; returning true tells the runner that the state was
    // filled in.
    runner.readState = [&](app::VehicleState& out, std::string&) {
      out = st;
      return true;
    };
    auto out = runner.Run(parsed.commands, "s.t3d");
    EXPECT_EQ(out.ok, c.ok) << c.line << " -> " << out.failure;
    if (!c.ok) {
      EXPECT_NE(out.failure.find("found \"state: Jeep pos 12.3 0.6 -3.0 speed 88.1 height 0.6 grounded 1 "
                                 "upright 1.0 target 42.0\""),
                std::string::npos)
          << out.failure;
    }
  }
  // The plain "state" row ran in this same world, so its line is still in the captured log.
  EXPECT_TRUE(w.log.Contains(
      "state: Jeep pos 12.3 0.6 -3.0 speed 88.1 height 0.6 grounded 1 upright 1.0 target 42.0"));

  // Outside a level there is nothing to read: the script fails and says so.
  auto parsed = app::ParseScript("state", "s.t3d");
  app::ScriptRunner runner(w.engine, w.log, w.dt);
  runner.echo = false;
  // The reason written to why ends up in the failure, after the file, line and command.
  runner.readState = [](app::VehicleState&, std::string& why) {
    why = "no level is being played";
    return false;
  };
  auto out = runner.Run(parsed.commands, "s.t3d");
  EXPECT_EQ(out.failure, "s.t3d:1: state: no level is being played");
  // Small negatives that round to zero must print as 0.0, not -0.0, while a value such as -3.0
  // keeps its sign.
  EXPECT_EQ(app::FormatVehicleState({"H", -0.04f, 0, 0, 0, 0, false, -0.01f, 0}),
            "state: H pos 0.0 0.0 0.0 speed 0.0 height 0.0 grounded 0 upright 0.0 target 0.0");
}

}  // namespace
