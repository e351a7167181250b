// PelSdk behind the facade: start-up, login, purchases, gifts, logout,
// ads and the rewarded video, all against a recording host activity.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "sdk/channel/channel_test_fixture.h"
#include "sdk/channel/pel_sdk.h"
#include "sdk/channel/pel_sdk_interface_noad.h"
#include "sdk/config/game_setting.h"
#include "sdk/core/ad_listener.h"

using namespace PelSDK;
using PelSDK::testing::BridgeWorld;
using PelSDK::testing::Request;

namespace {

// Drives the PelSdk facade, and further down the PelSDKManager singleton itself, against a host
// activity that records each request instead of reaching a device. A test calls an operation,
// reads the recorded requests by type, then plays the native side with Answer() and checks
// callbacks, log lines and global state. Payment and gift results come back through objects built
// by registered factories, so Reports writes to one static list that all its instances share.
// Login flag, quit flag, time scale, clock and platform are global too, which is why tests set,
// clear or restore them around their checks.
struct Reports : public Kestro::IOnPayResult, public Kestro::IOnGiftResult {
  static inline std::vector<std::string> lines;
  void OnPayResult(bool ok, const std::string& productId, const std::string& orderId,
                   const std::string&, const std::string&) override {
    lines.push_back(std::string(ok ? "pay ok " : "pay failed ") + productId + " " + orderId);
  }
  void OnGiftResult(bool ok, int32_t count, const std::string& name) override {
    lines.push_back(std::string(ok ? "gift ok " : "gift failed ") + std::to_string(count) + " " + name);
  }
};

// The facade bound to PelSdk, the SDK log on, the reports recorded.
struct PelWorld : BridgeWorld {
  // Runs before any test body, so the factories and the channel class are registered before the
  // first sdk() call asks for them. The report list is static and would otherwise still hold the
  // lines of the previous test.
  PelWorld() {
    Reports::lines.clear();
    s.Register("Kestro.KestroSdkPayResult", [] { return std::unique_ptr<Kestro::SdkObject>(new Reports()); });
    s.Register("Kestro.KestroSdkGiftResult", [] { return std::unique_ptr<Kestro::SdkObject>(new Reports()); });
    s.Register<Kestro::PelSdk>("Kestro.PelSdk");
    Kestro::KestroSdk::LOG_MODE = true;
    // Default sub-channel for tests that don't choose one: it has no more-games entry and does not
    // quit on logout. Tests overwrite the getter when the channel matters.
    host->getters["requestChannelValue"] = int32_t{1041};
  }
  Kestro::KestroSdk& sdk() { return Kestro::KestroSdk::Instance(); }
  // Adds the prefix that the SDK log puts before its lines. Lines written by the manager or the
  // callback receiver lack it and are looked up in the log directly.
  bool Sdk(const std::string& line) { return s.w.log.Contains("[KESTRO_CORE] " + line); }
};

}  // namespace

TEST(PelSdk, StartUpBindsTheChannelAndRegistersTheResultCallbacks) {
  PelWorld b;
  // The reference is dropped on purpose: asking for the instance is what triggers the start-up
  // checked below.
  b.sdk();
  auto& log = b.s.w.log;
  EXPECT_TRUE(log.Contains("[KESTRO_CORE_TOOL] 构建sdk实例 Kestro.PelSdk"));
  EXPECT_FALSE(log.Contains("DemoSdk"));
  // Counted rather than just searched for, so a second start-up would fail the test.
  EXPECT_EQ(log.CountExact("[PelSdk] OnCreate..."), 1);
  EXPECT_EQ(log.CountExact("[PelSdk] OnCreate Done!"), 1);
  // The receiver exists from the start, the manager object not yet.
  EXPECT_TRUE(PelSDKCallback::HasInstance());
  EXPECT_FALSE(PelSDKManager::HasInstance());
  EXPECT_TRUE(log.Contains("PelSDKInterface:"));

  // Success, failure and account switch are delivered to the same receiver. Each must leave its
  // own text exactly once, and none may be logged for another's answer.
  b.Answer(FromAndroid::InitSDKSuccessful, "");
  b.Answer(FromAndroid::InitSDKFail, "");
  b.Answer(FromAndroid::onSwitchAccount, "");
  EXPECT_EQ(log.CountExact("初始化成功，登录游戏"), 1);
  EXPECT_EQ(log.CountExact("SDK Initialization succeeded. Login to the game"), 1);
  EXPECT_EQ(log.CountExact("SDK初始化失败！"), 1);
  EXPECT_EQ(log.CountExact("切换账号成功！"), 1);
  EXPECT_EQ(log.CountExact("Account switching succeeded"), 1);
}

