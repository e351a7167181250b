// The desktop native SDK without a window: it speaks the bridge's protocol
// and answers by itself, as its outcome setting says.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "sdk/channel/pel_sdk.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/default/desktop_asset_host.h"
#include "sdk/core/ad_listener.h"
#include "sdk/testing/sdk_test_fixture.h"
#include "sdk/native_desktop/desktop_native_sdk.h"

using Kestro::DesktopNativeSdk;
using PelSDK::PelSDKManager;

namespace {

// One class serves both the payment and the gift callback. The test world registers it under two
// names, and the SDK may hold separate instances, so the lines live in one static list that shows
// the order in which results arrived across both kinds.
struct Reports : public Kestro::IOnPayResult, public Kestro::IOnGiftResult {
  static inline std::vector<std::string> lines;
  void OnPayResult(bool ok, const std::string& productId, const std::string&, const std::string&,
                   const std::string&) override {
    lines.push_back(std::string(ok ? "pay ok " : "pay failed ") + productId);
  }
  void OnGiftResult(bool ok, int32_t count, const std::string&) override {
    lines.push_back(std::string(ok ? "gift ok " : "gift failed ") + std::to_string(count));
  }
};

struct StandInWorld {
  Kestro::testing::SdkTestWorld s;
  std::shared_ptr<DesktopNativeSdk> native;
  std::vector<std::string> events;
  std::vector<Kestro::IADResultHandler::Token> tokens;

  // Static state from an earlier test is cleared first, because the manager and the report list
  // outlive any single world. Settings left out mean outcome Succeed, a 0.5 s answer delay and ads
  // loaded after 1 s.
  explicit StandInWorld(DesktopNativeSdk::Settings settings = {}) {
    PelSDK::PelSDKManager::ResetForTests();
    Reports::lines.clear();
    s.Register("Kestro.KestroSdkPayResult", [] { return std::unique_ptr<Kestro::SdkObject>(new Reports()); });
    s.Register("Kestro.KestroSdkGiftResult", [] { return std::unique_ptr<Kestro::SdkObject>(new Reports()); });
    s.Register<Kestro::PelSdk>("Kestro.PelSdk");
    native = DesktopNativeSdk::Install(settings);
    auto& inters = Kestro::KestroADListener::InterHandler();
    // The destructor picks tokens by position: 0 is show success, 1 is show fail, 2 is closed.
    // Keep the two lists in the same order.
    tokens.push_back(inters.SubscribeOnShowSuccess([this] { events.push_back("inters shown"); }));
    tokens.push_back(inters.SubscribeOnShowFail([this] { events.push_back("inters failed"); }));
    tokens.push_back(inters.SubscribeOnAdClosed([this] { events.push_back("inters closed"); }));
  }
  ~StandInWorld() {
    auto& inters = Kestro::KestroADListener::InterHandler();
    // The handler outlives this world, so a subscription left behind would call into a destroyed
    // object.
    inters.UnsubscribeOnShowSuccess(tokens[0]);
    inters.UnsubscribeOnShowFail(tokens[1]);
    inters.UnsubscribeOnAdClosed(tokens[2]);
    PelSDK::PelSDKManager::ResetForTests();
    // The "never" case ends with the scale at 0, which would freeze the next test's game time.
    engine::Time::scale = 1.0f;
  }
  Kestro::KestroSdk& sdk() { return Kestro::KestroSdk::Instance(); }
  // Logs in (the answer comes a moment later) and lets the ads load.
  void Start() {
    sdk().Login();
    // 1.2 s passes both the 0.5 s login answer and the 1 s ad load of the default settings.
    s.w.RunFor(1.2);
  }
  void Video() {
    sdk().ShowVideo("shop", [this] { events.push_back("reward"); },
                    [this] { events.push_back("no reward"); });
  }
};

}  // namespace

