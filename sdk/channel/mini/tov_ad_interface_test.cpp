/*
 * Exercises the load loop of the ad base class through a fake ad whose answer to a load is set per
 * test. The id lists are written straight into TovControl, so no shuffle disturbs the expected
 * order. Init takes them over and makes the first load; further loads come from loadAD, OnClose or
 * the background timer. The tests read back the ids asked for, the counters and the number of
 * timers.
 */
#include "sdk/channel/mini/tov_ad_interface.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "sdk/channel/mini/mini_http_request.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/channel/mini/tov_test_doubles.h"

using namespace PelSDK;
using PelSDK::testing::FakeTovAd;

namespace {

// The control instance outlives a test, so it is replaced on both sides; the destructor body runs
// before w is torn down, so the last reset still happens inside a living world.
struct AdWorld {
  engine::TestWorld w;
  AdWorld() { TovControl::ResetInstance(); }
  ~AdWorld() { TovControl::ResetInstance(); }
};

}  // namespace

TEST(TovAdInterface, RotatesThroughTheUnitsOfItsKind) {
  struct Case {
    TovAdType type;
    std::vector<std::string> expected;  // four loads in a row
  } cases[] = {
      {TovAdType::Reward, {"v1", "v2", "v1", "v2"}},
      {TovAdType::HiddenVideo, {"v2", "v1", "v2", "v1"}},  // one unit apart from Reward
      {TovAdType::Banner, {"b1", "b2", "b3", "b1"}},
      {TovAdType::Interst, {"i1", "i1", "i1", "i1"}},
      {TovAdType::NativeInterst, {"n1", "n2", "n1", "n2"}},
      {TovAdType::Splash, {}},
      {TovAdType::InterstVideo, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.type)));
    AdWorld a;
    TovControl& tov = TovControl::Instance();
    tov.incentiveVideoAdvertId = {"v1", "v2"};
    tov.bannerAdvertId = {"b1", "b2", "b3"};
    tov.intersAdvertId = {"i1"};
    tov.nativeIntersAdvertId = {"n1", "n2"};
    FakeTovAd ad;
    ad.answer = FakeTovAd::Answer::Fail;
    // Init makes the first of the four loads and the loop the other three. Splash and InterstVideo
    // have no ids to load, yet their counter still reaches 4.
    ad.Init(c.type);
    for (int i = 0; i < 3; ++i) ad.loadAD(c.type);
    EXPECT_EQ(ad.loads, c.expected);
    EXPECT_EQ(ad.nextnum, 4) << "every attempt moves the rotation on";
  }
}

TEST(TovAdInterface, StopsAfterTenFailuresUntilAShowOrClose) {
  AdWorld a;
  TovControl::Instance().bannerAdvertId = {"b1", "b2"};
  FakeTovAd ad;
  ad.answer = FakeTovAd::Answer::Fail;
  // One attempt here and twenty below make 21, of which the first ten reach load().
  ad.Init(TovAdType::Banner);
  for (int i = 0; i < 20; ++i) ad.loadAD(TovAdType::Banner);
  EXPECT_EQ(ad.loads.size(), 10u);
  EXPECT_EQ(ad.failnum, 10);
  ad.OnShow(false, "");
  ad.loadAD(TovAdType::Banner);
  EXPECT_EQ(ad.loads.size(), 11u);
  // One load since the reset leaves nine failures to go, so 11 + 9 = 20.
  for (int i = 0; i < 20; ++i) ad.loadAD(TovAdType::Banner);
  EXPECT_EQ(ad.loads.size(), 20u);
  ad.OnClose();  // resets and loads again at once
  EXPECT_EQ(ad.loads.size(), 21u);
  EXPECT_FALSE(ad.isload);
  EXPECT_FALSE(ad.isShow);

  // A loaded object does not load again until it is closed.
  FakeTovAd ok;
  ok.answer = FakeTovAd::Answer::Succeed;
  ok.Init(TovAdType::Banner);
  ok.loadAD(TovAdType::Banner);
  EXPECT_EQ(ok.loads.size(), 1u);
  EXPECT_TRUE(ok.isLoad());
  ok.OnShow(true, "");
  EXPECT_TRUE(ok.isShow);
  ok.OnClose();
  EXPECT_EQ(ok.loads.size(), 2u);
}

TEST(TovAdInterface, KeepsLoadingEveryFiveGameSecondsWithOneTimerPerObject) {
  AdWorld a;
  TovControl::Instance().intersAdvertId = {"i1"};
  FakeTovAd ad;
  ad.answer = FakeTovAd::Answer::None;  // no answer: stays unloaded
  ad.Init(TovAdType::Interst);
  // Each Init loads at once, hence two loads but one timer.
  ad.Init(TovAdType::Interst);  // a second configuration
  EXPECT_EQ(ad.loads.size(), 2u);
  MiniHttpRequest* http = MiniHttpRequest::Known();
  ASSERT_NE(http, nullptr);
  EXPECT_EQ(http->Object().Name(), "HttpRequest");
  EXPECT_TRUE(http->Object().KeptAcrossScenes());
  EXPECT_EQ(http->TimerCount(), 1u);
  a.w.RunFor(4.9);
  EXPECT_EQ(ad.loads.size(), 2u);
  a.w.RunFor(0.2);
  EXPECT_EQ(ad.loads.size(), 3u);
  a.w.RunFor(5.0);
  EXPECT_EQ(ad.loads.size(), 4u);
  engine::Time::scale = 0;  // the wait follows the game's time scale
  a.w.RunFor(20.0);
  engine::Time::scale = 1;
  EXPECT_EQ(ad.loads.size(), 4u);
  {
    FakeTovAd gone;
    gone.Init(TovAdType::Interst);
    EXPECT_EQ(http->TimerCount(), 2u);
  }
  EXPECT_EQ(http->TimerCount(), 1u) << "a destroyed ad object takes its timer along";
}
