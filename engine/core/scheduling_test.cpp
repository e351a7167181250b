// Time, scheduled calls by name, messages and waiting routines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::OpTable;
using engine::Operations;
using engine::SceneObject;
using engine::TestWorld;
using engine::Time;

// Test component whose operations record how they were called, with one operation for each kind of
// argument. The tests schedule or send them by name and then read the fields.
class Alarm : public Component {
 public:
  // -1 means Ring has not run; both clocks start at 0, so a real call cannot leave it.
  double firedAtReal = -1;
  double firedAtGame = -1;
  int fired = 0;
  int lastInt = 0;
  float lastFloat = 0;
  std::string lastText;
  SceneObject* lastObject = nullptr;
  // Stores both clocks at the moment of the call, so a test can measure the delay as well as count
  // the calls.
  void Ring() {
    ++fired;
    firedAtReal = Time::realTime;
    firedAtGame = Time::gameTime;
  }
  void SetCount(int n) { lastInt = n; }
  void SetSpeed(float f) { lastFloat = f; }
  void Say(const std::string& t) { lastText = t; }
  void Point(SceneObject* o) { lastObject = o; }
  // The table is a function-local static, built once and shared by each Alarm, so the returned
  // address stays valid. Only names listed here can be reached by text.
  const Operations* GetOperations() const override {
    static const OpTable<Alarm> ops{{"Ring", &Alarm::Ring},
                                    {"SetCount", &Alarm::SetCount},
                                    {"SetSpeed", &Alarm::SetSpeed},
                                    {"Say", &Alarm::Say},
                                    {"Point", &Alarm::Point}};
    return &ops;
  }
};

TEST(Scheduling, CallScheduledBehindASlowedWorldFiresAboutTwoSecondsAfterScaleReturns) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A").Add<Alarm>();
  Time::scale = 0.0001f;
  // The delay is counted in game seconds. At a scale of 0.0001 it would take 20000 real seconds to
  // run out.
  a.Schedule("Ring", 2.0f);
  w.RunFor(10.0);  // ten real seconds behind the dialog: one millisecond of game time
  EXPECT_EQ(a.fired, 0);
  EXPECT_TRUE(a.IsScheduled("Ring"));
  Time::scale = 1.0f;
  // Taken before the run, so the delay is measured from the moment the scale returned.
  const double okAt = Time::realTime;
  w.RunFor(3.0);
  // Must hold before the times are compared, because firedAtReal is still -1 if Ring never ran.
  ASSERT_EQ(a.fired, 1);
  // The millisecond of game time already used up and the rounding to whole frames both fit in the
  // 0.03 tolerance.
  EXPECT_NEAR(a.firedAtReal - okAt, 2.0, 0.03);
  // A call without a repeat interval leaves the schedule once it has fired.
  EXPECT_FALSE(a.IsScheduled("Ring"));
}

TEST(Scheduling, CancelRepeatAndSurvivingDeactivationButNotRemoval) {
  TestWorld w;
  auto& o = w.engine.CreateObject("A");
  auto& a = o.Add<Alarm>();
  a.Schedule("Ring", 0.5f);
  a.CancelScheduled("Ring");
  w.RunFor(1.0);
  EXPECT_EQ(a.fired, 0);

  a.Schedule("Ring", 0.5f, 0.25f);  // repeating
  // The extra 0.01 puts the call due at 1.0 safely inside the run, while the next one at 1.25
  // stays outside.
  w.RunFor(1.01);
  EXPECT_EQ(a.fired, 3);  // 0.5, 0.75, 1.0
  // Ends the repeat, so that the count of 4 below can only come from the single call scheduled
  // next.
  a.CancelAllScheduled();

  a.Schedule("Ring", 0.2f);
  o.SetActive(false);
  w.RunFor(0.5);
  EXPECT_EQ(a.fired, 4);  // scheduled calls survive deactivation

  // Active again, so that removal is the only thing standing between the next call and its due
  // time.
  o.SetActive(true);
  a.Schedule("Ring", 0.2f);
  w.engine.Remove(&a);
  w.RunFor(0.5);
  // The pending call of a removed component must vanish without raising anything. The log is
  // checked rather than a, which no longer belongs to the world.
  EXPECT_EQ(w.log.Count("Exception"), 0);
}

TEST(Scheduling, CancellingOneOperationByNameLeavesTheComponentsOtherCalls) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A").Add<Alarm>();
  // Both calls have the same component and the same due time, so only the name tells them apart.
  a.Schedule("Ring", 0.2f);
  a.Schedule("Say", 0.2f);
  a.CancelScheduled("Say");
  EXPECT_FALSE(a.IsScheduled("Say"));
  EXPECT_TRUE(a.IsScheduled("Ring"));
  w.RunFor(0.5);
  EXPECT_EQ(a.fired, 1);
}