TEST(DesktopNativeSdk, AnswersTheGettersLikeTheDevice) {
  StandInWorld w;
  PelSDK::PelSDKInterface& iface = PelSDKManager::Interface();
  EXPECT_FALSE(iface.getIntersFlag());  // nothing loaded yet
  EXPECT_FALSE(iface.getVideoFlag());
  // Ads count as loaded 1 s after the start, so the same flags are false before this step and true
  // after it.
  w.s.w.RunFor(1.1);
  EXPECT_TRUE(iface.getIntersFlag());
  EXPECT_TRUE(iface.getVideoFlag());
  EXPECT_TRUE(iface.getBigNativeFlag());
  EXPECT_FALSE(iface.isSupportExit());
  const int32_t channel = iface.requestChannelValue();
  for (int32_t special : {1006, 1007, 1182, 2019, 2037}) EXPECT_NE(channel, special);
  // Both values are in milliseconds, so the two clock readings may lie up to five seconds apart.
  EXPECT_NEAR(static_cast<double>(iface.getNewTime()), static_cast<double>(engine::Clock::NowUnixMillis()), 5000.0);
  // A method the device lacks raises on the Java side; the bridge answers its default.
  EXPECT_THROW(w.native->Call(Kestro::DesktopAssetHost::kActivity, "noSuchMethod", {}), engine::HostError);
}

TEST(DesktopNativeSdk, SucceedsByItselfAfterAShortRealDelay) {
  StandInWorld w;
  // Only asks for the instance, to bring the SDK up. The initialisation message must appear within
  // two frames, before any login.
  w.sdk();
  w.s.w.Frames(2);
  EXPECT_TRUE(w.s.w.log.Contains("初始化成功，登录游戏"));
  w.Start();
  EXPECT_TRUE(PelSDKManager::IsLogin);
  EXPECT_TRUE(w.s.w.log.Contains("登录成功,进入游戏..."));

  w.sdk().ShowInters("pause");
  // The shown answer has no delay, so two frames are enough. The close waits for the 0.5 s answer
  // delay and must not have happened yet.
  w.s.w.Frames(2);
  EXPECT_TRUE(w.native->Screens().InterstitialOpen());
  EXPECT_EQ(w.events, (std::vector<std::string>{"inters shown"}));
  w.s.w.RunFor(0.7);
  EXPECT_FALSE(w.native->Screens().InterstitialOpen());
  EXPECT_EQ(w.events, (std::vector<std::string>{"inters shown", "inters closed"}));

  w.events.clear();
  w.Video();
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.0f);
  w.s.w.RunFor(0.7);
  EXPECT_EQ(w.events, (std::vector<std::string>{"reward"}));
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);

  w.sdk().Pay(600, "gold", "Gold", "a bag");
  w.s.w.Frames(2);
  EXPECT_TRUE(w.native->Screens().PayOpen());
  // Lets the payment finish before the gift is asked for, which fixes the order of the two report
  // lines.
  w.s.w.RunFor(0.7);
  w.sdk().Gift("CODE");
  w.s.w.RunFor(0.7);
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"pay ok gold", "gift ok 100"}));
  // The delivered order comes back as request 7.
  bool delivered = false;
  // Order numbers come from a stored count plus one, so the first order is DESKTOP-1 only if that
  // count starts at zero.
  for (const auto& [type, msg] : w.native->Requests()) delivered |= type == 7 && msg == "DESKTOP-1";
  EXPECT_TRUE(delivered);
}

TEST(DesktopNativeSdk, OutcomesFailCancelAndNever) {
  // Expected results for each outcome word. Cancel still logs in, because only Fail and Never turn
  // a login away, and its interstitial is shown and closed as usual.
  struct Case {
    const char* outcome;
    std::vector<std::string> events;
    std::vector<std::string> reports;
    bool loggedIn;
  } cases[] = {
      {"fail", {"inters failed", "no reward"}, {"pay failed gold"}, false},
      {"cancel", {"inters shown", "inters closed", "no reward"}, {"pay failed gold"}, true},
      {"never", {}, {}, false},
  };
  for (const Case& c : cases) {
    // A new world for each case empties the events and reports and restores the time scale, so no
    // case sees the one before.
    StandInWorld w;
    std::string why;
    // Must come before the login, since a request reads the outcome at the moment it arrives.
    ASSERT_TRUE(w.native->Configure({c.outcome}, why)) << why;
    w.Start();
    EXPECT_EQ(PelSDKManager::IsLogin, c.loggedIn) << c.outcome;
    PelSDKManager::IsLogin = true;  // let the purchase through in every case
    w.sdk().ShowInters("pause");
    w.s.w.RunFor(0.7);
    w.Video();
    w.s.w.RunFor(0.7);
    w.sdk().Pay(600, "gold", "Gold", "a bag");
    w.s.w.RunFor(0.7);
    EXPECT_EQ(w.events, c.events) << c.outcome;
    EXPECT_EQ(Reports::lines, c.reports) << c.outcome;
    // Only an unanswered video leaves the game still, until the watchdog.
    EXPECT_FLOAT_EQ(engine::Time::scale, std::string(c.outcome) == "never" ? 0.0f : 1.0f) << c.outcome;
  }
}