TEST(PelSdk, LoginGoesOnAtOnceAndEachLoginReportSubmitsThePlaceholderRole) {
  PelWorld b;
  // A fixed clock makes the two role time stamps comparable to an exact number.
  engine::Clock::SetSource([] { return int64_t{1700000000000}; }, 0);
  int success = 0, fail = 0;
  b.sdk().Login([&] { ++success; }, [&] { ++fail; });
  EXPECT_EQ(success, 1);  // before the native SDK has answered
  EXPECT_TRUE(b.Sdk("[PelSdk] Login..."));
  EXPECT_TRUE(b.s.w.log.Contains("1.4.0"));
  std::vector<Request> logins = b.host->OfType(SendAndroid::Login);
  EXPECT_EQ(logins.size(), 1u);
  std::vector<Request> roles = b.host->OfType(SendAndroid::submitExtraData);
  // One role record goes out from Login() itself, before any answer. ASSERT stops the test here,
  // because the next line reads element 0.
  ASSERT_EQ(roles.size(), 1u);
  // The message is parsed back instead of compared as text, so the order of its keys does not
  // matter.
  auto role = Kestro::ZJson::FromJson<PELUserExtraData>(roles[0].msg);
  EXPECT_EQ(role.dataType, 2);
  EXPECT_EQ(role.roleID, engine::Platform::DeviceUniqueId());
  EXPECT_EQ(role.roleName, "角色名称");
  EXPECT_EQ(role.roleLevel, "1");
  EXPECT_EQ(role.serverID, 12345);
  EXPECT_EQ(role.serverName, "1大区");
  EXPECT_EQ(role.moneyNum, 100);
  EXPECT_EQ(role.vip, "1");
  EXPECT_EQ(role.roleGender, 1);
  EXPECT_EQ(role.professionID + role.professionName, "123圣骑士");
  EXPECT_EQ(role.power, "123456789");
  EXPECT_EQ(role.partyID + role.partyName, "123宇宙无敌超级厉害帮");
  EXPECT_EQ(role.roleCreateTime, 1700000000000);
  EXPECT_EQ(role.roleLevelUpTime, 1700000000000);

  b.Answer(FromAndroid::LoginSuccess, "");
  // The login flag is static on the manager, so it can be read without going through the facade.
  EXPECT_TRUE(PelSDKManager::IsLogin);
  EXPECT_EQ(b.s.w.log.CountExact("登录成功,进入游戏..."), 1);
  EXPECT_EQ(b.s.w.log.CountExact("Login successful, enter the game..."), 1);
  // The native success submits the role again: one record from Login() plus one from this answer
  // makes two.
  EXPECT_EQ(b.host->OfType(SendAndroid::submitExtraData).size(), 2u);
  // Still 1: the callback was used up when Login() went on at once, and the native answer must not
  // run it a second time.
  EXPECT_EQ(success, 1);

  // A later failure reaches nobody, but is not silent.
  b.Answer(FromAndroid::LoginFail, "");
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(b.s.w.log.CountExact("登录失败！"), 1);
  EXPECT_TRUE(b.s.w.log.Contains("failed login after the game went on"));

  // Logged in: a new login only says so.
  b.host->requests.clear();
  b.sdk().Login();
  // The request list was emptied just before this call, so the login request of the first call
  // cannot hide a new one.
  EXPECT_TRUE(b.host->OfType(SendAndroid::Login).empty());
  EXPECT_TRUE(b.s.w.log.Contains("玩家已经登录"));
  // The clock source is global and would stay fixed for later tests.
  engine::Clock::SetSource(nullptr);
}

