#include "sdk/channel/mini/mini_game_manager.h"

#include <gtest/gtest.h>

#include "sdk/channel/channel_test_fixture.h"
#include "sdk/channel/mini/analytics_manager.h"
#include "sdk/channel/mini/mini_sdk_config.h"
#include "sdk/channel/mini/tov_ad_interface.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/channel/mini/tov_test_doubles.h"
#include "sdk/channel/pel_sdk_interface_default.h"
#include "sdk/config/game_setting.h"

using namespace PelSDK;
using PelSDK::testing::BridgeWorld;

namespace {

// The mini platform's stand-in: records every call that reaches it.
class RecordingMini : public PelSDKInterfaceDefault {
 public:
  static inline std::vector<std::string> calls;
// The text is built from the arguments at the moment of the call, so ShowBanner("0") leaves
// "ShowBanner 0" and a lost or altered argument shows up in the comparison.
#define REC(sig, text) \
  void sig override { calls.push_back(text); }
  REC(Login(), "Login")
  REC(Logout(), "Logout")
  REC(switchAccount(), "switchAccount")
  REC(submitExtraData(const PELUserExtraData& d), "submitExtraData " + d.roleName)
  REC(Exit(), "Exit")
  REC(Pay(const PELPayParams* p), "Pay " + (p ? p->productId : std::string("none")))
  REC(SetPropDeliveredComplete(const std::string& o), "SetPropDeliveredComplete " + o)
  REC(Gift(const std::string& m), "Gift " + m)
  REC(ShowSplash(), "ShowSplash")
  REC(ShowBanner(const std::string& m), "ShowBanner " + m)
  REC(HideBanner(), "HideBanner")
  REC(ShowInters(), "ShowInters")
  REC(ShowReward(), "ShowReward")
  REC(ShowHiddenVideo(), "ShowHiddenVideo")
  REC(showBigNative(), "showBigNative")
  REC(hideBigNative(), "hideBigNative")
  REC(ShowFloatIcon(float x, float y), "ShowFloatIcon " + engine::ToText(x) + "," + engine::ToText(y))
  REC(HideFloatIcon(), "HideFloatIcon")
  REC(ShowNativeLucency(float x, float y), "ShowNativeLucency " + engine::ToText(x) + "," + engine::ToText(y))
  REC(HideNativeLucency(), "HideNativeLucency")
  REC(CentermutualPush(int32_t v), "CentermutualPush " + engine::ToText(v))
  REC(CrossPushAction(int32_t v), "CrossPushAction " + engine::ToText(v))
  REC(setGameArchive(int32_t v, const std::string& d), "setGameArchive " + engine::ToText(v) + " " + d)
  REC(getGameArchive(int32_t v), "getGameArchive " + engine::ToText(v))
  REC(ClearGameArchive(int32_t v), "ClearGameArchive " + engine::ToText(v))
  REC(showProtocol(), "showProtocol")
  REC(showUserAgreement(), "showUserAgreement")
  REC(getGameObbRes(const std::string& v), "getGameObbRes " + v)
  REC(getBlockedWords(const std::string& w), "getBlockedWords " + w)
  REC(Openforum(), "Openforum")
  REC(UmCustomEvent(const std::string& a, const std::string& b), "inner UmCustomEvent " + a + b)
#undef REC
  bool getIntersFlag() override { return Flag("getIntersFlag"); }
  bool getVideoFlag() override { return Flag("getVideoFlag"); }
  bool getHiddenVideoFlag() override { return Flag("getHiddenVideoFlag"); }
  bool getBigNativeFlag() override { return Flag("getBigNativeFlag"); }
  bool getFloatIconFlag() override { return Flag("getFloatIconFlag"); }
  bool getNativeLucencyFlag() override { return Flag("getNativeLucencyFlag"); }