TEST(Scheduling, UnknownOperationIsReportedOnce) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A").Add<Alarm>();
  a.Schedule("Explode", 0.1f);
  // Runs well past the due time of 0.1, so a report repeated on later frames would push the count
  // above 1.
  w.RunFor(0.5);
  EXPECT_EQ(w.log.Count("Scheduled operation \"Explode\" does not exist on"), 1);
}

// Send returns the number of receivers that took the message, hence the 1 expected from each call.
TEST(Messages, OperationsByNameTakeOneBoundArgument) {
  TestWorld w;
  auto& o = w.engine.CreateObject("Target");
  auto& a = o.Add<Alarm>();
  auto& other = w.engine.CreateObject("Other");
  EXPECT_EQ(w.engine.Send(&o, "SetCount", 7), 1);
  EXPECT_EQ(w.engine.Send(&o, "SetSpeed", 2.5f), 1);
  EXPECT_EQ(w.engine.Send(&o, "Say", std::string("hello")), 1);
  // The object travels as a Ref, while Point receives a plain pointer.
  EXPECT_EQ(w.engine.Send(&o, "Point", engine::Ref<SceneObject>(&other)), 1);
  // Overwrites the 7 from the first send, so lastInt being 12 below proves the conversion from
  // text.
  EXPECT_EQ(w.engine.Send(&o, "SetCount", std::string("12")), 1);  // text converts
  EXPECT_EQ(a.lastFloat, 2.5f);
  EXPECT_EQ(a.lastText, "hello");
  EXPECT_EQ(a.lastObject, &other);
  EXPECT_EQ(a.lastInt, 12);
}

TEST(Messages, MissingReceiverIsAnErrorOnlyWhenRequired) {
  TestWorld w;
  auto& o = w.engine.CreateObject("Sounds");
  EXPECT_EQ(w.engine.Send(&o, "ButtonClick"), 0);
  // Checked before SendRequired, which does write a line for the same missing receiver.
  EXPECT_EQ(w.log.Entries().size(), 0u);
  EXPECT_EQ(w.engine.SendRequired(&o, "ButtonClick"), 0);
  EXPECT_EQ(w.log.CountExact("Message \"ButtonClick\" has no receiver on \"Sounds\""), 1);
  // Alarm does have Ring, so the 0 below comes from the deactivation and not from a missing
  // operation.
  o.Add<Alarm>();
  o.SetActive(false);
  EXPECT_EQ(w.engine.Send(&o, "Ring"), 0);  // inactive objects take no messages
}

// Adds one entry after each wait, so the size of steps tells how far the routine has got.
class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  engine::Routine Walk() {
    steps.push_back("start");
    co_await engine::NextFrame();
    steps.push_back("next frame");
    co_await engine::GameSeconds(1.0);
    steps.push_back("game second");
    co_await engine::RealSeconds(1.0);
    steps.push_back("real second");
  }
};

TEST(Routines, WaitOnGameAndRealClocksAndStopOnDeactivation) {
  TestWorld w;
  auto& o = w.engine.CreateObject("W");
  auto& r = o.Add<Waiter>();
  r.StartRoutine(r.Walk());
  EXPECT_EQ(r.steps, std::vector<std::string>{"start"});  // runs at once up to its first wait
  // This frame ends the first wait and starts the game-second wait, while the scale is still 1.
  w.Frame();
  EXPECT_EQ(r.steps.size(), 2u);
  Time::scale = 0.5f;
  w.RunFor(1.9);
  EXPECT_EQ(r.steps.size(), 2u);  // only 0.95 game seconds so far
  // 2.1 real seconds at half scale make 1.05 game seconds, just past the wait of 1.0. The
  // real-second wait begins during this run.
  w.RunFor(0.2);
  EXPECT_EQ(r.steps.size(), 3u);
  w.RunFor(1.05);  // real seconds do not care about the scale
  EXPECT_EQ(r.steps.size(), 4u);

  r.steps.clear();
  r.StartRoutine(r.Walk());
  o.SetActive(false);
  o.SetActive(true);
  // At half scale the whole walk needs about three real seconds, so five would show further steps
  // if the routine had lived on or resumed with the reactivation.
  w.RunFor(5.0);
  EXPECT_EQ(r.steps, std::vector<std::string>{"start"});  // stopped with the deactivation
}

// Within a frame: OnFrame first, then the calls due in it, then the routines
// resuming in it (the frame order of engine.h).
TEST(Routines, OnFrameThenDueCallsThenResumingRoutines) {
  // Its three entry points write into one shared list, so the list shows the order in which a
  // frame reaches them.
  struct Recorder : Component {
    std::vector<std::string>* order = nullptr;
    bool recording = false;
    void OnFrame() override {
      // Keeps the frame run during setup out of the list.
      if (recording) order->push_back("frame");
    }
    void Due() { order->push_back("call"); }
    engine::Routine Resume() {
      co_await engine::NextFrame();
      order->push_back("routine");
    }
    const Operations* GetOperations() const override {
      static const OpTable<Recorder> ops{{"Due", &Recorder::Due}};
      return &ops;
    }
  };
  TestWorld w;
  std::vector<std::string> order;
  auto& r = w.engine.CreateObject("R").Add<Recorder>();
  r.order = &order;
  w.Frame();  // past the first frame
  r.recording = true;
  // A delay of zero does not run the call on the spot; it falls due in the next frame, after
  // OnFrame.
  r.Schedule("Due", 0.0f);
  // Starts at once but stops at NextFrame before writing anything, so its entry also belongs to
  // the next frame.
  r.StartRoutine(r.Resume());
  w.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "call", "routine"}));
}