TEST(PelSdk, PurchasesNeedALoginAndReportTheirResult) {
  PelWorld b;
  b.sdk().Pay(600, "gold", "Gold", "100 gold");
  // The facade logs the call before the outcome is known, so the line appears even though this
  // purchase is not sent.
  EXPECT_TRUE(b.Sdk("[PelSdk] Pay price:600 productId:gold productName:Gold productDesc:100 gold"));
  // Not logged in: a login request instead of the purchase, and a failure
  // report so the caller does not wait for ever.
  EXPECT_EQ(b.host->OfType(SendAndroid::Login).size(), 1u);
  EXPECT_TRUE(b.host->OfType(SendAndroid::Pay).empty());
  // There is no order yet, so the order id is empty and the line ends in the space that
  // OnPayResult puts before it.
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"pay failed gold "}));

  Reports::lines.clear();
  b.Answer(FromAndroid::LoginSuccess, "");
  b.sdk().Pay(600, "gold", "Gold", "100 gold");
  std::vector<Request> pays = b.host->OfType(SendAndroid::Pay);
  ASSERT_EQ(pays.size(), 1u);
  // The price goes to the activity unchanged: 600 in, 600 out, with no conversion of units.
  auto sent = Kestro::ZJson::FromJson<PELPayParams>(pays[0].msg);
  EXPECT_EQ(sent.price, 600);
  EXPECT_EQ(sent.productName, "Gold");
  // The caller passes no extension, so the SDK has to fill it in. Only its presence is fixed here,
  // not its content.
  EXPECT_FALSE(sent.extension.empty());

  // The result code arrives as text "0" here and as a bare number 1 in the next answer, and both
  // forms must be understood. Code 0 reports success for o-1, code 1 reports failure for o-2, and
  // code 2 reports nothing, so three answers give two lines.
  b.Answer(FromAndroid::PayResult, R"({"payResult":"0","productId":"gold","orderId":"o-1"})");
  b.Answer(FromAndroid::PayResult, R"({"payResult":1,"productId":"gold","orderId":"o-2"})");
  b.Answer(FromAndroid::PayResult, R"({"payResult":"2","productId":"gold","orderId":"o-3"})");
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"pay ok gold o-1", "pay failed gold o-2"}));
  // Only the successful order is confirmed to the activity, by a request of type 7 that carries
  // its order id. The failed o-2 and the unreported o-3 get no confirmation.
  EXPECT_EQ(b.host->OfType(SendAndroid::payOK), (std::vector<Request>{{7, "o-1"}}));

  // A record the check rejects: two failure reports.
  Reports::lines.clear();
  b.sdk().Pay(600, "gold", "", "desc");
  // The player is still logged in from the answer above, so it is the empty product name and not
  // the login check that stops this purchase.
  EXPECT_EQ(Reports::lines.size(), 2u);
  EXPECT_EQ(b.s.w.log.CountExact("支付失败，产品名称为空"), 1);
}