 private:
  // Answers true so that a forwarded query can be told from the default interface, whose
  // getIntersFlag() answers false.
  bool Flag(const char* name) {
    calls.push_back(name);
    return true;
  }
};

// Keeps ad events as whole AdParams so that tests can check single fields; the other calls become
// text lines in call order.
class RecordingAnalytics : public AnalyticsInterface {
 public:
  static inline std::vector<std::string> calls;
  static inline std::vector<AdParams> ads;
  void Init() override { calls.push_back("Init"); }
  void setRegister(const std::string& m) override { calls.push_back("setRegister " + m); }
  void Login(const std::string& m) override { calls.push_back("Login " + m); }
  void Pay(const PELPayParams& p) override { calls.push_back("Pay " + p.productId); }
  void setCustom(const std::string& a, const std::string& b) override {
    calls.push_back("setCustom " + a + " " + b);
  }
  void TrackAdEvent(const AdParams& p) override { ads.push_back(p); }
  void setUserProperty(const std::string& u) override { calls.push_back("setUserProperty " + u); }
};

// Can be created by name like the recorders but is neither a PelSDKInterface nor an
// AnalyticsInterface. Registered under an expected class name, it exercises the path where the
// object exists but has the wrong type.
class NotAnInterface : public Kestro::SdkObject {};

// A bridge world whose scene holds a GameSetting of the given kinds.
struct MiniWorld {
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so both bodies run inside a live world.
  BridgeWorld b;
  explicit MiniWorld(Kestro::GameSetting::ChannelType type = Kestro::GameSetting::ChannelType::TiKTok,
                     Kestro::GameSetting::AnalyticsType analytics =
                         Kestro::GameSetting::AnalyticsType::GravityEngine) {
    // Leftovers of an earlier test are cleared first. The GameSetting goes into the scene here,
    // before test code can ask for a manager that depends on it.
    RecordingMini::calls.clear();
    RecordingAnalytics::calls.clear();
    RecordingAnalytics::ads.clear();
    AnalyticsManager::ResetInstance();
    TovControl::ResetInstance();
    MiniSDKConfig::Reset();
    auto& setting = engine::CreateObject("GameSetting").Add<Kestro::GameSetting>();
    setting.appChannelType = type;
    setting.analyticsType = analytics;
  }
  // Drops the singletons while the bridge world still stands, so no back end or configured value
  // is carried into the next test.
  ~MiniWorld() {
    AnalyticsManager::ResetInstance();
    TovControl::ResetInstance();
    MiniSDKConfig::Reset();
  }
  engine::LogCapture& log() { return b.s.w.log; }
};

}  // namespace

