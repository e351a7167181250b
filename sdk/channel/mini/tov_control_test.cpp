/*
 * Drives TovControl through its public fields and methods against fake ad objects, and checks the
 * events they record, the counters and the log lines. Each test builds a TovWorld, which replaces
 * the singleton, installs an empty fake factory and puts the wall clock under the test's control.
 * Tests then add the ad kinds they need and either feed in JSON or set the fields directly. Two
 * clocks are in play: nowMs drives the interval checks, while RunFor advances the game time that
 * delayed shows wait on.
 */
#include "sdk/channel/mini/tov_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "sdk/channel/mini/mini_http_request.h"
#include "sdk/channel/mini/tov_test_doubles.h"

using namespace PelSDK;
using PelSDK::testing::FakeTovAd;
using PelSDK::testing::FakeTovFactory;

namespace {

// A headless world, a fresh TovControl with a factory of fake ads, and a
// wall clock the test moves by hand.
struct TovWorld {
  // Holds the captured log that InitLines and the log checks read.
  engine::TestWorld w;
  std::shared_ptr<FakeTovFactory> factory = std::make_shared<FakeTovFactory>();
  int64_t nowMs = 1'800'000'000'000;

  // The reset comes before the factory is set, because the factory belongs to the instance and a
  // later reset would drop it.
  TovWorld() {
    TovControl::ResetInstance();
    engine::Clock::SetSource([this] { return nowMs; });
    Tov().setTovManageAdInterface(factory);
  }
  // The clock source captures this object, so it has to be removed before nowMs goes away. The
  // reset also cancels delayed shows the test left pending.
  ~TovWorld() {
    TovControl::ResetInstance();
    engine::Clock::SetSource(nullptr);
  }
  // Looks the singleton up on each call, so with two worlds alive both return the instance made by
  // the newer one.
  TovControl& Tov() { return TovControl::Instance(); }
  std::vector<std::string> InitLines() {
    std::vector<std::string> out;
    for (const auto& l : w.log.Lines())
      if (l.rfind("PELSDK-Mini-AD:Init--------->", 0) == 0) out.push_back(l.substr(29));
    return out;
  }
};

// The values differ from TovControl's starting ones, for example a refreshRate of 45 against 30,
// so a field that was not copied shows up. The ratios differ from each other to expose swapped
// ones, and the native banner's id text is empty on purpose.
const char* kFullRecord = R"({
  "advertSwitch": true,
  "adSwitch": {"customSwitch": true, "splashSwitch": true, "nativeSplashSwitch": true,
               "bannerSwitch": true, "nativeBannerSwitch": true, "intersSwitch": true,
               "intersVideoSwitch": true, "nativeIntersSwitch": true, "nativeBigSwitch": true,
               "videoSwitch": true, "floatSwitch": true, "nativeLucencyAdvertSwitch": true},
  "adBannerControl": {"refreshRate": 45, "loadIntervalTime": 7, "priority": "nativeBanner",
                      "maxCloseNum": 3},
  "adIntersControl": {"startNum": 2, "intervalNum": 3, "intervalTime": 30},
  "adCombineControl": {"enableSwitch": true, "intersRatio": 10, "nativeIntersRatio": 20,
                       "intersVideoRatio": 30, "incentiveVideoRatio": 40, "splashAdvertRatio": 50},
  "adCombineDelayed": {"delayedSwitch": true, "ejectionTime": 1000, "ejectionEndTime": 3000,
                       "ejectionInterval": 2},
  "adIncentiveVideoControl": {"enableSwitch": true, "startNum": 1, "limitNum": 3,
                              "intervalTime": 60},
  "advertIdMini": {"bannerAdvertId": "b1;b2;b3", "intersAdvertId": "i1",
                   "incentiveVideoAdvertId": "v1;v2", "nativeBannerAdvertId": "",
                   "nativeIntersAdvertId": "ni1", "nativeBigPictureAdvertId": "nb1",
                   "floatIconAdvertId": "f1"}
})";