TEST(PelSdk, GiftCodesAreExactAboutSuccess) {
  PelWorld b;
  EXPECT_TRUE(b.sdk().CanGift());
  EXPECT_TRUE(b.Sdk("[PelSdk] CanGift result:true "));
  b.sdk().Gift("ABC");
  EXPECT_TRUE(b.Sdk("[PelSdk] Gift giftCode:ABC "));
  // A recorded request is a pair of type number and message; the code travels as bare text, not as
  // JSON.
  EXPECT_EQ(b.host->OfType(SendAndroid::Gift), (std::vector<Request>{{6, "ABC"}}));
  // The two answers differ only in the case of msg. The comparison is case-sensitive: "success"
  // reports the gift as ok, "Success" reports it as failed, with the same count and name.
  b.Answer(FromAndroid::onRedeemResult, R"({"propNumber":5,"propType":"coin","msg":"success"})");
  b.Answer(FromAndroid::onRedeemResult, R"({"propNumber":5,"propType":"coin","msg":"Success"})");
  EXPECT_EQ(Reports::lines, (std::vector<std::string>{"gift ok 5 coin", "gift failed 5 coin"}));
  // Matched to the letter, including the two spaces before msg.
  EXPECT_TRUE(b.Sdk("[PelSdk] OnGiftCallBack propNumber:5 propType:coin  msg:Success"));
}

TEST(PelSdk, ChannelQuestionsFollowTheSubChannel) {
  PelWorld b;
  // Among these values only 1007 offers more games, and only 1182 and 2037 lack the counsel entry.
  // The value 0 behaves like the default 1041.
  struct Case {
    int32_t channel;
    bool moreGame, counsel;
  } cases[] = {{1007, true, true}, {1006, false, true}, {1182, false, false},
               {2037, false, false}, {1041, false, true}, {0, false, true}};
  for (const Case& c : cases) {
    // The getter changes while the same SDK instance lives on. The answers must change with it, so
    // the sub-channel has to be read at each question and not kept from start-up.
    b.host->getters["requestChannelValue"] = c.channel;
    EXPECT_EQ(b.sdk().HasMoreGame(), c.moreGame) << c.channel;
    EXPECT_EQ(b.sdk().HasGameCounsel(), c.counsel) << c.channel;
  }
  EXPECT_TRUE(b.sdk().HasExit());
  EXPECT_TRUE(b.Sdk("[PelSdk] HasExit 返回true"));
  // Either spelling of the flag is accepted. The line can only come from the 1007 round, the one
  // case where the answer is true.
  EXPECT_TRUE(b.s.w.log.Contains("[PelSdk] HasMoreGame flag:True ") ||
              b.s.w.log.Contains("[PelSdk] HasMoreGame flag:true "));
}

TEST(PelSdk, LogoutQuitsOnlyOnThe4399SubChannels) {
  // Each channel gets a world of its own, so requests and log lines of one round are not counted
  // in the next.
  for (int32_t channel : {1006, 2019, 1041}) {
    PelWorld b;
    // The quit flag belongs to the platform and not to the world. Without clearing it, the quit of
    // channel 1006 would still show when 1041 is checked.
    engine::Platform::ClearQuit();
    b.host->getters["requestChannelValue"] = channel;
    // Exit support is on for all three channels, so a difference in the outcome can come only from
    // the channel number.
    b.host->getters["isSupportExit"] = true;
    b.sdk();
    // Logging in first makes the false login flag below a real change instead of the starting
    // value.
    b.Answer(FromAndroid::LoginSuccess, "");
    b.Answer(FromAndroid::LogOut, "");
    EXPECT_FALSE(PelSDKManager::IsLogin);
    EXPECT_TRUE(b.Sdk("[PelSdk] OnLoginOut"));
    EXPECT_EQ(b.s.w.log.CountExact("登出账号成功！"), 1);
    const bool special = channel != 1041;
    EXPECT_EQ(engine::Platform::QuitRequested(), special) << channel;
    // Channels 1006 and 2019 send one exit request along with the quit; 1041 only logs the player
    // out.
    EXPECT_EQ(b.host->OfType(SendAndroid::Exit).size(), special ? 1u : 0u) << channel;
    engine::Platform::ClearQuit();
  }
}