TEST(MiniGameManager, ChosenForTiKTokWithItsPlatformMadeByName) {
  MiniWorld m;
  m.b.s.Register<RecordingMini>(MiniGameManager::TIKTOK_CLASS);
  m.b.s.Register<RecordingAnalytics>(AnalyticsManager::GRAVITY_ENGINE_CLASS);
  // The first request for the interface makes the manager and its inner platform, so both
  // registrations above must already be in place.
  auto* mini = dynamic_cast<MiniGameManager*>(&PelSDKManager::Interface());
  ASSERT_NE(mini, nullptr);
  EXPECT_NE(dynamic_cast<RecordingMini*>(&mini->Inner()), nullptr);
  // Exactly one version line shows that a single manager was made.
  EXPECT_EQ(m.log().CountExact("MiniGameManager.........1.0.4"), 1);
  // Init is recorded before any operation is called, so making the manager is enough to start
  // analytics.
  EXPECT_EQ(RecordingAnalytics::calls, (std::vector<std::string>{"Init"}));

  // Most operations reach the platform unchanged; analytics go elsewhere.
  PelSDKInterface& i = *mini;
  PELUserExtraData d;
  d.roleName = "r";
  PELPayParams p;
  p.productId = "gold";
  i.Login(); i.Logout(); i.switchAccount(); i.submitExtraData(d); i.Exit(); i.Pay(&p);
  i.SetPropDeliveredComplete("o1"); i.Gift("g"); i.ShowSplash(); i.ShowBanner("0"); i.HideBanner();
  EXPECT_TRUE(i.getIntersFlag()); i.ShowInters(); EXPECT_TRUE(i.getVideoFlag()); i.ShowReward();
  EXPECT_TRUE(i.getHiddenVideoFlag()); i.ShowHiddenVideo(); EXPECT_TRUE(i.getBigNativeFlag());
  // 0.5 and 0.25 have exact binary forms, so their text is predictable in the expected list.
  i.showBigNative(); i.hideBigNative(); EXPECT_TRUE(i.getFloatIconFlag()); i.ShowFloatIcon(0.5f, 0.25f);
  i.HideFloatIcon(); EXPECT_TRUE(i.getNativeLucencyFlag()); i.ShowNativeLucency(1, 2);
  i.HideNativeLucency(); i.CentermutualPush(2); i.CrossPushAction(3); i.setGameArchive(3, "abc");
  i.getGameArchive(3); i.ClearGameArchive(3); i.showProtocol(); i.showUserAgreement();
  i.getGameObbRes("1.0.1"); i.getBlockedWords("sb"); i.Openforum();
  i.UmCustomEvent("shop", "{}"); i.UmRegisterEvent("reg"); i.setUserProperty("{\"a\":1}");
  // Comparing the whole vector checks order and also absence: a forwarded UmCustomEvent would add
  // an "inner UmCustomEvent" entry and fail here.
  EXPECT_EQ(RecordingMini::calls,
            (std::vector<std::string>{
                "Login", "Logout", "switchAccount", "submitExtraData r", "Exit", "Pay gold",
                "SetPropDeliveredComplete o1", "Gift g", "ShowSplash", "ShowBanner 0", "HideBanner",
                "getIntersFlag", "ShowInters", "getVideoFlag", "ShowReward", "getHiddenVideoFlag",
                "ShowHiddenVideo", "getBigNativeFlag", "showBigNative", "hideBigNative",
                "getFloatIconFlag", "ShowFloatIcon 0.5,0.25", "HideFloatIcon",
                "getNativeLucencyFlag", "ShowNativeLucency 1,2", "HideNativeLucency",
                "CentermutualPush 2", "CrossPushAction 3", "setGameArchive 3 abc",
                "getGameArchive 3", "ClearGameArchive 3", "showProtocol", "showUserAgreement",
                "getGameObbRes 1.0.1", "getBlockedWords sb", "Openforum"}));
  // The last three calls of the sequence arrive here instead, with UmCustomEvent turned into
  // setCustom and UmRegisterEvent into setRegister.
  EXPECT_EQ(RecordingAnalytics::calls,
            (std::vector<std::string>{"Init", "setCustom shop {}", "setRegister reg",
                                      "setUserProperty {\"a\":1}"}));
}

// The manager is made directly here, and its answers are compared before and after the shared
// values change, which shows that they are read at each call and not captured at construction.
TEST(MiniGameManager, AnswersFromTheMiniConfigurationAndTheWholeClock) {
  MiniWorld m;
  m.b.s.Register<RecordingMini>(MiniGameManager::TIKTOK_CLASS);
  MiniGameManager mini;
  MiniSDKConfig::channelId = 1007;
  EXPECT_EQ(mini.requestChannelValue(), 1007);
  // The answer is the inverse of onlineGame, which MiniWorld has just reset to false.
  EXPECT_TRUE(mini.isSingleGame());
  MiniSDKConfig::onlineGame = true;
  EXPECT_FALSE(mini.isSingleGame());
  EXPECT_FALSE(mini.getCustomSwitch());
  TovControl::Instance().customSwitch = true;
  EXPECT_TRUE(mini.getCustomSwitch());
  // A fixed source makes the expected time exact. The value does not fit in 32 bits, so a narrowed
  // result would fail as well.
  engine::Clock::SetSource([] { return int64_t{1'767'000'000'123}; });
  EXPECT_EQ(mini.getNewTime(), 1'767'000'000'123);  // not just the 123
  // The source is shared by the whole process and must not stay fixed for later tests. EXPECT does
  // not end the test, so this line runs even when the check above fails.
  engine::Clock::SetSource(nullptr);
  EXPECT_FALSE(mini.isSupportExit());  // the optional operations keep their defaults
}