// Takes its argument by value and sorts the copy, so shuffled id lists can be compared without
// depending on the seed.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// Covers the ways a record can be turned down: empty text returns before logging, a null or
// switched-off record logs "No", and text that does not parse or convert logs an exception. The
// switched-off cases also carry settings, to show that these are not read.
TEST(TovControlParse, EmptyMissingOrSwitchedOffRecordsSetNothing) {
  struct Case {
    const char* name;
    const char* json;
    const char* expectedLine;  // null: no line at all
  } cases[] = {
      {"empty text", "", nullptr},
      {"record missing", "null", "PELSDK-Mini-Tov:Adall--------No"},
      {"advertSwitch false",
       R"({"advertSwitch":false,"adSwitch":{"bannerSwitch":true},"adIntersControl":{"startNum":9}})",
       "PELSDK-Mini-Tov:Adall--------No"},
      {"advertSwitch absent", R"({"adSwitch":{"bannerSwitch":true}})",
       "PELSDK-Mini-Tov:Adall--------No"},
      {"malformed", R"({"advertSwitch":true,)", "PELSDK-Mini-Tov:Exception-analysisTovControlData:"},
      {"not an object", "[1,2]", "PELSDK-Mini-Tov:Exception-analysisTovControlData:"},
      {"wrong member type", R"({"advertSwitch":true,"adIntersControl":{"startNum":"two"}})",
       "PELSDK-Mini-Tov:Exception-analysisTovControlData:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TovWorld t;
    // With a banner object present, an empty InitLines means that nothing was started, not merely
    // that there was nothing to start.
    t.factory->Add(TovAdType::Banner);
    t.Tov().analysisTovControlData(c.json);
    EXPECT_FALSE(t.Tov().isAdSwitch);
    EXPECT_FALSE(t.Tov().bannerSwitch);
    EXPECT_EQ(t.Tov().interstStartNum, 0);
    EXPECT_EQ(t.Tov().refreshRate, 30);
    EXPECT_TRUE(t.InitLines().empty());
    // Init logs this line before it tests its switch, so its absence proves that Init was not
    // called at all.
    EXPECT_FALSE(t.w.log.Contains("InitAD--------->"));
    if (c.expectedLine) {
      EXPECT_TRUE(t.w.log.Contains(c.expectedLine));
      // The text is logged before it is parsed, so even a malformed record appears in the log.
      EXPECT_TRUE(t.w.log.Contains(std::string("PELSDK-Mini-Tov:TovControl") + c.json));
    } else {
      EXPECT_TRUE(t.w.log.Lines().empty() ||
                  !t.w.log.Contains("PELSDK-Mini-Tov:TovControl"));
    }
  }
}

TEST(TovControlParse, AFullRecordSetsEveryField) {
  TovWorld t;
  t.Tov().analysisTovControlData(kFullRecord);
  TovControl& v = t.Tov();
  EXPECT_TRUE(v.isAdSwitch);
  for (bool s : {v.customSwitch, v.splashSwitch, v.nativeSplashSwitch, v.bannerSwitch,
                 v.nativeBannerSwitch, v.intersSwitch, v.intersVideoSwitch, v.nativeIntersSwitch,
                 v.nativeBigSwitch, v.videoSwitch, v.floatSwitch, v.nativeLucencySwitch,
                 v.interstEnableSwitch, v.delayedSwitch, v.videoEnableSwitch})
    EXPECT_TRUE(s);
  EXPECT_EQ(v.refreshRate, 45);
  EXPECT_EQ(v.loadIntervalTime, 7);
  EXPECT_EQ(v.priority, "nativeBanner");
  EXPECT_EQ(v.bannermaxCloseNum, 3);
  EXPECT_EQ(v.interstStartNum, 2);
  EXPECT_EQ(v.interstIntervalNum, 3);
  EXPECT_EQ(v.interstIntervalTime, 30);
  // Each ratio gets its own power of ten, so one sum checks all five: 10 + 200 + 3000 + 40000 +
  // 500000 = 543210. If the first two were swapped, they would add 20 + 100 instead of 10 + 200.
  EXPECT_EQ(v.intersRatio + v.nativeIntersRatio * 10 + v.intersVideoRatio * 100 +
                v.incentiveVideoRatio * 1000 + v.splashAdvertRatio * 10000,
            10 + 200 + 3000 + 40000 + 500000);
  EXPECT_EQ(v.ejectionTime, 1000);
  EXPECT_EQ(v.ejectionEndTime, 3000);
  EXPECT_EQ(v.ejectionInterval, 2);
  EXPECT_EQ(v.videoStartNum, 1);
  EXPECT_EQ(v.videolimitNum, 3);
  EXPECT_EQ(v.videoIntervalTime, 60);
  // The ids were shuffled with whatever seed is in force, so only the set of them can be checked.
  EXPECT_EQ(Sorted(v.bannerAdvertId), (std::vector<std::string>{"b1", "b2", "b3"}));
  EXPECT_EQ(v.intersAdvertId, (std::vector<std::string>{"i1"}));
  EXPECT_EQ(Sorted(v.incentiveVideoAdvertId), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_TRUE(v.nativeBannerAdvertId.empty());  // empty text: list untouched
  EXPECT_EQ(v.nativeBigPictureAdvertId, (std::vector<std::string>{"nb1"}));
  // The factory is empty in this test, so this also shows that Init runs through every enabled
  // kind without an object.
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:InitAD--------->True"));
}

TEST(TovControlParse, AnAbsentSubRecordLeavesItsFieldsAsTheyWere) {
  // Each case removes one sub-record from a record that sets everything to
  // a second value; the fields of the removed one keep the first values.
  struct Case {
    const char* absent;
    // Each check reads fields of the removed sub-record, which must keep the first values, and one
    // field of another sub-record, which must have the second value. The latter proves that the
    // second record was applied and not turned down as a whole.
    std::function<void(TovControl&)> expectKept;
  } cases[] = {
      {"adBannerControl",
       [](TovControl& v) {
         EXPECT_EQ(v.refreshRate, 45);
         EXPECT_EQ(v.priority, "nativeBanner");
         EXPECT_EQ(v.interstStartNum, 5);
       }},
      {"adIntersControl",
       [](TovControl& v) {
         EXPECT_EQ(v.interstStartNum, 2);
         EXPECT_EQ(v.interstIntervalTime, 30);
         EXPECT_EQ(v.refreshRate, 60);
       }},
      {"adCombineControl",
       [](TovControl& v) {
         EXPECT_TRUE(v.interstEnableSwitch);
         EXPECT_EQ(v.splashAdvertRatio, 50);
         EXPECT_EQ(v.ejectionTime, 500);
       }},
      {"adCombineDelayed",
       [](TovControl& v) {
         EXPECT_TRUE(v.delayedSwitch);
         EXPECT_EQ(v.ejectionEndTime, 3000);
         EXPECT_FALSE(v.interstEnableSwitch);
       }},
      {"adIncentiveVideoControl",
       [](TovControl& v) {
         EXPECT_EQ(v.videolimitNum, 3);
         EXPECT_TRUE(v.videoEnableSwitch);
         EXPECT_FALSE(v.delayedSwitch);
       }},
      {"advertIdMini",
       [](TovControl& v) {
         EXPECT_EQ(v.intersAdvertId, (std::vector<std::string>{"i1"}));
         EXPECT_EQ(v.videolimitNum, 9);
       }},
  };
  // The empty adSwitch is present, so it counts as taken and its defaults turn the switches off.
  const Kestro::ZNode second = Kestro::ZJson::Parse(R"({
    "advertSwitch": true, "adSwitch": {},
    "adBannerControl": {"refreshRate": 60, "priority": "banner"},
    "adIntersControl": {"startNum": 5},
    "adCombineControl": {"enableSwitch": false},
    "adCombineDelayed": {"delayedSwitch": false, "ejectionTime": 500},
    "adIncentiveVideoControl": {"enableSwitch": false, "limitNum": 9},
    "advertIdMini": {"intersAdvertId": "i9"}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.absent);
    TovWorld t;
    t.Tov().analysisTovControlData(kFullRecord);
    // Erasing changes the node, so each case works on its own copy and removes just one
    // sub-record.
    Kestro::ZNode next = second;
    next.erase(c.absent);
    // Going back to text sends the second record through the same parsing as the first, on the
    // same instance, so the first record's values are there to be kept.
    t.Tov().analysisTovControlData(Kestro::ZJson::Dump(next));
    c.expectKept(t.Tov());
    EXPECT_FALSE(t.Tov().bannerSwitch);  // adSwitch is always taken
  }
}

TEST(TovControlParse, IdListsAreShuffledOnTheSeededSource) {
  // The shuffle described: for every index, swap with an index drawn from the whole list.
  auto reference = [](std::vector<std::string> v) {
    // The swaps and draws have to match SplitAndShuffle in number and order, since the comparison
    // relies on both using up the same random sequence.
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
      std::swap(v[i], v[engine::Random::Range(0, static_cast<int>(v.size()))]);
    return v;
  };
  std::set<std::vector<std::string>> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(seed);
    const auto got = TovControl::SplitAndShuffle("a;b;c");
    // Seeding again rewinds the source, so the reference makes the same draws as the call above.
    engine::Random::Seed(seed);
    EXPECT_EQ(got, reference({"a", "b", "c"})) << "seed " << seed;
    seen.insert(got);
  }
  // Three ids have 3 * 2 * 1 = 6 orders, and the 40 seeds have to produce all of them.
  EXPECT_EQ(seen.size(), 6u);  // every order of three occurs
  engine::Random::Seed(3);
  // This is the first number after seed 3. If splitting a single id made a draw, the same request
  // after it would return the second number instead.
  const int first = engine::Random::Range(0, 1000);
  engine::Random::Seed(3);
  EXPECT_EQ(TovControl::SplitAndShuffle("only"), (std::vector<std::string>{"only"}));
  EXPECT_EQ(engine::Random::Range(0, 1000), first) << "a single unit draws nothing";
}