TEST(PelSdk, AdResultsMapOntoTheHandlersPerType) {
  PelWorld b;
  b.host->getters["getIntersFlag"] = true;
  std::vector<std::string> got;
  auto& banner = Kestro::KestroADListener::BannerHandler();
  auto& inters = Kestro::KestroADListener::InterHandler();
  auto t1 = banner.SubscribeOnShowFail([&] { got.push_back("banner failed"); });
  auto t2 = inters.SubscribeOnShowFail([&] { got.push_back("inters failed"); });
  auto t3 = inters.SubscribeOnAdClosed([&] { got.push_back("inters closed"); });
  b.sdk().ShowBanner(Kestro::BannerType::Bottom);
  EXPECT_EQ(b.host->OfType(SendAndroid::BannerAD), (std::vector<Request>{{4, "0"}}));
  // The closure passed here is kept until the ad closes; it must not run while the ad is merely
  // requested.
  b.sdk().ShowInters("pause", [&] { got.push_back("onClose"); });
  EXPECT_EQ(b.host->OfType(SendAndroid::ShowInterVideo).size(), 1u);
  b.Answer(FromAndroid::onAdResult, R"({"adType":2,"adStatus":502})");
  b.Answer(FromAndroid::onAdResult, R"({"adType":3,"adStatus":502})");
  b.Answer(FromAndroid::onAdResult, R"({"adType":3,"adStatus":501})");
  b.Answer(FromAndroid::onAdResult, R"({"adType":3,"adStatus":507})");
  // Status 502 fails the banner (type 2), but for type 3 it raises no failure. The three type 3
  // answers together give a single close, with the handler's subscribers called before the onClose
  // of the ShowInters call.
  EXPECT_EQ(got, (std::vector<std::string>{"banner failed", "inters closed", "onClose"}));

  // Nothing loaded: show-failed at once and no request.
  got.clear();
  b.host->getters["getIntersFlag"] = false;
  b.host->requests.clear();
  b.sdk().ShowInters("pause");
  // No answer was delivered, so the failure must have been raised inside ShowInters itself.
  EXPECT_EQ(got, (std::vector<std::string>{"inters failed"}));
  EXPECT_TRUE(b.host->OfType(SendAndroid::ShowInterVideo).empty());
  // The handlers are reached through static accessors and may outlive this test, while the lambdas
  // refer to the local list. Leaving them subscribed would let a later ad event write to a dead
  // object.
  banner.UnsubscribeOnShowFail(t1);
  inters.UnsubscribeOnShowFail(t2);
  inters.UnsubscribeOnAdClosed(t3);
}

TEST(PelSdk, RewardedVideoHoldsTheGameUntilItsAnswer) {
  PelWorld b;
  std::vector<std::string> got;
  std::vector<std::string> toasts;
  PelSDKManager::SetToastHandler([&](const std::string& t) { toasts.push_back(t); });
  auto& video = Kestro::KestroADListener::VideoHandler();
  auto t1 = video.SubscribeOnShowFail([&] { got.push_back("show failed"); });

  // No ad: show-failed, the toast, then fail; the time scale untouched.
  engine::Time::scale = 0.5f;
  b.sdk().ShowVideo("shop", [&] { got.push_back("reward"); }, [&] { got.push_back("no reward"); });
  EXPECT_EQ(got, (std::vector<std::string>{"show failed", "no reward"}));
  EXPECT_EQ(toasts, (std::vector<std::string>{"暂时没有广告！"}));
  // The starting value 0.5 shows more than 1 would: code that simply set the scale to 1 on failure
  // would be caught here.
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.5f);
  EXPECT_TRUE(b.host->OfType(SendAndroid::ShowRewardedVideo).empty());

  // With an ad: time stands still until the answer.
  got.clear();
  engine::Time::scale = 1.0f;
  b.host->getters["getVideoFlag"] = true;
  b.sdk().ShowVideo("shop", [&] { got.push_back("reward"); }, [&] { got.push_back("no reward"); });
  EXPECT_EQ(b.host->OfType(SendAndroid::ShowRewardedVideo).size(), 1u);
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.0f);
  // Thirty frames without an answer prove that the hold lasts and does not end by itself after a
  // frame or two.
  b.s.w.Frames(30);
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.0f);
  b.Answer(FromAndroid::onResult, "1");
  EXPECT_EQ(got, (std::vector<std::string>{"reward"}));
  // The answer must restore the scale as well as pay the reward, or the game would stay frozen
  // after the ad.
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);
  // A second answer to the same show does nothing more.
  b.Answer(FromAndroid::onResult, "1");
  EXPECT_EQ(got.size(), 1u);

  // Skipped: "0" calls fail and also gives the time back.
  got.clear();
  b.sdk().ShowVideo("shop", [&] { got.push_back("reward"); }, [&] { got.push_back("no reward"); });
  b.Answer(FromAndroid::onResult, "0");
  // A skipped video is not a failed show: the subscriber is still attached, yet "show failed" does
  // not appear.
  EXPECT_EQ(got, (std::vector<std::string>{"no reward"}));
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);
  video.UnsubscribeOnShowFail(t1);
}