TEST(DesktopNativeSdk, SettingsFromTheScriptCommand) {
  StandInWorld w;
  std::string why;
  EXPECT_TRUE(w.native->Configure({"delay", "0.25"}, why));
  EXPECT_DOUBLE_EQ(w.native->settings.answerDelay, 0.25);
  EXPECT_TRUE(w.native->Configure({"channel", "1007"}, why));
  EXPECT_EQ(w.native->settings.channel, 1007);
  EXPECT_TRUE(w.native->Configure({"watchdog", "3"}, why));
  EXPECT_FLOAT_EQ(PelSDKManager::RewardWatchdogSeconds(), 3.0f);
  EXPECT_TRUE(w.native->Configure({"cancel"}, why));
  EXPECT_EQ(w.native->settings.outcome, DesktopNativeSdk::Outcome::Cancel);
  // Covers an unknown word, a missing value, text, a negative delay, an unknown setting,
  // not-a-number, a value too large for a double, two channels beyond 32 bits (2147483648 is one
  // too many) and a fraction.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"sometimes"}, {"delay"}, {"delay", "soon"}, {"delay", "-1"}, {"colour", "3"},
           {"delay", "nan"}, {"video", "1e400"}, {"channel", "1e10"}, {"channel", "2147483648"},
           {"channel", "2.5"}}) {
    // Cleared each time, so a non-empty text proves that this very call gave a reason.
    why.clear();
    EXPECT_FALSE(w.native->Configure(bad, why)) << bad[0];
    EXPECT_FALSE(why.empty());
  }
  // The refused words left the earlier outcome and channel as they were.
  EXPECT_EQ(w.native->settings.outcome, DesktopNativeSdk::Outcome::Cancel);
  EXPECT_EQ(w.native->settings.channel, 1007);
  EXPECT_TRUE(w.native->Configure({"channel", "2147483647"}, why));
  EXPECT_EQ(w.native->settings.channel, INT32_MAX);
}

// Like a channel's SDK, the stand-in keeps a paid order until the game
// confirms its delivery: one an earlier run left unconfirmed is reported
// again after the login, and order ids count on from that run. A repeating
// channel sends each result as often as it is set to.
TEST(DesktopNativeSdk, PaidOrdersAreReportedAgainUntilConfirmed) {
  StandInWorld w;
  // Written before the login, because the kept orders are read when the login request arrives.
  engine::Prefs::SetString("NativeSdkPaidOrders", R"([{"productId":"gems","orderId":"DESKTOP-7"}])");
  // With 7 orders counted, the next purchase becomes DESKTOP-8.
  engine::Prefs::SetInt("NativeSdkOrderCount", 7);
  // The login answer comes at 0.5 s and the kept order 0.1 s after it, so both fall within this
  // run.
  w.Start();
  w.s.w.RunFor(0.5);
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"pay ok gems"}));
  // Confirming the last order stores an empty list; the key itself stays.
  EXPECT_EQ(engine::Prefs::GetString("NativeSdkPaidOrders"), "[]");

  std::string why;
  ASSERT_TRUE(w.native->Configure({"repeat", "2"}, why)) << why;
  w.sdk().Pay(600, "gold", "Gold", "a bag");
  // The dialog is paid at 0.5 s and the second result follows 0.1 s later.
  w.s.w.RunFor(1.2);
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"pay ok gems", "pay ok gold", "pay ok gold"}));
  std::vector<std::string> confirmed;
  for (const auto& [type, msg] : w.native->Requests())
    if (type == 7) confirmed.push_back(msg);
  // The game confirms each result it gets, so DESKTOP-8 appears twice. The second confirmation
  // finds no kept order and leaves the store alone.
  EXPECT_EQ(confirmed, (std::vector<std::string>{"DESKTOP-7", "DESKTOP-8", "DESKTOP-8"}));
  EXPECT_EQ(engine::Prefs::GetString("NativeSdkPaidOrders"), "[]");

  // A second login has nothing left to report.
  PelSDKManager::IsLogin = false;
  w.sdk().Login();
  // Long enough for a kept order to be reported again, so an unchanged count of three means none
  // was left.
  w.s.w.RunFor(1.2);
  EXPECT_EQ(Reports::lines.size(), 3u);
}