// A missing class and a class of the wrong type are both logged as errors, while a channel type
// without a mini platform falls back silently. In all three cases the manager must stay usable.
TEST(MiniGameManager, WithoutAUsablePlatformClassFallsBackToTheDefault) {
  struct Case {
    const char* name;
    Kestro::GameSetting::ChannelType type;
    bool registerNotAnInterface;
    bool errorLine;
  } cases[] = {
      {"class missing", Kestro::GameSetting::ChannelType::TiKTok, false, true},
      {"not an interface", Kestro::GameSetting::ChannelType::WeiXin, true, true},
      {"other channel type", Kestro::GameSetting::ChannelType::Android, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Analytics is switched off so that the log holds no messages about a missing analytics class.
    // A fresh world per case also gives each one an empty log.
    MiniWorld m(c.type, Kestro::GameSetting::AnalyticsType::NoAnalytics);
    if (c.registerNotAnInterface) m.b.s.Register<NotAnInterface>(MiniGameManager::WEIXIN_CLASS);
    MiniGameManager mini;
    // RecordingMini derives from PelSDKInterfaceDefault too, so this cast proves the fallback only
    // because no recorder is registered in this test.
    EXPECT_NE(dynamic_cast<PelSDKInterfaceDefault*>(&mini.Inner()), nullptr);
    EXPECT_EQ(m.log().Contains("MiniGameManager: cannot make"), c.errorLine);
    // False is the default's answer; a recording platform would have said true.
    EXPECT_FALSE(mini.getIntersFlag());
    mini.ShowInters();  // does nothing, and does not fail
    EXPECT_TRUE(m.log().Contains("MiniGameManager.........1.0.4"));
  }
}

// Each block has its own world, and its closing brace resets AnalyticsManager, so the next block
// makes a new attempt to create the back end.
TEST(AnalyticsManager, BackEndMadeByNameOnlyForGravityEngine) {
  {
    MiniWorld m(Kestro::GameSetting::ChannelType::TiKTok,
                Kestro::GameSetting::AnalyticsType::GravityEngine);  // nothing registered
    AnalyticsManager::Instance().setCustom("a", "b");
    // The repeated call must not try again: three uses of the manager in this block leave just one
    // exception line in the log.
    AnalyticsManager::Instance().setCustom("a", "b");
    EXPECT_EQ(AnalyticsManager::Instance().Backend(), nullptr);
    EXPECT_EQ(m.log().Count("PELSDK AnalyticsManager _analyticsInterface Exception:"), 1);
  }
  {
    MiniWorld m(Kestro::GameSetting::ChannelType::TiKTok,
                Kestro::GameSetting::AnalyticsType::GravityEngine);
    // The name resolves this time but the object has the wrong type, and the message has to say
    // so, naming the class.
    m.b.s.Register<NotAnInterface>(AnalyticsManager::GRAVITY_ENGINE_CLASS);
    AnalyticsManager::Instance().Init();
    EXPECT_TRUE(m.log().Contains(
        "PELSDK AnalyticsManager _analyticsInterface Exception:PelGravityEngine is not an AnalyticsInterface"));
  }
  {
    MiniWorld m(Kestro::GameSetting::ChannelType::TiKTok,
                Kestro::GameSetting::AnalyticsType::NoAnalytics);
    // The class is available on purpose, so the empty call list shows that the setting prevented
    // its creation and not a missing registration.
    m.b.s.Register<RecordingAnalytics>(AnalyticsManager::GRAVITY_ENGINE_CLASS);
    AnalyticsManager::Instance().Init();
    EXPECT_TRUE(RecordingAnalytics::calls.empty());
    EXPECT_FALSE(m.log().Contains("Exception"));
  }
}

// Reports are fed in through a fake ad and followed to three places: the result callback of the ad
// type, the analytics back end and the banner close counter.
TEST(TovAdCallback, RaisesTheResultCallbackOfItsTypeAndTellsAnalytics) {
  MiniWorld m;
  m.b.s.Register<RecordingMini>(MiniGameManager::TIKTOK_CLASS);
  m.b.s.Register<RecordingAnalytics>(AnalyticsManager::GRAVITY_ENGINE_CLASS);
  PelSDKInterface& iface = PelSDKManager::Interface();
  std::vector<std::string> raised;
  // The name is captured by value because the parameter is gone by the time the callback runs,
  // while raised is captured by reference to collect the results. A banner report gives "banner
  // weixin u2 2 504", with " error" added when p.error is set.
  auto slot = [&](const char* name) {
    return [&raised, name](const AdParams& p) {
      raised.push_back(std::string(name) + " " + p.platform + " " + p.adCode + " " + p.adSource +
                       " " + engine::ToText(p.adStatus) + (p.error.empty() ? "" : " error"));
    };
  };
  iface.OnSplashResult = slot("splash");
  iface.OnBannerResult = slot("banner");
  iface.OnIntersResult = slot("inters");
  iface.OnVideoResult = slot("video");
  iface.OnNativeResult = slot("native");
  iface.OnFloatIconResult = slot("icon");
  iface.OnNativeLucencyResult = slot("lucency");
  std::string reward;
  iface.OnRewardVideo = [&](const std::string& c) { reward += c; };

  PelSDK::testing::FakeTovAd ad;
  // Types 0 and 8 lie just outside the seven that have a callback, so nine reports raise seven
  // callbacks.
  for (int type = 0; type <= 8; ++type) ad.AdCallback("u" + engine::ToText(type), 504, type);
  EXPECT_EQ(raised, (std::vector<std::string>{
                        "splash weixin u1 1 504", "banner weixin u2 2 504", "inters weixin u3 3 504",
                        "video weixin u4 4 504", "native weixin u5 5 504", "icon weixin u6 6 504",
                        "lucency weixin u7 7 504"}));
  EXPECT_EQ(RecordingAnalytics::ads.size(), 9u) << "every type reaches analytics";
  EXPECT_EQ(RecordingAnalytics::ads[8].adType, 8);
  // The loop included a banner, but with status 504, which is not a close.
  EXPECT_EQ(TovControl::Instance().bannerCloseNum, 0);

  // Only a banner close counts towards the banner close limit.
  ad.AdCallback("b", 507, 2);
  // This one has the close status but the wrong type, and the next has the banner type but the
  // wrong status, so the count stays at 1.
  ad.AdCallback("i", 507, 3);
  ad.AdCallback("b", 506, 2);
  EXPECT_EQ(TovControl::Instance().bannerCloseNum, 1);

  // Both codes are passed on as they are, in order, which gives "10"; judging the code is left to
  // the listener.
  ad.RewardCallBack("1");
  ad.RewardCallBack("0");
  EXPECT_EQ(reward, "10");
}

// Follows one banner from the show request to its close, with the callbacks given to ShowBanner as
// the only listeners.
TEST(TovAdCallback, ABannerCloseReachesTheClosedCallbackOfTheShow) {
  MiniWorld m;
  m.b.s.Register<RecordingMini>(MiniGameManager::TIKTOK_CLASS);
  std::string heard;
  // The recording platform only notes the call and reports nothing back, so whatever is heard
  // below comes from the fake ad's reports.
  PelSDKManager::Instance().ShowBanner(
      "0", [&] { heard += "shown;"; }, [&] { heard += "failed;"; }, [&] { heard += "clicked;"; },
      [&] { heard += "closed;"; });
  PelSDK::testing::FakeTovAd banner;
  banner.AdCallback("b1", 501, 2);  // a load: no ad callback
  // Status 504 raises the shown callback and 507 the closed one. The failed and clicked callbacks
  // must stay silent.
  banner.AdCallback("b1", 504, 2);
  banner.AdCallback("b1", 507, 2);
  EXPECT_EQ(heard, "shown;closed;");
  EXPECT_EQ(TovControl::Instance().bannerCloseNum, 1);
}