TEST(PelSdk, ARewardedVideoWithoutAnswerEndsAfterTheWatchdog) {
  PelWorld b;
  // Shortened to two seconds so that the test can cross the limit in two steps: 1.5 s is still
  // inside, 1.5 + 1.0 = 2.5 s is past it.
  PelSDKManager::SetRewardWatchdogSeconds(2.0f);
  b.host->getters["getVideoFlag"] = true;
  std::vector<std::string> got;
  b.sdk().ShowVideo("shop", [&] { got.push_back("reward"); }, [&] { got.push_back("no reward"); });
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.0f);
  b.s.w.RunFor(1.5);
  EXPECT_FLOAT_EQ(engine::Time::scale, 0.0f);
  EXPECT_TRUE(got.empty());
  // The time scale is 0 during the wait, so the watchdog has to count unscaled time; a timer on
  // scaled time would never get here.
  b.s.w.RunFor(1.0);
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);
  EXPECT_EQ(got, (std::vector<std::string>{"no reward"}));
  EXPECT_TRUE(b.s.w.log.Contains("no rewarded-video answer within 2 s"));
  // The late answer is ignored: no reward after the failure.
  b.Answer(FromAndroid::onResult, "1");
  EXPECT_EQ(got, (std::vector<std::string>{"no reward"}));
}

TEST(PelSdk, TheAdFreeInterfaceAnswersAtOnceAndNeverLeavesTheGameStill) {
  BridgeWorld b;
  // The setting is put in place before Interface() is first asked, because it decides which
  // implementation comes back.
  b.s.w.engine.CreateObject("Setting").Add<Kestro::GameSetting>().appChannelType =
      Kestro::GameSetting::ChannelType::NoAd;
  PelSDKInterface& iface = PelSDKManager::Interface();
  // A pointer cast gives null on the wrong type instead of throwing. ASSERT ends the test then, as
  // the rest holds only for this implementation.
  ASSERT_NE(dynamic_cast<PelSDKInterfaceNoAd*>(&iface), nullptr);
  std::vector<std::string> got;
  PelSDKManager::Instance().ShowReward([&] { got.push_back("reward"); }, [&] { got.push_back("no reward"); });
  EXPECT_EQ(got, (std::vector<std::string>{"reward"}));
  // The answer comes back while ShowReward is still running. Stopping the time after that answer
  // would leave the scale at 0 with nothing left to restore it.
  EXPECT_FLOAT_EQ(engine::Time::scale, 1.0f);
  EXPECT_FALSE(PelSDKManager::Instance().IsWaitingForReward());
  EXPECT_EQ(iface.getNewTime(), 0);
  iface.CrossPushAction(1);
  EXPECT_TRUE(b.s.w.log.Contains("CrossPushAction 1 is not offered"));
  PelSDKManager::Instance().Login();
  EXPECT_TRUE(PelSDKManager::IsLogin);
  // Covers the whole test: neither the reward, the cross push nor the login reached the activity.
  EXPECT_TRUE(b.host->requests.empty());
}