TEST(TovControlInit, InitialisesTheEnabledKindsInOrderAndSkipsMissingOnes) {
  TovWorld t;
  // Adds the kinds numbered 0 to 11 except NativeBanner, whose switch is on in the record. Init
  // must pass over the missing object and go on with the kinds after it.
  for (int k = 0; k <= 11; ++k)
    if (k != static_cast<int>(TovAdType::NativeBanner)) t.factory->Add(static_cast<TovAdType>(k));
  t.Tov().analysisTovControlData(kFullRecord);
  // The expected order is that of Init's table, not of the enum: NativeSplash is number 10 but
  // comes second.
  EXPECT_EQ(t.InitLines(),
            (std::vector<std::string>{"Splash", "NativeSplash", "Banner", "Interst", "InterstVideo",
                                      "NativeInterst", "Reward", "HiddenVideo", "NativeBig",
                                      "FloatIcon", "NativeLucency"}));
  // The hidden video needs the video switch as well as its own.
  TovWorld u;
  // The new world has replaced the singleton, so t must not be used for TovControl checks from
  // here on.
  u.factory->Add(TovAdType::HiddenVideo);
  u.factory->Add(TovAdType::Reward);
  u.Tov().analysisTovControlData(
      R"({"advertSwitch":true,"adSwitch":{"videoSwitch":false},"adIncentiveVideoControl":{"enableSwitch":true}})");
  EXPECT_TRUE(u.InitLines().empty());
  // Init did run, so the empty list above comes from the video switch and not from a rejected
  // record.
  EXPECT_TRUE(u.w.log.Contains("PELSDK-Mini-Tov:InitAD--------->True"));
}