TEST(Routines, ExceptionInARoutineIsContained) {
  struct Bad : Component {
    engine::Routine Boom() {
      // The wait moves the throw out of StartRoutine and into a later frame, where the engine
      // resumes the routine.
      co_await engine::NextFrame();
      throw std::runtime_error("kaput");
    }
  };
  TestWorld w;
  auto& b = w.engine.CreateObject("B").Add<Bad>();
  b.StartRoutine(b.Boom());
  // One frame is enough to throw; the others show that the failed routine is not resumed and
  // reported again.
  w.Frames(3);
  EXPECT_EQ(w.log.Count("kaput"), 1);
}

TEST(Time, GameDeltaFollowsScaleAndRealDeltaIsCapped) {
  TestWorld w;
  Time::scale = 0.01f;
  // Tick is called directly to choose the exact real delta, here one sixtieth of a second.
  w.engine.Tick(1.0f / 60.0f);
  EXPECT_NEAR(Time::delta, 0.01f / 60.0f, 1e-9);
  // A five-second hitch counts as a third of a second.
  w.engine.Tick(5.0f);
  EXPECT_NEAR(Time::realDelta, 1.0f / 3.0f, 1e-6);
  Time::scale = 0.0f;
  double g = Time::gameTime;
  w.Frames(10);
  // Exact equality is right here: at scale 0 each frame adds nothing to the game clock.
  EXPECT_EQ(Time::gameTime, g);
}

TEST(Time, PhysicsStepsFollowGameTimeAndSeeTheFixedStep) {
  struct Stepper : Component {
    int steps = 0;
    float seenDelta = 0;
    void OnPhysicsStep() override {
      ++steps;
      seenDelta = Time::delta;
    }
  };
  TestWorld w;
  auto& s = w.engine.CreateObject("S").Add<Stepper>();
  w.Frame();  // first frame: no step yet for a fresh component? it is woken before
  // Drops any steps from the first frame, so the count covers just the second that follows.
  s.steps = 0;
  w.RunFor(1.0);
  // 1.0 / 0.02 gives 50 steps; one either way allows for a step on the edge of the run.
  EXPECT_NEAR(s.steps, 50, 1);
  EXPECT_FLOAT_EQ(s.seenDelta, 0.02f);
  Time::scale = 0.5f;
  s.steps = 0;
  w.RunFor(1.0);
  // Half the scale gives 0.5 game seconds, and 0.5 / 0.02 is 25 steps.
  EXPECT_NEAR(s.steps, 25, 1);
}

TEST(Clock, LocalTextFormRoundTripsAndRejectsGarbage) {
  engine::DateTime t{2026, 12, 23, 6, 5, 4};
  EXPECT_EQ(engine::Clock::FormatLocal(t), "2026-12-23 06:05:04");
  EXPECT_EQ(engine::Clock::ParseLocal("2026-12-23 06:05:04"), t);
  // In turn: empty, no digits, month 13, a day February lacks, trailing text, and a date without a
  // time.
  for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-02-30 00:00:00",
                          "2026-12-23 06:05:04 extra", "2026-12-23"})
    EXPECT_FALSE(engine::Clock::ParseLocal(bad).has_value()) << bad;
  // The source gives milliseconds, so NowUnix must drop the last three digits. The local offset is
  // one hour.
  engine::Clock::SetSource([] { return int64_t{1766469904000}; }, 3600);
  EXPECT_EQ(engine::Clock::NowUnix(), 1766469904);
  EXPECT_EQ(engine::Clock::FromUnix(engine::Clock::ToUnix(t)), t);
  EXPECT_EQ(engine::Clock::SecondsBetween(engine::Clock::NowLocal(), engine::Clock::NowUtc()), 3600);
  // The source is global to the process, so the system clock is put back for the tests that
  // follow.
  engine::Clock::SetSource(nullptr);
}

TEST(RandomSource, SeededRunsRepeat) {
  engine::Random::Seed(42);
  int a = engine::Random::Range(0, 1000);
  float b = engine::Random::RangeF(0, 1);
  // Reseeding restarts the one shared generator, so the same draws in the same order must give the
  // same values.
  engine::Random::Seed(42);
  EXPECT_EQ(engine::Random::Range(0, 1000), a);
  EXPECT_EQ(engine::Random::RangeF(0, 1), b);
  // An empty range yields its lower bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