TEST(PelSdk, ManagerOperationsRegisterTheirCallbackFirst) {
  BridgeWorld b;
  PelSDKManager& m = PelSDKManager::Instance();
  // Asking for the instance also creates two named engine objects, one for the manager and one for
  // the receiver.
  EXPECT_NE(engine::Engine::Current().FindByName("PelSDKManager"), nullptr);
  EXPECT_NE(engine::Engine::Current().FindByName("PelReceive"), nullptr);
  std::pair<bool, bool> words{false, false};
  m.GetBlockedWords("", [&](bool a, bool c) { words = {a, c}; });
  // Empty text is not sent as it stands; it is replaced by "default".
  EXPECT_EQ(b.host->OfType(SendAndroid::getBlockedWords), (std::vector<Request>{{30, "default"}}));
  // One text carries both flags, split at the underscore. The pair starts as false, false, so the
  // expected values can come only from this answer.
  b.Answer(FromAndroid::OnSelectResult, "true_true");
  EXPECT_EQ(words, std::make_pair(true, true));
  std::string archive;
  m.SetGameArchive(3, "abc", [&](const std::string& t) { archive = t; });
  // Slot and content are joined by an underscore: 3 and "abc" become "3_abc".
  EXPECT_EQ(b.host->OfType(SendAndroid::setGameArchive), (std::vector<Request>{{25, "3_abc"}}));
  // The callback given to SetGameArchive is served by the getGameArchive answer; there is no
  // separate message for the saved state here.
  b.Answer(FromAndroid::getGameArchive, "saved");
  EXPECT_EQ(archive, "saved");
  m.UmCustomeEvents("level", "3");
  // The event id is used twice, as eventId and as the key of the value inside data.
  EXPECT_EQ(b.host->OfType(SendAndroid::UmCustomEvent).back().msg,
            R"({"eventId":"level","data":{"level":"3"}})");
  m.SelectmutualPush();
  m.CentermutualPush();
  m.HiddenMutualPush();
  // The three calls share request type 37 and differ only in the message: select sends 2, center
  // 1, hidden 3.
  EXPECT_EQ(b.host->OfType(SendAndroid::SelectmutualPush),
            (std::vector<Request>{{37, "2"}, {37, "1"}, {37, "3"}}));
  b.host->requests.clear();
  // Nobody has logged in during this test, so both calls must stop before a request is sent.
  m.SwitchAccount();
  m.LogOut();
  EXPECT_TRUE(b.host->requests.empty());
  EXPECT_TRUE(b.s.w.log.Contains("玩家未登录，请直接登录账号，无需切换账号"));
}

TEST(PelSdk, BackAndHomeKeysAskForTheExitOnAndroidOnly) {
  BridgeWorld b;
  PelSDKManager::Instance();
  b.s.w.Frame();
  engine::Input::FeedKey(engine::Key::Back, true);
  engine::Input::FeedKey(engine::Key::Home, true);
  b.s.w.Frame();
  // One exit request per key: Back and Home were pressed in the same frame and neither swallows
  // the other.
  EXPECT_EQ(b.host->OfType(SendAndroid::Exit).size(), 2u);
  // The keys are released and a frame is run, so that the next Back counts as a new press and not
  // as a held key.
  engine::Input::FeedKey(engine::Key::Back, false);
  engine::Input::FeedKey(engine::Key::Home, false);
  b.s.w.Frame();
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
  engine::Input::FeedKey(engine::Key::Back, true);
  b.s.w.Frame();
  // Still the two requests from before: the press on the Linux player added none.
  EXPECT_EQ(b.host->OfType(SendAndroid::Exit).size(), 2u);
  engine::Input::FeedKey(engine::Key::Back, false);
  // The platform is global state, so it is put back to Android for the tests that follow.
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::Android);
}