TEST(TovControlInterst, WeightedPickWalksTheList) {
  using Entries = std::vector<std::pair<std::string, int32_t>>;
  // The cases sit on both sides of each boundary. With weights 10, 20 and 30, r = 30 leaves 20
  // after the first entry and still fits the second, while r = 31 leaves 21, then 1, and reaches
  // the third. 99 and 59 are the highest values a draw can give for totals of 100 and 60. The last
  // case checks the answer for an empty list.
  struct Case {
    Entries entries;
    int32_t r;
    const char* kind;
  } cases[] = {
      {{{"inters", 50}, {"intersVideo", 50}}, 0, "inters"},
      {{{"inters", 50}, {"intersVideo", 50}}, 50, "inters"},
      {{{"inters", 50}, {"intersVideo", 50}}, 51, "intersVideo"},
      {{{"inters", 50}, {"intersVideo", 50}}, 99, "intersVideo"},
      {{{"splashAdvert", 1}}, 0, "splashAdvert"},
      {{{"nativeInters", 10}, {"intersVideo", 20}, {"incentiveVideo", 30}}, 10, "nativeInters"},
      {{{"nativeInters", 10}, {"intersVideo", 20}, {"incentiveVideo", 30}}, 11, "intersVideo"},
      {{{"nativeInters", 10}, {"intersVideo", 20}, {"incentiveVideo", 30}}, 30, "intersVideo"},
      {{{"nativeInters", 10}, {"intersVideo", 20}, {"incentiveVideo", 30}}, 31, "incentiveVideo"},
      {{{"nativeInters", 10}, {"intersVideo", 20}, {"incentiveVideo", 30}}, 59, "incentiveVideo"},
      {{}, 0, "inters"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TovControl::PickByWeight(c.entries, c.r), c.kind) << "r " << c.r;
}

TEST(TovControlInterst, RatiosDecideTheKindOnlyWhenEnabled) {
  TovWorld t;
  TovControl& v = t.Tov();
  v.intersRatio = 0;  // a weight of 0 is never listed
  v.splashAdvertRatio = 1;
  // The splash ratio is already set here, so the answer "inters" shows that the ratios are ignored
  // while the switch is off.
  v.interstEnableSwitch = false;
  EXPECT_EQ(v.getInterstControl(), "inters");
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:getInterstControl--------->False==inters"));
  v.interstEnableSwitch = true;
  // A single weight of 1 leaves 0 as the only possible draw, so each repetition must give the same
  // kind.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(v.getInterstControl(), "splashAdvert");
  v.splashAdvertRatio = 0;
  EXPECT_EQ(v.getInterstControl(), "inters");  // nothing listed

  v.intersRatio = 50;
  v.intersVideoRatio = 50;
  std::map<std::string, int> counts;
  for (int i = 0; i < 400; ++i) ++counts[v.getInterstControl()];
  // About 200 of the 400 draws are expected for each kind. The bound of 150 is loose enough not to
  // depend on the seed in practice, yet it still catches a kind that is hardly drawn.
  EXPECT_GT(counts["inters"], 150);
  EXPECT_GT(counts["intersVideo"], 150);
  EXPECT_EQ(counts.size(), 2u);
}

TEST(TovControlInterst, HugeRatiosAddUpAndNegativeOnesCountAsNothing) {
  TovWorld t;
  TovControl& v = t.Tov();
  // Three ratios of 2147483647 add up to 6442450941, which does not fit in 32 bits.
  v.analysisTovControlData(
      R"({"advertSwitch":true,"adCombineControl":{"enableSwitch":true,"intersRatio":2147483647,)"
      R"("nativeIntersRatio":2147483647,"intersVideoRatio":2147483647}})");
  // Stops the test here if the largest value did not survive the parsing, since the counts below
  // would then prove nothing about large totals.
  ASSERT_EQ(v.intersRatio, INT32_MAX);
  std::map<std::string, int> counts;
  for (int i = 0; i < 300; ++i) ++counts[v.getInterstControl()];
  EXPECT_EQ(counts.size(), 3u) << "three equal weights, each drawn";
  // Each kind should come up about 100 times in 300, so 50 leaves a wide margin.
  for (const auto& [kind, n] : counts) EXPECT_GT(n, 50) << kind;

  // Only the ratio of 3 is at least 1, so it makes up the whole list. The draws 0, 1 and 2 all
  // fall within its weight, and neither the smallest 32-bit number nor the other negative values
  // may reduce the total.
  v.analysisTovControlData(
      R"({"advertSwitch":true,"adCombineControl":{"enableSwitch":true,"intersRatio":-2147483648,)"
      R"("nativeIntersRatio":0,"intersVideoRatio":-5,"incentiveVideoRatio":3,"splashAdvertRatio":-1}})");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(v.getInterstControl(), "incentiveVideo");
}

TEST(TovControlInterst, FlagFollowsTheChosenKind) {
  TovWorld t;
  TovControl& v = t.Tov();
  // The ratios are off here, so the kind is "inters" and the answer depends on the Interst object
  // alone.
  EXPECT_FALSE(v.getIntersFlag());  // no Interst object
  t.factory->Add(TovAdType::Interst, true);
  EXPECT_TRUE(v.getIntersFlag());
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:getIntersFlag--------->True"));
  v.interstEnableSwitch = true;
  v.splashAdvertRatio = 5;
  v.intersRatio = 0;
  // With the Interst object unloaded, the true answer below can come only from the splash kind.
  t.factory->Get(TovAdType::Interst)->isload = false;
  EXPECT_TRUE(v.getIntersFlag());  // splash kind: always true
  EXPECT_EQ(v.interstFalg, "splashAdvert");
  v.splashAdvertRatio = 0;
  v.incentiveVideoRatio = 5;
  // The kind is now "incentiveVideo" with no HiddenVideo object, which counts as not loaded.
  // Adding a loaded one turns the answer to true.
  EXPECT_FALSE(v.getIntersFlag());
  t.factory->Add(TovAdType::HiddenVideo, true);
  EXPECT_TRUE(v.getIntersFlag());
  EXPECT_EQ(v.interstFalg, "incentiveVideo");
}

TEST(TovControlInterst, StartNumberAndIntervalNumberGateTheCalls) {
  // Calls are numbered from 0. A start of 0 with an interval of 3 shows at numbers 0, 3 and 6. A
  // start of 2 with an interval of 2 shows at 2 and 4, while number 0, also a multiple of 2, is
  // refused by the start.
  struct Case {
    int32_t startNum, intervalNum;
    std::vector<bool> shows;  // per call
  } cases[] = {
      {2, 0, {false, false, true, true}},
      {0, 3, {true, false, false, true, false, false, true}},
      {2, 2, {false, false, true, false, true}},
      {0, 0, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.startNum << " interval " << c.intervalNum);
    TovWorld t;
    FakeTovAd& ad = t.factory->Add(TovAdType::Interst, true);
    t.Tov().interstStartNum = c.startNum;
    t.Tov().interstIntervalNum = c.intervalNum;
    for (size_t i = 0; i < c.shows.size(); ++i) {
      const int before = ad.Shows();
      t.Tov().showInterst();
      // Even with an interval time of 0, more than 0 ms must have passed since the last show, so
      // without this step the next call would be refused for its time and not its number.
      t.nowMs += 1;
      EXPECT_EQ(ad.Shows() - before, c.shows[i] ? 1 : 0) << "call " << i + 1;
    }
    // Refused calls are counted as well, so the counter equals the number of calls.
    EXPECT_EQ(t.Tov().InStartNum, static_cast<int32_t>(c.shows.size()));
  }
}

TEST(TovControlInterst, IntervalTimeRefusesUntilItHasPassed) {
  TovWorld t;
  FakeTovAd& ad = t.factory->Add(TovAdType::Interst, true);
  t.Tov().interstIntervalTime = 30;
  t.Tov().showInterst();
  EXPECT_EQ(ad.Shows(), 1);
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:showInterst--------->Success:inters"));
  // Exactly 30 seconds is still refused, because the gap must be greater than the interval.
  t.nowMs += 30'000;
  t.Tov().showInterst();
  EXPECT_EQ(ad.Shows(), 1);
  // One more millisecond is enough. This also shows that the refused call did not restart the
  // interval.
  t.nowMs += 1;
  t.Tov().showInterst();
  EXPECT_EQ(ad.Shows(), 2);
  t.nowMs += 29'999;  // counted from the last allowed show
  t.Tov().showInterst();
  EXPECT_EQ(ad.Shows(), 2);
}

TEST(TovControlInterst, DelayedShowWaitsOnGameTime) {
  TovWorld t;
  FakeTovAd& ad = t.factory->Add(TovAdType::Interst, true);
  TovControl& v = t.Tov();
  v.delayedSwitch = true;
  v.ejectionTime = 1000;
  v.ejectionEndTime = 2000;
  v.showInterst();
  // The delay is drawn in whole milliseconds from 1000 up to but not including 2000, hence at
  // least 1.0 and below 2.0 seconds.
  EXPECT_GE(v.delayedtime, 1.0f);
  EXPECT_LT(v.delayedtime, 2.0f);
  EXPECT_EQ(ad.Shows(), 0);
  engine::Time::scale = 0;  // a paused game shows nothing
  // Three seconds is longer than any delay that could have been drawn, so the show would have
  // happened by now if it did not follow the time scale.
  t.w.RunFor(3.0);
  engine::Time::scale = 1;
  EXPECT_EQ(ad.Shows(), 0);
  // Stops a tenth of a second before the delay ends, and the next step goes a tenth past it. This
  // brackets the moment of the show without relying on the exact frame.
  t.w.RunFor(v.delayedtime - 0.1);
  EXPECT_EQ(ad.Shows(), 0);
  t.w.RunFor(0.2);
  EXPECT_EQ(ad.Shows(), 1);
}

TEST(TovControlInterst, DelayRangeEdges) {
  struct Case {
    const char* name;
    int32_t intervalNum, ejectionInterval, start, end;
    // A negative value marks the cases with a random delay, where only the range can be checked.
    float delay;  // < 0: drawn in [start, end)
  } cases[] = {
      {"end below start: the start itself", 0, 0, 1500, 1000, 1.5f},
      {"end equal to start", 0, 0, 800, 800, 0.8f},
      {"end 0: nothing drawn", 0, 0, 1500, 0, 0.0f},
      {"ejection interval 0 sets no condition", 2, 0, 1000, 2000, -1},
      {"ejection interval 2 at call 0", 2, 2, 1000, 2000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TovWorld t;
    t.factory->Add(TovAdType::Interst, true);
    TovControl& v = t.Tov();
    v.delayedSwitch = true;
    v.interstIntervalNum = c.intervalNum;
    v.ejectionInterval = c.ejectionInterval;
    v.ejectionTime = c.start;
    v.ejectionEndTime = c.end;
    v.showInterst();
    if (c.delay >= 0) {
      EXPECT_FLOAT_EQ(v.delayedtime, c.delay);
    } else {
      EXPECT_GE(v.delayedtime, c.start / 1000.0f);
      EXPECT_LT(v.delayedtime, c.end / 1000.0f);
    }
  }
  // A delay drawn earlier stays in force when the next allowed show draws none.
  TovWorld t;
  // The worlds of the loop are gone by now, so this part starts with a delay of 0 and fresh
  // counters.
  FakeTovAd& ad = t.factory->Add(TovAdType::Interst, true);
  TovControl& v = t.Tov();
  v.delayedSwitch = true;
  v.interstIntervalNum = 1;
  v.ejectionInterval = 2;
  v.ejectionTime = 500;
  // The range from 500 up to but not including 501 holds a single value, so the draw is certain to
  // give 0.5 seconds.
  v.ejectionEndTime = 501;
  v.showInterst();  // call 0: draws 0.5 s
  // Moves only the wall clock, so that the interval check passes. Game time stands still, which
  // leaves both shows pending together.
  t.nowMs += 1;
  v.showInterst();  // call 1: 1 % 2 != 0, no draw, still 0.5 s
  EXPECT_FLOAT_EQ(v.delayedtime, 0.5f);
  EXPECT_EQ(ad.Shows(), 0);
  t.w.RunFor(0.6);
  // Each call queued its own show; the second did not replace the first.
  EXPECT_EQ(ad.Shows(), 2);
}

TEST(TovControlInterst, KindsReachTheirObjects) {
  TovWorld t;
  TovControl& v = t.Tov();
  FakeTovAd& native = t.factory->Add(TovAdType::NativeInterst, true);
  FakeTovAd& video = t.factory->Add(TovAdType::InterstVideo, true);
  FakeTovAd& hidden = t.factory->Add(TovAdType::HiddenVideo, true);
  v.nativeIntersSwitch = true;
  v.intersVideoSwitch = false;  // the kind's own switch still counts
  // The kind is written straight into interstFalg, skipping the weighted draw. No start number,
  // interval or delay is set, so each of the four calls passes the pacing and only the choice of
  // object is tested.
  for (const char* kind : {"nativeInters", "intersVideo", "incentiveVideo", "splashAdvert"}) {
    v.interstFalg = kind;
    v.showInterst();
    t.nowMs += 1;
  }
  EXPECT_EQ(native.Shows(), 1);
  EXPECT_EQ(video.Shows(), 0);
  // This show went through although videoSwitch and videoEnableSwitch are off, because the
  // interstitial path asks the hidden video object directly.
  EXPECT_EQ(hidden.Shows(), 1);
}

TEST(TovControlVideo, HiddenVideoLimitsAndInterval) {
  TovWorld t;
  FakeTovAd& ad = t.factory->Add(TovAdType::HiddenVideo, true);
  TovControl& v = t.Tov();
  v.showHiddenVideo();
  EXPECT_EQ(ad.Shows(), 0);  // switches off
  v.videoSwitch = true;
  v.videoEnableSwitch = true;
  v.videolimitNum = 3;
  // Five calls against a limit of 3 give three shows. The wall clock moves each time because a gap
  // of 0 ms would be refused even without an interval.
  for (int i = 0; i < 5; ++i) {
    v.showHiddenVideo();
    t.nowMs += 1;
  }
  EXPECT_EQ(ad.Shows(), 3);
  EXPECT_EQ(v.VdCount, 3);
  // The refused call made with the switches off counts too: 1 + 5 = 6.
  EXPECT_EQ(v.VdStartNum, 6);

  // Building this world destroys the instance behind v, so only w may be used below.
  TovWorld u;
  FakeTovAd& ad2 = u.factory->Add(TovAdType::HiddenVideo, true);
  TovControl& w = u.Tov();
  w.videoSwitch = w.videoEnableSwitch = true;
  w.videoIntervalTime = 10;
  w.showHiddenVideo();
  // Exactly the interval of 10 seconds, which is still refused; the extra millisecond further down
  // lets the show pass.
  u.nowMs += 10'000;
  w.showHiddenVideo();
  EXPECT_EQ(ad2.Shows(), 1);
  u.nowMs += 1;
  w.showHiddenVideo();
  EXPECT_EQ(ad2.Shows(), 2);
  EXPECT_TRUE(u.w.log.Contains("PELSDK-Mini-Tov:showHiddenVideo--------->Success:True"));
}

TEST(TovControlBanner, CloseCountLimitsShowsAndHides) {
  struct Case {
    int32_t maxClose;
    // This is one more than the limit, because the count is tested before each hide raises it.
    // With a limit of 2 the shows find 0, 1 and 2 and pass, and the fourth finds 3.
    int showsBeforeEnd;  // show+hide rounds that still show
  } cases[] = {{0, 1}, {2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxClose);
    TovWorld t;
    FakeTovAd& banner = t.factory->Add(TovAdType::Banner, true);
    TovControl& v = t.Tov();
    v.bannerSwitch = true;
    v.bannermaxCloseNum = c.maxClose;
    // The two extra rounds run past the limit, to show that shows and hides both stop and that the
    // count stays where it is.
    for (int round = 0; round < c.showsBeforeEnd + 2; ++round) {
      v.showBnner("0");
      v.hideBnner();
    }
    EXPECT_EQ(banner.Shows(), c.showsBeforeEnd);
    EXPECT_EQ(std::count(banner.events.begin(), banner.events.end(), "hide"), c.showsBeforeEnd);
    EXPECT_EQ(v.bannerCloseNum, c.maxClose + 1);
    // The log gives the count first and the limit second, for example "3==2".
    const std::string end = engine::ToText(c.maxClose + 1) + "==" + engine::ToText(c.maxClose);
    EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:showBnner--------->End:" + end));
    EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:hideBnner--------->End:" + end));
  }
}

TEST(TovControlBanner, PriorityPicksTheNativeBannerWhenItsSwitchIsOn) {
  TovWorld t;
  FakeTovAd& banner = t.factory->Add(TovAdType::Banner, true);
  FakeTovAd& native = t.factory->Add(TovAdType::NativeBanner, true);
  TovControl& v = t.Tov();
  v.bannerSwitch = true;
  v.priority = "nativeBanner";
  v.bannermaxCloseNum = 10;
  // The priority names the native banner, but its switch is still off, so the plain banner is
  // shown even though a native object exists.
  v.showBnner("1");
  EXPECT_EQ(banner.events, (std::vector<std::string>{"show(1)"}));
  v.nativeBannerSwitch = true;
  v.showBnner("2");
  // The hide has to go to the native banner, the object that was shown last, and leave the plain
  // one alone.
  v.hideBnner();
  EXPECT_EQ(native.events, (std::vector<std::string>{"show(2)", "hide"}));
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:showBnner--------->nativeBanner"));
}

TEST(TovControlOther, ShowsNeedTheirSwitchAndFlagsNeedALoadedObject) {
  TovWorld t;
  TovControl& v = t.Tov();
  FakeTovAd& icon = t.factory->Add(TovAdType::FloatIcon, false);
  FakeTovAd& big = t.factory->Add(TovAdType::NativeBig, true);
  FakeTovAd& reward = t.factory->Add(TovAdType::Reward, true);
  // This object exists but is not loaded, unlike the lucency kind further down, which has no
  // object at all. Both answer false.
  EXPECT_FALSE(v.getFloatIconFlag());
  EXPECT_TRUE(v.getBigNativeFlag());  // no switch consulted
  EXPECT_TRUE(v.getVideoFlag());
  EXPECT_FALSE(v.getNativeLucencyFlag());  // no object
  v.showFloatIcon(0.7f, 0.3f);
  v.showBigNative();
  v.showReward();
  // No event was recorded although all three objects exist, so the switches alone held the calls
  // back.
  EXPECT_TRUE(icon.events.empty() && big.events.empty() && reward.events.empty());
  v.floatSwitch = v.nativeBigSwitch = v.videoSwitch = true;
  // The icon is still not loaded, yet the call reaches it: a show checks the switch and leaves the
  // question of readiness to the flag methods.
  v.showFloatIcon(0.7f, 0.3f);
  v.hideFloatIcon();
  v.showBigNative();
  v.hideBigNative();
  v.showReward();
  EXPECT_EQ(icon.events.size(), 2u);
  EXPECT_EQ(big.events, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(reward.events, (std::vector<std::string>{"show"}));
  EXPECT_TRUE(t.w.log.Contains("PELSDK-Mini-Tov:showFloatIcon--------->True==posx:0.7==posy0.3"));
}
