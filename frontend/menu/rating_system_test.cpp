/*
 * Exercises the rating scheduler and its dialog against a test engine, a fixed clock and the
 * preference store. Launches plays a device that starts the game again and again: Launch starts a
 * scheduler, ends the run, moves the clock on ten minutes and returns the result of the launch
 * test as read from the log. Tests that need the live scheduler or its dialog call Start and,
 * where more runs follow, End. In Launches time moves only through Advance, so hours and stored
 * dates can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "frontend/menu/rating_dialogue_handler.h"
#include "frontend/menu/rating_system.h"
#include "flow/progress/pref_keys.h"

using engine::Clock;
using engine::Prefs;

namespace {

constexpr int64_t kStart = 1'800'000'000'000;  // unix ms, an arbitrary fixed moment
constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;

// Used as the dialog template: Spawn runs it to build the root. Type stays None until the
// scheduler or a test sets it.
engine::SceneObject& DialogueTemplateRoot(engine::Engine& e) {
  engine::SceneObject& root = e.CreateObject("RatingDialogue");
  root.Add<RatingDialogueHandler>();
  return root;
}

// One run after another in the same preference store: each launch brings a
// scheduler to life and ends the run (the scheduler goes with it).
struct Launches {
  engine::TestWorld w;
  int64_t now = kStart;
  bool withDialogue = true;
  std::vector<RateEvent> events{{"AnyCoinPurchase", 3}};
  ConditionType combine = ConditionType::OR;

  Launches() { SetClock(); }
  // The clock source is shared by the whole process; without this a later test would still read
  // the fixed time.
  ~Launches() { Clock::SetSource(nullptr); }
  void SetClock() {
    // The lambda holds a copy, so changing now has no effect until SetClock installs a new source;
    // Advance does both.
    const int64_t t = now;
    Clock::SetSource([t] { return t; });
  }
  void Advance(int64_t ms) {
    now += ms;
    SetClock();
  }
  std::string NowText() const { return Clock::FormatLocal(Clock::NowLocal()); }

  RatingSystem& Start() {
    engine::SceneObject& o = w.engine.CreateObject("RatingSystem");
    // Fields are set before the scheduler comes alive, as a scene would have them.
    w.engine.BeginBuild();
    auto& r = o.Add<RatingSystem>();
    r.RatingEvents = events;
    r.LaunchConditionType = combine;
    if (withDialogue) r.RatingDialogueTemplate = DialogueTemplateRoot;
    // From here on the scheduler can wake and run its launch test, so a template assigned any
    // later would miss a dialog due at launch.
    w.engine.EndBuild();
    w.Frame();
    return r;
  }
  void End() {
    w.engine.Clear();
    w.Frame();
  }
  // A whole run: the result of the launch test.
  std::string Launch() {
    w.log.Clear();
    Start();
    End();
    // Comes after the run has ended, so the clock reads ten minutes past the launch whose result
    // is returned.
    Advance(10 * kMinute);
    for (const std::string& l : w.log.Lines())
      if (l.rfind("Testing Launch Conditions", 0) == 0)
        return l.substr(std::string("Testing Launch Conditions").size());
    return "(no test)";
  }
  RatingDialogueHandler* Dialogue() { return w.engine.FindFirst<RatingDialogueHandler>(); }
};

}  // namespace

TEST(RatingSystem, FirstLaunchStartsThePeriodAndStoresTheLaunchTime) {
  Launches l;
  RatingSystem& r = l.Start();
  EXPECT_TRUE(l.w.log.Contains("This Will Get Called One Time Only, No Matter What Happens"));
  EXPECT_EQ(l.w.log.CountExact("Last Saved Time"), 1);
  EXPECT_TRUE(l.w.log.Contains("Game Is Launching For The First Time"));
  EXPECT_EQ(l.w.log.CountExact("Hours Since Last Launch0"), 1);
  EXPECT_EQ(l.w.log.CountExact("Hours Since HoursSinceDayBasedRatingStarted0"), 1);
  EXPECT_EQ(l.w.log.CountExact("Testing Launch ConditionsNone"), 1);
  EXPECT_EQ(Prefs::GetString(keys::DayBasedRatingTimeStart), l.NowText());
  EXPECT_EQ(Prefs::GetString(keys::LastLaunchTime), l.NowText());
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 1);
  EXPECT_EQ(r.LaunchCount, 1);
  // The text form is the clock's fixed one.
  EXPECT_TRUE(Clock::ParseLocal(Prefs::GetString(keys::LastLaunchTime)).has_value());
  // It lives on across scene loads, detached from any parent.
  EXPECT_TRUE(r.Object().KeptAcrossScenes());
  EXPECT_EQ(&RatingSystem::Instance(), &r);
}

TEST(RatingSystem, LaunchCountPromptAtTheSixthLaunchWithOr) {
  Launches l;
  // These launches happen at 0, 10, 20, 30 and 40 minutes and leave the count at 5; the sixth, at
  // 50 minutes, is the first to meet the limit of 6.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(l.Launch(), "None") << "launch " << i;
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 5);
  l.w.log.Clear();
  RatingSystem& r = l.Start();
  EXPECT_EQ(l.w.log.CountExact("Testing Launch ConditionsLaunchCountBased"), 1);
  EXPECT_TRUE(l.w.log.Contains("Launch Conditions passed"));
  EXPECT_EQ(l.w.log.CountExact("Showing Rating "), 1);
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 0);
  // The dialog came from the template and knows why it is up.
  ASSERT_TRUE(r.RatingDialogueInstance);
  ASSERT_NE(l.Dialogue(), nullptr);
  EXPECT_EQ(l.Dialogue()->Type, RatingDialogueType::LaunchCountBased);
  // Launches 10 minutes apart never reach the 4-hour time condition.
  EXPECT_LT(r.HoursSinceDayBasedRatingStarted, 4.0f);
  EXPECT_NEAR(r.HoursSinceLastLaunch, 1.0f / 6.0f, 1e-3f);
}

TEST(RatingSystem, BothConditionsTogetherResetBothAndCountAsLaunchCount) {
  Launches l;
  l.Launch();
  // The first launch leaves the count at 1; forcing 5 makes the next launch the sixth. It runs 5
  // hours 10 minutes into the period, so both conditions hold.
  Prefs::SetInt(keys::LaunchedCount, 5);
  l.Advance(5 * kHour);
  EXPECT_EQ(l.Launch(), "LaunchCountBased");
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 0);
  // The period restarted at that launch (10 minutes before the clock now reads).
  const auto start = Clock::ParseLocal(Prefs::GetString(keys::DayBasedRatingTimeStart));
  ASSERT_TRUE(start);
  EXPECT_EQ(Clock::SecondsBetween(Clock::NowLocal(), *start), 600);
}

TEST(RatingSystem, TimeConditionAloneIsDayBasedAndRestartsThePeriod) {
  Launches l;
  l.Launch();
  // The next launch comes at 4 hours 10 minutes with a count of 2: past the time limit of 4, short
  // of the launch limit of 6.
  l.Advance(4 * kHour);
  EXPECT_EQ(l.Launch(), "DayBased");
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 2);  // the launch counter is left alone
  // Ten minutes into the restarted period and with a count of 3, neither condition holds.
  EXPECT_EQ(l.Launch(), "None");
}

TEST(RatingSystem, AndNeedsBothConditions) {
  Launches l;
  l.combine = ConditionType::AND;
  // Launches 6 and 7 meet the launch limit, but no more than an hour has passed. As nothing is
  // reset, the count goes on to 8 and the launch after the jump satisfies both.
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(l.Launch(), "None") << "launch " << i;
  l.Advance(4 * kHour);
  EXPECT_EQ(l.Launch(), "LaunchCountBased");
}

TEST(RatingSystem, RemindMeLaterMovesTheLaunchThresholdToTwelve) {
  Launches l;
  for (int i = 1; i <= 5; ++i) l.Launch();
  l.Start();
  ASSERT_NE(l.Dialogue(), nullptr);
  l.Dialogue()->RemindMeLatterButtonPressed();
  EXPECT_EQ(Prefs::GetInt(keys::LaunchCountRemindMeLatterStarted), 1);
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), 0);
  l.End();
  // The count restarts at 0, so these reach 11 against the raised limit of 12. All the launches
  // fit in under 3 hours, which keeps the time condition out of the result.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(l.Launch(), "None") << "launch " << i;
  EXPECT_EQ(l.Launch(), "LaunchCountBased");
}

TEST(RatingSystem, TextThatDoesNotParseCountsAsTheEarliestDate) {
  Launches l;
  // A non-empty launch time makes this count as a later launch; neither text has the stored form,
  // so both dates fall back to year 1.
  Prefs::SetString(keys::LastLaunchTime, "23/12/2026 08:00");
  Prefs::SetString(keys::DayBasedRatingTimeStart, "not a date");
  RatingSystem& r = l.Start();
  // Two thousand years in hours.
  EXPECT_GT(r.HoursSinceLastLaunch, 1.7e7f);
  EXPECT_GT(r.HoursSinceDayBasedRatingStarted, 1.7e7f);
  EXPECT_EQ(l.w.log.CountExact("Testing Launch ConditionsDayBased"), 1);
  EXPECT_EQ(Prefs::GetString(keys::DayBasedRatingTimeStart), l.NowText());
  EXPECT_EQ(RatingParseDate("garbage"), engine::DateTime{});
}

TEST(RatingSystem, ASecondSchedulerDestroysItself) {
  Launches l;
  RatingSystem& first = l.Start();
  const int launches = Prefs::GetInt(keys::LaunchedCount);
  engine::SceneObject& o = l.w.engine.CreateObject("RatingSystem");
  // Added outside a build, so it wakes inside this call and the checks below need no frame.
  o.Add<RatingSystem>();
  EXPECT_TRUE(l.w.log.Contains("Destroying"));
  EXPECT_FALSE(o.IsAlive());
  EXPECT_EQ(&RatingSystem::Instance(), &first);
  EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), launches);  // it counted nothing
}

TEST(RatingSystem, InstanceCreatesOneWhenNoneIsLoaded) {
  engine::TestWorld w;
  // No Launches here, so nothing has created a scheduler; this call must make one, and the second
  // call below must return the same one.
  RatingSystem& r = RatingSystem::Instance();
  EXPECT_EQ(r.Object().Name(), "RatingSystem");
  EXPECT_TRUE(w.log.Contains("Game Is Launching For The First Time"));
  EXPECT_EQ(&RatingSystem::Instance(), &r);
  EXPECT_EQ(w.engine.FindAll<RatingSystem>().size(), 1u);
}

TEST(RatingSystem, EventWithLimitThreeRaisedFourTimes) {
  struct Case {
    bool disabled;
    int shows;
  };
  for (Case c : {Case{false, 1}, Case{true, 0}}) {
    Launches l;
    if (c.disabled) Prefs::SetInt(keys::RatingSystemDisabled, 1);
    RatingSystem& r = l.Start();
    l.w.log.Clear();
    // Stores 1, 2 and 3, and the third call puts the counter back to 0. With the system disabled
    // the counting and the event log lines are unchanged; only the show step is left out.
    for (int i = 0; i < 3; ++i) r.EventDidOccur("AnyCoinPurchase");
    EXPECT_EQ(l.w.log.CountExact("Events Occured 3 Total Events To Occor 3 Event Name is AnyCoinPurchase"), 1);
    EXPECT_EQ(Prefs::GetInt("AnyCoinPurchase"), 0);
    EXPECT_EQ(l.w.log.CountExact("Showing Event Based Rating Dialogue"), 1);
    EXPECT_EQ(l.w.log.CountExact("Showing Rating "), c.shows) << "disabled " << c.disabled;
    if (!c.disabled) {
      ASSERT_NE(l.Dialogue(), nullptr);
      EXPECT_EQ(l.Dialogue()->Type, RatingDialogueType::EventBaseds);
    }
    r.EventDidOccur("AnyCoinPurchase");
    EXPECT_EQ(Prefs::GetInt("AnyCoinPurchase"), 1);
    EXPECT_TRUE(l.w.log.Contains("Events Occured 1 Total Events To Occor 3"));
    // Names that are not rating events count nothing.
    r.EventDidOccur("anycoinpurchase");
    EXPECT_EQ(Prefs::GetInt("anycoinpurchase"), 0);
    EXPECT_FALSE(Prefs::Has("anycoinpurchase"));
  }
}

TEST(RatingSystem, WithoutATemplateTheShowStepOnlyLogs) {
  Launches l;
  l.withDialogue = false;
  RatingSystem& r = l.Start();
  r.ShowRatingUnconditionaly();
  EXPECT_EQ(l.w.log.CountExact("Showing Rating "), 1);
  EXPECT_FALSE(r.RatingDialogueInstance);
  EXPECT_EQ(l.Dialogue(), nullptr);
}

TEST(RatingDialogue, AnswersByType) {
  struct Case {
    RatingDialogueType type;
    const char* answer;
    int dayFlag, launchFlag, disabled;
  };
  // Both reminder flags start set, so a stop shows as 0 and a start as 1.
  const Case cases[] = {
      {RatingDialogueType::DayBased, "RateButtonPressed", 0, 1, 1},
      {RatingDialogueType::LaunchCountBased, "RateButtonPressed", 1, 0, 1},
      {RatingDialogueType::EventBaseds, "RateButtonPressed", 1, 1, 1},
      {RatingDialogueType::DayBased, "NotNowButtonPressed", 0, 1, 0},
      {RatingDialogueType::LaunchCountBased, "NotNowButtonPressed", 1, 0, 0},
      {RatingDialogueType::EventBaseds, "NotNowButtonPressed", 1, 1, 0},
  };
  for (const Case& c : cases) {
    // A new Launches for each row starts from an empty preference store; the NotNow rows depend on
    // it, as they expect 0 in RatingSystemDisabled after earlier rows set it to 1.
    Launches l;
    RatingSystem& r = l.Start();
    Prefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
    Prefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 1);
    r.ShowRatingUnconditionaly();
    // The time scale is lowered in OnFirstFrame, which needs a frame to run.
    l.w.Frame();
    RatingDialogueHandler* h = l.Dialogue();
    ASSERT_NE(h, nullptr);
    // Showing the dialog directly leaves Type at None, so the row's type is set by hand.
    h->Type = c.type;
    EXPECT_FLOAT_EQ(engine::Time::scale, kRatingDialogueTimeScale);
    ASSERT_TRUE(h->Call(c.answer));
    l.w.Frame();
    const std::string what = std::string(c.answer) + " " + std::string(EnumName(c.type));
    EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f) << what;
    EXPECT_EQ(l.Dialogue(), nullptr) << what;
    EXPECT_TRUE(l.w.log.Contains("Script was destroyed")) << what;
    EXPECT_EQ(Prefs::GetInt(keys::DayBasedRatingRemindMeLatterStarted), c.dayFlag) << what;
    EXPECT_EQ(Prefs::GetInt(keys::LaunchCountRemindMeLatterStarted), c.launchFlag) << what;
    EXPECT_EQ(Prefs::GetInt(keys::RatingSystemDisabled), c.disabled) << what;
  }
}

TEST(RatingDialogue, RemindMeLaterByType) {
  struct Case {
    RatingDialogueType type;
    int dayFlag, launchFlag;
    bool launchesReset, periodRestarted;
  };
  // Both flags start at 0 here, so a 1 marks a started reminder and a 0 an untouched one.
  const Case cases[] = {
      {RatingDialogueType::DayBased, 1, 0, false, true},
      {RatingDialogueType::LaunchCountBased, 0, 1, true, false},
      {RatingDialogueType::EventBaseds, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    Launches l;
    RatingSystem& r = l.Start();
    // Values no reset would produce: 4 launches and a date in 2000 survive only if the answer
    // leaves them alone.
    Prefs::SetInt(keys::LaunchedCount, 4);
    Prefs::SetString(keys::DayBasedRatingTimeStart, "2000-01-01 00:00:00");
    r.ShowRatingUnconditionaly();
    l.Dialogue()->Type = c.type;
    l.Dialogue()->RemindMeLatterButtonPressed();
    l.w.Frame();
    EXPECT_EQ(l.Dialogue(), nullptr);
    EXPECT_EQ(Prefs::GetInt(keys::DayBasedRatingRemindMeLatterStarted), c.dayFlag);
    EXPECT_EQ(Prefs::GetInt(keys::LaunchCountRemindMeLatterStarted), c.launchFlag);
    EXPECT_EQ(Prefs::GetInt(keys::LaunchedCount), c.launchesReset ? 0 : 4);
    // The clock has not moved since Start, so a restarted period equals the present time to the
    // second.
    EXPECT_EQ(Prefs::GetString(keys::DayBasedRatingTimeStart),
              c.periodRestarted ? l.NowText() : "2000-01-01 00:00:00");
  }
}

TEST(RatingDialogue, ASceneChangeClosesItAndRestoresTheTimeScale) {
  Launches l;
  // The new scene has no rating objects; the dialog goes with the old scene because only the
  // scheduler is kept.
  l.w.engine.Scenes().Register("Other", [](engine::Engine& e) { e.CreateObject("OtherRoot"); });
  RatingSystem& r = l.Start();
  r.ShowRatingUnconditionaly();
  l.w.Frame();
  EXPECT_FLOAT_EQ(engine::Time::scale, kRatingDialogueTimeScale);
  l.w.engine.LoadScene("Other");
  l.w.Frame();
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);
  EXPECT_TRUE(l.w.log.Contains("Script was destroyed"));
  EXPECT_FALSE(r.RatingDialogueInstance);
  // The scheduler itself lives on.
  EXPECT_EQ(RatingSystem::Known(), &r);
}