TEST(PelSdk, TrackReportsTheEventToTheActivity) {
  PelWorld b;
  Kestro::KVItems items;
  items.Add("level", int32_t{3}).Add("mode", "bus");
  b.sdk().Track("level_start", items, Kestro::EventLevel::Level_2);
  ASSERT_EQ(b.host->events.size(), 1u);
  // Items keep their order and type: the integer stays a bare 3, the text is quoted. The level is
  // the number 2 here but the name Level_2 in the log line below.
  EXPECT_EQ(b.host->events[0], R"({"eventName":"level_start","data":{"level":3,"mode":"bus"},"level":2})");
  EXPECT_TRUE(b.Sdk("[AndroidHostActivity] Call methodName:ReportEvent"));
  EXPECT_TRUE(b.Sdk("[PelSdk] Track eventName：level_start items:{\"level\":3,\"mode\":\"bus\"} level:Level_2"));
  // A throwing activity is logged, not fatal.
  b.host->throwing = {"ReportEvent"};
  // Called without a level, so the parameter's default applies. The test passes only if the
  // exception does not leave Track().
  b.sdk().Track("again", items);
  EXPECT_TRUE(b.s.w.log.Contains("[AndroidHostActivity] ReportEvent failed"));
}

TEST(PelSdk, RemovingTheManagerEndsTheApplication) {
  BridgeWorld b;
  engine::Platform::ClearQuit();
  PelSDKManager& m = PelSDKManager::Instance();
  b.s.w.Frame();
  // A frame with the manager alive must not ask to quit, so the later request can be tied to the
  // removal.
  EXPECT_FALSE(engine::Platform::QuitRequested());
  // The result is checked only after another frame has run. The reference m must not be used from
  // here on.
  engine::Remove(&m.Object());
  b.s.w.Frame();
  EXPECT_TRUE(engine::Platform::QuitRequested());
  engine::Platform::ClearQuit();
}

TEST(PelSdk, PayCallHandsTheReportedOrderToItsCallbacks) {
  BridgeWorld b;
  PelSDKManager& m = PelSDKManager::Instance();
  // Sets the flag directly in place of a login round trip; a purchase without a login would not be
  // sent.
  PelSDKManager::IsLogin = true;
  std::vector<std::string> got;
  PELPayParams p = PELPayParamsBuilder().setProductId("gold").setProductName("Gold").setProductDesc("d").builder();
  auto ok = [&](const PELPayParams& r) { got.push_back("ok " + r.productId + " " + r.orderId); };
  auto failed = [&](const PELPayParams& r) { got.push_back("failed " + r.productId + " " + r.orderId); };
  m.PayCall(p, ok, failed);
  EXPECT_EQ(b.host->OfType(SendAndroid::Pay).size(), 1u);
  // The answers name other products than the "gold" that was sent, which shows that the callbacks
  // receive the reported record and not the one passed in. Both callbacks stay registered after
  // the first answer: 0 calls ok, 1 calls failed, 3 calls neither.
  b.Answer(FromAndroid::PayResult, R"({"payResult":0,"productId":"gold2","orderId":"o-5"})");
  b.Answer(FromAndroid::PayResult, R"({"payResult":1,"productId":"gold3","orderId":"o-6"})");
  b.Answer(FromAndroid::PayResult, R"({"payResult":3,"productId":"gold4","orderId":"o-7"})");
  EXPECT_EQ(got, (std::vector<std::string>{"ok gold2 o-5", "failed gold3 o-6"}));
  EXPECT_EQ(b.s.w.log.CountExact("支付成功"), 1);
  EXPECT_EQ(b.s.w.log.CountExact("Payment failed"), 1);
}
