// Every default of the base implementation: its SDK log line(s) and its
// answer, one table row per operation.
#include "sdk/default/base_sdk.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/platform.h"
#include "sdk/default/demo_sdk.h"
#include "sdk/default/desktop_asset_host.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {

// What an operation answered: its result and the callbacks it called, in order.
struct Outcome {
  // Stays empty when no recorded callback runs and the row adds no result. A row that expects ""
  // therefore also checks that its recorded callbacks were left alone, as in Login, where both
  // success and fail are recorded.
  std::string text;
  // Puts one space between entries and none before the first, so "onShow" followed by "onClose"
  // becomes "onShow onClose" and the order of the calls is part of the comparison. An empty string
  // added first leaves no trace, which is why rows for methods that return text they expect to be
  // empty wrap it in brackets and look for "[]".
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
  // Makes a callback without arguments that records its own name when it runs. Called twice, it
  // records the name twice, so a repeated answer also fails the row.
  Action Cb(const std::string& name) {
    // The lambda holds a pointer to this Outcome, so the object must stay alive and in place for
    // as long as the callback may run. The name is copied, which frees the callback from the
    // lifetime of the string passed in.
    return [this, name] { Add(name); };
  }
  // Makes a failure callback that also records its message. The parentheses keep an empty message
  // visible: StartSnapshot gives "fail()", which differs both from no call at all and from the
  // plain "fail" that Cb records.
  Callback<std::string> Fail() {
    return [this](std::string e) { Add("fail(" + e + ")"); };
  }
};

// One case of the table. The rows are filled by position, so changing the order of these fields
// means changing each row as well.
struct Row {
  // Used only to label a failure. It points at a string literal, so nothing has to own or free it.
  const char* op;
  // Receives the SDK and the recorder as arguments instead of capturing them, so the table can be
  // built before either of them exists. It should make just one SDK call, because the lines and
  // the outcome are compared for the row as a whole.
  std::function<void(BaseSdk&, Outcome&)> call;
  // The order and the number of lines both count. ShowInterstitial, for example, needs its opening
  // line, then the onShow line, then the onClose line, and any extra line fails the row.
  std::vector<std::string> lines;  // SDK log lines, without the prefix
  // Written in the form that Outcome::Add builds: entries in call order with single spaces between
  // them.
  std::string outcome;
};

// Gives the lower-case words used in the outcome column. The SDK log spells a bool differently, as
// in "isOn:True", so the two columns of a row cannot share one helper.
std::string B(bool v) {
  return v ? "true" : "false";
}

// Nothing but the defaults.
class PlainSdk : public BaseSdk {
 public:
  // Ignores both callbacks and writes nothing. DemoSdk would not do for the table, because it
  // answers InitSdk, Login and LoginGoogle with success instead of the defaults.
  void InitSdk(Action, Action) override {}

 protected:
  // Empty, so creating the object adds no behaviour of its own to the defaults being checked.
  void OnCreate() override {}
};

}  // namespace

// Runs each row against one PlainSdk and compares the complete log and the complete outcome. When
// a default changes its wording, its callback or its return value, the matching row has to change
// with it; a new default needs a new row, since nothing here finds missing ones.
TEST(BaseSdkDefaults, EveryDefaultLogsAndAnswersNotSupported) {
  SdkTestWorld s;
  // The expected lines appear only in debug mode. With it off the SDK log is silent, as the test
  // without callbacks shows.
  KestroSdk::LOG_MODE = true;
  // Called for its effect alone, as the result is not used. Anything it logs is gone before the
  // first comparison, because the loop clears the log ahead of each row.
  KestroSdk::Instance();
  // Read from the platform instead of written as a constant, because it is the expected answer of
  // GetSDKUserID, GetSdkUID, GetDeviceUniqueID and the GAID of GetDeviceInfo, and also appears in
  // their log lines.
  const std::string id = engine::Platform::DeviceUniqueId();
  // Fixes the size that the GetMiniGameScreenSize row expects, "(1280, 720)", in both its log line
  // and its answer.
  engine::Platform::SetScreenSize(1280, 720);

  // Some rows leave out arguments on purpose to pin the default values: ShowInters() must log the
  // scene "unknown", DotEvent("lvl", "state") an empty value and Level_0, and the game club button
  // the image images/game_club_btn.png. Enum results are recorded as numbers while the log shows
  // names, so GetChannelName gives "-1" beside "Unknown" and GetDeviceType gives "2" beside
  // "Android". Renumbering those enums therefore breaks rows even if the names stay the same.
  // Where a row passes nullptr for success, only the failure side is observed.
  const std::vector<Row> rows = {
      // start-up and login
      {"LoginGoogle", [](BaseSdk& b, Outcome& o) { b.LoginGoogle([&](std::string, std::string) { o.Add("success"); }, o.Cb("fail")); },
       {"[BaseSdk] LoginGoogle 空实现！"}, ""},
      {"Login", [](BaseSdk& b, Outcome& o) { b.Login(o.Cb("success"), o.Cb("fail")); }, {"[BaseSdk] Login 空实现！"}, ""},
      // advertising
      {"ShowVideo", [](BaseSdk& b, Outcome& o) { b.ShowVideo("lvl", o.Cb("success"), o.Cb("fail")); },
       {"[BaseSdk] ShowVideo 空实现！sceneName：lvl 触发失败回调"}, "fail"},
      {"HasVideo", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasVideo())); }, {"[BaseSdk] HasVideo 默认返回:false"}, "false"},
      {"IsClickTriggerVideo", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsClickTriggerVideo())); },
       {"[BaseSdk] IsClickTriggerVideo 默认返回:false"}, "false"},
      {"HasInters", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasInters())); }, {"[BaseSdk] HasInters 默认返回:false"}, "false"},
      {"ShowInters()", [](BaseSdk& b, Outcome&) { b.ShowInters(); },
       {"[BaseSdk] ShowInters  空实现！ sceneName：unknown", "[BaseSdk] ShowInters  触发onclose"}, ""},
      {"ShowInters", [](BaseSdk& b, Outcome& o) { b.ShowInters("menu", o.Cb("onClose")); },
       {"[BaseSdk] ShowInters  空实现！ sceneName：menu", "[BaseSdk] ShowInters  触发onclose"}, "onClose"},
      {"ShowInterstitial", [](BaseSdk& b, Outcome& o) { b.ShowInterstitial("s", o.Cb("onShow"), o.Cb("onClose")); },
       {"[BaseSdk] ShowInterstitial 空实现！sceneName：s", "[BaseSdk] ShowInterstitial  onShow",
        "[BaseSdk] ShowInterstitial  onClose"},
       "onShow onClose"},
      {"ShowBanner", [](BaseSdk& b, Outcome&) { b.ShowBanner(BannerType::Top); }, {"[BaseSdk] ShowBanner  空实现！ bannerType：Top"}, ""},
      {"HideBanner", [](BaseSdk& b, Outcome&) { b.HideBanner(); }, {"[BaseSdk] HideBanner  空实现！"}, ""},
      {"HasBigNative", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasBigNative())); }, {"[BaseSdk] HasBigNative  默认返回:false"}, "false"},
      {"HideBigNative", [](BaseSdk& b, Outcome&) { b.HideBigNative(); }, {"[BaseSdk] HideBigNative  空实现！"}, ""},
      {"ShowBigNative", [](BaseSdk& b, Outcome&) { b.ShowBigNative("x"); }, {"[BaseSdk] ShowBigNative  空实现！scene:x "}, ""},
      {"HasNative", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasNative())); }, {"[BaseSdk] HasNative  默认返回:false"}, "false"},
      {"ShowNativeAd", [](BaseSdk& b, Outcome&) { b.ShowNativeAd("n"); }, {"[BaseSdk] showNative 空实现！ scene：n"}, ""},
      {"HideNative", [](BaseSdk& b, Outcome&) { b.HideNative(); }, {"[BaseSdk] HideNative 空实现！"}, ""},
      {"ShowFloatIconAd", [](BaseSdk& b, Outcome&) { b.ShowFloatIconAd(0.5f, 120.0f); },
       {"[BaseSdk] ShowFloatIconAd  空实现！posX:0.5 posY:120"}, ""},
      {"HideFloatIcon", [](BaseSdk& b, Outcome&) { b.HideFloatIcon(); }, {"[BaseSdk] HideFloatIcon  空实现！"}, ""},
      {"ShowCustomAd", [](BaseSdk& b, Outcome&) { b.ShowCustomAd(3, 1.25f, -2.0f); },
       {"[BaseSdk] ShowCustomAd  空实现！ type:3 x:1.25 y:-2"}, ""},
      {"HideCustomAd", [](BaseSdk& b, Outcome&) { b.HideCustomAd(3); }, {"[BaseSdk] HideCustomAd  空实现！ type:3 "}, ""},
      {"ShowCustomAdPos", [](BaseSdk& b, Outcome&) { b.ShowCustomAdPos("7", 0.5f, 1.0f, 10.0f, 20.0f); },
       {"[BaseSdk] ShowCustomAdPos  空实现！ sceneId:7 pivot：0.5 pivotY:1 x:10 y:20"}, ""},
      {"HideCustomAdPos", [](BaseSdk& b, Outcome&) { b.HideCustomAdPos("7"); }, {"[BaseSdk] HideCustomAdPos  空实现！ sceneId:7"}, ""},
      {"GetTemplateAdFlag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetTemplateAdFlag())); },
       {"[BaseSdk] GetTemplateAdFlag  不支持！返回false"}, "false"},
      {"ShowTemplateAd", [](BaseSdk& b, Outcome&) { b.ShowTemplateAd("t"); }, {"[BaseSdk] ShowTemplateAd  空实现！ scene:t"}, ""},
      {"HideTemplateAd", [](BaseSdk& b, Outcome&) { b.HideTemplateAd(); }, {"[BaseSdk] HideTemplateAd  空实现！"}, ""},
      {"GetNativeIconFlag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetNativeIconFlag())); },
       {"[BaseSdk] GetNativeIconFlag 默认返回false"}, "false"},
      {"ShowNativeIcon", [](BaseSdk& b, Outcome&) { b.ShowNativeIcon("i", 1.0f, 2.5f); },
       {"[BaseSdk] ShowNativeIcon 空实现！scene:i spx:1  spy:2.5"}, ""},
      {"HideNativeIcon", [](BaseSdk& b, Outcome&) { b.HideNativeIcon(); }, {"[BaseSdk] HideNativeIcon 空实现！"}, ""},
      {"GetNativeIcon2Flag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetNativeIcon2Flag())); },
       {"[BaseSdk] GetNativeIcon2Flag 默认返回false"}, "false"},
      {"ShowNativeIcon2", [](BaseSdk& b, Outcome&) { b.ShowNativeIcon2("i", 1.0f, 2.5f); },
       {"[BaseSdk] ShowNativeIcon2 空实现！scene:i spx:1  spy:2.5"}, ""},
      {"HideNativeIcon2", [](BaseSdk& b, Outcome&) { b.HideNativeIcon2(); }, {"[BaseSdk] HideNativeIcon2 空实现！"}, ""},
      {"GetBlockFlag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetBlockFlag())); }, {"[BaseSdk] GetBlockFlag 默认返回:false"}, "false"},
      {"ShowBlock", [](BaseSdk& b, Outcome&) { b.ShowBlock("k"); }, {"[BaseSdk] ShowBlock 空实现！ scene：k"}, ""},
      {"HideBlock", [](BaseSdk& b, Outcome&) { b.HideBlock(); }, {"[BaseSdk] HideBlock 空实现！"}, ""},
      {"GetNavigateBoxBannerFlag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetNavigateBoxBannerFlag())); },
       {"[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"}, "false"},
      {"ShowNavigateBoxBanner", [](BaseSdk& b, Outcome&) { b.ShowNavigateBoxBanner("v"); },
       {"[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:v"}, ""},
      {"HideNavigateBoxBanner", [](BaseSdk& b, Outcome&) { b.HideNavigateBoxBanner(); }, {"[BaseSdk] HideNavigateBoxBanner 空实现！"}, ""},
      {"GetPatchAdFlag", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetPatchAdFlag())); },
       {"[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"}, "false"},
      {"ShowPatchAd", [](BaseSdk& b, Outcome&) { b.ShowPatchAd("p", PatchAdType::Custom, 0.1f, 0.2f, 0.5f, 0.25f); },
       {"[BaseSdk] ShowPatchAd 空实现！ scene：p type：Custom xNormalize：0.1 yNormalize：0.2 widthNormalize：0.5 "
        "heightNormalize：0.25"},
       ""},
      {"HidePatchAd", [](BaseSdk& b, Outcome&) { b.HidePatchAd(); }, {"[BaseSdk] HidePatchAd 空实现！"}, ""},
      {"SetADLoadingState", [](BaseSdk& b, Outcome&) { b.SetADLoadingState(true); }, {"[BaseSdk] SetADLoadingState 不支持！ isOn:True"}, ""},
      {"ShowRewardInters", [](BaseSdk& b, Outcome& o) { b.ShowRewardInters("r", o.Cb("success"), o.Cb("fail")); },
       {"[BaseSdk] ShowRewardInters 空实现！sceneName：r 触发失败回调"}, "fail"},
      {"HasRewardInters", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasRewardInters())); }, {"[BaseSdk] HasRewardInters 默认返回:false"}, "false"},
      // exit, store, app pages
      {"IsSupportExitRetention", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsSupportExitRetention())); },
       {"[BaseSdk] IsSupportExitRetention 不支持！ 返回false"}, "false"},
      {"PopUpExitRetention", [](BaseSdk& b, Outcome&) { b.PopUpExitRetention(); }, {"[BaseSdk] PopUpExitRetention 不支持，空实现！"}, ""},
      {"HasExit", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasExit())); }, {"[BaseSdk] HasExit 默认返回：false"}, "false"},
      {"GetChannelName", [](BaseSdk& b, Outcome& o) { o.Add(std::to_string(int(b.GetChannelName()))); },
       {"[BaseSdk] GetChannelName 未实现！  默认返回:Unknown"}, "-1"},
      {"HasGameCounsel", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasGameCounsel())); }, {"[BaseSdk] HasGameCounsel  默认返回 false"}, "false"},
      {"OpenReview", [](BaseSdk& b, Outcome&) { b.OpenReview(); }, {"[BaseSdk] OpenReview 不支持！空实现"}, ""},
      {"OpenNativeReview", [](BaseSdk& b, Outcome&) { b.OpenNativeReview(); }, {"[BaseSdk] OpenNativeReview 不支持！空实现"}, ""},
      {"OpenStore", [](BaseSdk& b, Outcome&) { b.OpenStore("pkg"); }, {"[BaseSdk] OpenStore 不支持！空实现"}, ""},
      {"HasMoreGame", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasMoreGame())); }, {"[BaseSdk] HasMoreGame 不支持，返回false"}, "false"},
      {"OpenMoreGame", [](BaseSdk& b, Outcome&) { b.OpenMoreGame(); }, {"[BaseSdk] OpenMoreGame 默认不实现"}, ""},
      {"GetSpecialGameSwitch", [](BaseSdk& b, Outcome& o) { o.Add(B(b.GetSpecialGameSwitch())); },
       {"[BaseSdk] GetSpecialGameSwitch 不支持,返回false"}, "false"},
      {"SkipSubscribePage", [](BaseSdk& b, Outcome&) { b.SkipSubscribePage(); }, {"[BaseSdk] SkipSubscribePage 空实现"}, ""},
      {"ShowPrivacy", [](BaseSdk& b, Outcome&) { b.ShowPrivacy(); }, {"[BaseSdk] ShowPrivacy 空实现!"}, ""},
      {"IsEURegion", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsEURegion())); }, {"[BaseSdk] IsEURegion 不支持! 默认返回false"}, "false"},
      {"GetGameJson", [](BaseSdk& b, Outcome& o) { b.GetGameJson("1", [&](std::string) { o.Add("data"); }); },
       {"[BaseSdk] GetGameJson 空实现!"}, ""},
      {"IsSupportPrivacyBtn", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsSupportPrivacyBtn())); },
       {"[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false"}, "false"},
      {"OpenWifiSettings", [](BaseSdk& b, Outcome&) { b.OpenWifiSettings(); }, {"[BaseSdk] OpenWifiSettings 空实现!"}, ""},
      {"OpenPhoneSettings", [](BaseSdk& b, Outcome&) { b.OpenPhoneSettings(); }, {"[BaseSdk] OpenPhoneSettings 空实现!"}, ""},
      {"PhoneVibrate", [](BaseSdk& b, Outcome&) { b.PhoneVibrate("light"); }, {"[BaseSdk] Vibrate 空实现!"}, ""},
      {"GetFeatureWhitelist", [](BaseSdk& b, Outcome& o) { b.GetFeatureWhitelist([&](std::vector<std::string>) { o.Add("success"); }, o.Cb("fail")); },
       {"[BaseSdk] GetFeatureWhitelist 空实现!"}, "fail"},
      {"IsAvailableNewVersion", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsAvailableNewVersion())); },
       {"[BaseSdk] IsAvailableNewVersion 空实现"}, "false"},
      {"StartUpdateNewVersion", [](BaseSdk& b, Outcome&) { b.StartUpdateNewVersion(); }, {"[BaseSdk] StartUpdateNewVersion 空实现"}, ""},
      // device and screen
      {"GetNetWorkCountryIso", [](BaseSdk& b, Outcome& o) { o.Add(b.GetNetWorkCountryIso()); },
       {"[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown"}, "unknown"},
      {"GetDeviceType", [](BaseSdk& b, Outcome& o) { o.Add(std::to_string(int(b.GetDeviceType()))); },
       {"[BaseSdk] GetDeviceType result：Android"}, "2"},
      {"GetNetworkType", [](BaseSdk& b, Outcome& o) { o.Add(std::to_string(int(b.GetNetworkType()))); },
       {"[BaseSdk] GetNetworkType result：UnKnown"}, "6"},
      {"GetSDKUserID", [](BaseSdk& b, Outcome& o) { o.Add(b.GetSDKUserID()); }, {"[BaseSdk] GetSDKUserID result：" + id}, id},
      {"GetSdkUID", [](BaseSdk& b, Outcome& o) { o.Add(b.GetSdkUID()); }, {"[BaseSdk] GetSdkUID result：" + id}, id},
      {"GetDeviceUniqueID", [](BaseSdk& b, Outcome& o) { o.Add(b.GetDeviceUniqueID()); }, {"[BaseSdk] GetDeviceUniqueID result：" + id}, id},
      {"GetMiniGameScreenSize", [](BaseSdk& b, Outcome& o) { auto p = b.GetMiniGameScreenSize(); o.Add(ToText(p)); },
       {"[BaseSdk] GetMiniGameScreenSize result:(1280, 720)"}, "(1280, 720)"},
      {"GetDeviceInfo", [](BaseSdk& b, Outcome& o) { o.Add(b.GetDeviceInfo().GAID); },
       {"[BaseSdk] GetDeviceInfo GAID默认取Platform.DeviceUniqueId:" + id}, id},
      // recording and video ranking
      {"CanRecord", [](BaseSdk& b, Outcome& o) { o.Add(B(b.CanRecord())); }, {"[BaseSdk] CanRecord 不支持！返回false"}, "false"},
      {"StartRecord", [](BaseSdk& b, Outcome& o) { o.Add(B(b.StartRecord())); }, {"[BaseSdk] StartRecord 不支持！返回false"}, "false"},
      {"StopRecord", [](BaseSdk& b, Outcome& o) { o.Add(B(b.StopRecord())); }, {"[BaseSdk] StopRecord 不支持！返回false"}, "false"},
      {"GetRecordDuration", [](BaseSdk& b, Outcome& o) { o.Add(engine::ToText(b.GetRecordDuration())); },
       {"[BaseSdk] GetRecordDuration 不支持！返回0"}, "0"},
      {"CanShareRecord", [](BaseSdk& b, Outcome& o) { o.Add(B(b.CanShareRecord())); }, {"[BaseSdk] CanShareRecord 不支持！返回false"}, "false"},
      {"ShareRecord", [](BaseSdk& b, Outcome& o) { b.ShareRecord(o.Cb("success"), o.Fail(), o.Cb("cancel"), "T", {"a", "b"}); },
       {"[BaseSdk] ShareRecord 不支持！触发失败回调，title：T  topics：[\"a\",\"b\"]"}, "fail(no support)"},
      {"ClearRecord", [](BaseSdk& b, Outcome&) { b.ClearRecord(); }, {"[BaseSdk] ClearRecord 不支持！模拟空实现"}, ""},
      {"CanShareVideoToRank", [](BaseSdk& b, Outcome& o) { o.Add(B(b.CanShareVideoToRank())); },
       {"[BaseSdk] CanShareVideoToRank return false"}, "false"},
      {"ShareVideoToRank", [](BaseSdk& b, Outcome& o) { b.ShareVideoToRank("t", "d", "g", {}, nullptr, o.Fail(), o.Cb("cancel")); },
       {"[BaseSdk] ShareVideoToRank 不支持，返回失败"}, "fail(not support)"},
      {"RequestVideoLikeRank", [](BaseSdk& b, Outcome& o) { b.RequestVideoLikeRank("g", nullptr, o.Fail()); },
       {"[BaseSdk] RequestVideoLikeRank 不支持，返回失败"}, "fail(not support)"},
      {"RequestVideoTimeRank", [](BaseSdk& b, Outcome& o) { b.RequestVideoTimeRank("g", nullptr, o.Fail()); },
       {"[BaseSdk] RequestVideoTimeRank 不支持，返回失败"}, "fail(not support)"},
      {"NavigateToVideoView", [](BaseSdk& b, Outcome& o) { b.NavigateToVideoView("v", o.Cb("success"), o.Cb("fail"), o.Cb("complete")); },
       {"[BaseSdk] NavigateToVideoView 不支持，返回失败"}, "fail complete"},
      // customer service, shortcuts, sidebar
      {"OpenCustomerServiceConversation", [](BaseSdk& b, Outcome& o) { b.OpenCustomerServiceConversation(o.Cb("success"), o.Cb("fail")); },
       {"[BaseSdk] OpenCustomerServiceConversation 不支持！触发失败回调"}, "fail"},
      {"HasCustomerServiceConversation", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasCustomerServiceConversation())); },
       {"[BaseSdk] HasCustomerServiceConversation 不支持！返回false"}, "false"},
      {"OpenCustomerService", [](BaseSdk& b, Outcome& o) { b.OpenCustomerService(o.Cb("success"), o.Cb("fail")); },
       {"[BaseSdk] OpenCustomerService 不支持！触发失败回调"}, "fail"},
      {"HasCustomerService", [](BaseSdk& b, Outcome& o) { o.Add(B(b.HasCustomerService())); },
       {"[BaseSdk] HasCustomerService 不支持！返回false"}, "false"},
      {"IsSupportShortcut", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsSupportShortcut())); }, {"[BaseSdk] IsSupportShortcut 不支持！返回false"}, "false"},
      {"CreateShortcut", [](BaseSdk& b, Outcome& o) { b.CreateShortcut(o.Cb("success"), o.Cb("fail")); },
       {"[BaseSdk] CreateShortcut 不支持！ 触发失败回调"}, "fail"},
      {"IsSupportCommonUse", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsSupportCommonUse())); }, {"[BaseSdk] IsSupportCommonUse 不支持！返回false"}, "false"},
      {"AddCommonUse", [](BaseSdk& b, Outcome& o) { b.AddCommonUse(o.Cb("success")); }, {"[BaseSdk] AddCommonUse 不支持！ 触发失败回调"}, ""},
      {"IsEnterFromSidebar", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsEnterFromSidebar())); }, {"[BaseSdk] IsEnterFromSidebar 不支持,返回false"}, "false"},
      {"IsSupportSidebar", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsSupportSidebar())); }, {"[BaseSdk] IsSupportSidebar 不支持,返回false"}, "false"},
      {"NavigateToSidebar", [](BaseSdk& b, Outcome& o) { b.NavigateToSidebar(o.Cb("success"), o.Fail()); },
       {"[BaseSdk] NavigateToSidebar 不支持，触发失败回调"}, "fail(not support)"},
      // payments and gifts
      {"Pay", [](BaseSdk& b, Outcome&) { b.Pay(600, "p1", "Coins", "A pile of coins"); },
       {"[BaseSdk] Pay 未实现！ 模拟购买失败 productId：p1 productName：Coins productDesc：A pile of coins"}, ""},
      {"RestoreCompletedPayInfo", [](BaseSdk& b, Outcome& o) { b.RestoreCompletedPayInfo(o.Cb("success"), o.Fail()); },
       {"[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调"}, "fail(no support in  current app channel)"},
      {"RequestProductInfo", [](BaseSdk& b, Outcome& o) { b.RequestProductInfo([&](bool ok, std::vector<ProductInfo> l) { o.Add(B(ok) + "/" + std::to_string(l.size())); }); },
       {"[BaseSdk] RequestProductInfo 不支持！触发失败回调"}, "false/0"},
      {"RequestSubscribeStates", [](BaseSdk& b, Outcome& o) { b.RequestSubscribeStates([&](bool ok, std::vector<SubscribeState> l) { o.Add(B(ok) + "/" + std::to_string(l.size())); }); },
       {"[BaseSdk] RequestSubscribeStates 不支持！触发失败回调 requestNew：True"}, "false/0"},
      {"Gift", [](BaseSdk& b, Outcome&) { b.Gift("CODE"); }, {"[BaseSdk] Gift 不支持！ giftCode:CODE"}, ""},
      {"CanGift", [](BaseSdk& b, Outcome& o) { o.Add(B(b.CanGift())); }, {"[BaseSdk] CanGift 不支持！ 返回false"}, "false"},
      {"GetSubsidyInfo", [](BaseSdk& b, Outcome& o) { b.GetSubsidyInfo(nullptr, o.Fail()); }, {"[BaseSdk] GetSubsidyInfo 空实现!"}, "fail(not support)"},
      // analytics
      {"DotEvent(text)", [](BaseSdk& b, Outcome&) { b.DotEvent("lvl", "state"); },
       {"[BaseSdk] DotEvent  未实现！  eventName：lvl  field:state value: level:Level_0"}, ""},
      {"DotEvent(int)", [](BaseSdk& b, Outcome&) { b.DotEvent("lvl", "n", 3, EventLevel::Level_2); },
       {"[BaseSdk] DotEvent  未实现！  eventName：lvl  field:n value:3 level:Level_2"}, ""},
      {"DotEvent(float)", [](BaseSdk& b, Outcome&) { b.DotEvent("lvl", "t", 1.5f); },
       {"[BaseSdk] DotEvent  未实现！  eventName：lvl  field:t value:1.5 level:Level_0"}, ""},
      {"DoEventMultipleWithLevel", [](BaseSdk& b, Outcome&) { b.DoEventMultipleWithLevel("e", EventLevel::Level_10, {"k", int32_t{1}}); },
       {"[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：e  level:Level_10 keyValues:[\"k\",1]"}, ""},
      {"DoEventMultiple(list)", [](BaseSdk& b, Outcome&) { b.DoEventMultiple("e", ObjectList{"k", true}); },
       {"[BaseSdk] DoEventMultiple  未实现！  eventName：e keyValues:[\"k\",true]"}, ""},
      {"DoEventMultiple(items)", [](BaseSdk& b, Outcome&) { b.DoEventMultiple("e", KVItems{{"k", ZAny("v")}}); },
       {"[BaseSdk] DoEventMultiple  未实现！  eventName：e items:{\"k\":\"v\"} level:Level_0"}, ""},
      {"SetUserProperty(list)", [](BaseSdk& b, Outcome&) { b.SetUserProperty(ObjectList{"age", int32_t{3}}); },
       {"[BaseSdk] SetUserProperty  未实现！  data：[\"age\",3] "}, ""},
      {"SetUserProperty(items)", [](BaseSdk& b, Outcome&) { b.SetUserProperty(KVItems{{"age", ZAny(int32_t{3})}}); },
       {"[BaseSdk] SetUserProperty  未实现！  items：{\"age\":3} "}, ""},
      {"TrackUserProperty", [](BaseSdk& b, Outcome&) { b.TrackUserProperty(KVItems{{"vip", ZAny(false)}}); },
       {"[BaseSdk] TrackUserProperty  未实现！  items：{\"vip\":false}"}, ""},
      {"Track", [](BaseSdk& b, Outcome&) { b.Track("start", KVItems{{"lvl", ZAny(int32_t{2})}}, EventLevel::Level_1); },
       {"[BaseSdk] Track  未实现！ eventName：start items：{\"lvl\":2} level：Level_1"}, ""},
      {"TrackSpecial", [](BaseSdk& b, Outcome&) { b.TrackSpecial(SpecialEventName::GameReady); },
       {"[BaseSdk] TrackSpecial  未实现！ eventName：GameReady items： level：Level_0"}, ""},
      {"UmaTrackEvent", [](BaseSdk& b, Outcome&) { b.UmaTrackEvent("u1"); }, {"[BaseSdk] UmaTrackEvent 未实现！ eventId:u1"}, ""},
      {"UmaTrackEvent(kv)", [](BaseSdk& b, Outcome&) { b.UmaTrackEvent("u1", ObjectList{"a", int32_t{1}}); },
       {"[BaseSdk] UmaTrackEvent 未实现！ eventId:u1 keyValues:[\"a\",1]  "}, ""},
      // sharing and social
      {"Share", [](BaseSdk& b, Outcome& o) { b.Share(KVItems{{"t", ZAny("x")}}, o.Cb("success"), [&](int32_t c, std::string e) { o.Add("fail(" + std::to_string(c) + "," + e + ")"); }); },
       {"[BaseSdk] Share  不支持！ dictionary：{\"t\":\"x\"}"}, "fail(-1,不支持分享)"},
      {"ShareApp", [](BaseSdk& b, Outcome& o) { b.ShareApp("T", "u", "", o.Cb("result")); },
       {"[BaseSdk] ShareApp  不支持！ title：T imageUrl：u imageUrlId:"}, ""},
      {"SetShareStyle", [](BaseSdk& b, Outcome&) { b.SetShareStyle("T", "u", "9"); },
       {"[BaseSdk] SetShareStyle  不支持！ title：T imageUrl：u imageUrlId:9"}, ""},
      {"ShareAppWithQuery", [](BaseSdk& b, Outcome& o) { b.ShareAppWithQuery("T", "u", "9", "q=1", o.Cb("success")); },
       {"[BaseSdk] ShareAppWithQuery  不支持！ title：T imageUrl：u imageUrlId:9 query:q=1"}, ""},
      {"ShareAppWithTask", [](BaseSdk& b, Outcome& o) { b.ShareAppWithTask("T", "u", "9", "k", "e", o.Cb("success")); },
       {"[BaseSdk] ShareAppWithTask  不支持！"}, ""},
      {"CreateWXGameClubButton", [](BaseSdk& b, Outcome& o) { o.Add(b.CreateWXGameClubButton(1, 2, 3, 4) ? "button" : "none"); },
       {"[BaseSdk] CreateWXGameClubButton  不支持！返回模拟按钮 left：1 top：2 width:3 height：4 imageUrl：images/game_club_btn.png"}, "button"},
      {"GetWxGameClubData", [](BaseSdk& b, Outcome& o) { b.GetWxGameClubData({{1, "a"}}, nullptr, o.Fail()); },
       {"[BaseSdk] GetWxGameClubData  不支持！默认触发失败回调"}, "fail(no support)"},
      {"UploadShareTask", [](BaseSdk& b, Outcome& o) { b.UploadShareTask("t1", "u2", "", o.Cb("success"), o.Fail()); },
       {"[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:t1 fromUid:u2,ext: "}, "fail(not support)"},
      {"GetShareTaskDetail", [](BaseSdk& b, Outcome& o) { b.GetShareTaskDetail("t1", nullptr, o.Fail()); },
       {"[BaseSdk] GetShareTaskDetail,taskId:t1  不支持！ 默认触发失败回调"}, "fail(not support)"},
      {"GetRankData", [](BaseSdk& b, Outcome& o) { b.GetRankData({}, nullptr, o.Fail()); },
       {"[BaseSdk] GetRankData 不支持！ 默认触发失败回调"}, "fail(no support)"},
      {"UploadUserRankData", [](BaseSdk& b, Outcome& o) { b.UploadUserRankData({}, o.Cb("success"), o.Fail()); },
       {"[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调"}, "fail(no support)"},
      {"SetImRankData", [](BaseSdk& b, Outcome& o) { b.SetImRankData({}, [&](bool ok, std::string t) { o.Add(B(ok) + "," + t); }); },
       {"[BaseSdk] SetImRankData 空实现!"}, "false,SetImRankData 空实现!"},
      {"ShowImRankList", [](BaseSdk& b, Outcome& o) { b.ShowImRankList({}, [&](bool ok, std::string t) { o.Add(B(ok) + "," + t); }); },
       {"[BaseSdk] ShowImRankList 空实现!"}, "false,ShowImRankList 空实现!"},
      // remote configuration, mini-game services, push, cross promotion
      {"RequestRemoteConfig", [](BaseSdk& b, Outcome& o) { b.RequestRemoteConfig([&](std::string t) { o.Add("complete(" + t + ")"); }); },
       {"[BaseSdk] RequestRemoteConfig  不支持！ 返回空"}, "complete()"},
      {"PlayMiniGameBgm", [](BaseSdk& b, Outcome&) { b.PlayMiniGameBgm("bgm.mp3"); }, {"[BaseSdk] PlayMiniGameBgm  不支持！ url：bgm.mp3"}, ""},
      {"StopMiniGameBgm", [](BaseSdk& b, Outcome&) { b.StopMiniGameBgm(); }, {"[BaseSdk] StopMiniGameBgm  不支持！"}, ""},
      {"MPush_ReqItems", [](BaseSdk& b, Outcome& o) { b.MPush_ReqItems("p", 2, nullptr, o.Fail()); },
       {"[BaseSdk] MPush_ReqItems 不支持,触发失败回调"}, "fail(no support)"},
      {"MPush_ClickItem", [](BaseSdk& b, Outcome& o) { b.MPush_ClickItem({}, o.Cb("success"), o.Fail()); },
       {"[BaseSdk] MPush_ClickItem 不支持,触发失败回调"}, "fail(no support)"},
      {"KTRApi_User", [](BaseSdk& b, Outcome& o) { b.KTRApi_User("/login", ZAny(), nullptr, o.Fail()); },
       {"[BaseSdk] KTRApi_User 不支持,触发失败回调"}, "fail(no support)"},
      {"StartSnapshot", [](BaseSdk& b, Outcome& o) { b.StartSnapshot(nullptr, o.Fail()); }, {"[BaseSdk] StartSnapshot 空实现 触发失败回调"}, "fail()"},
      {"LoadSnapshot", [](BaseSdk& b, Outcome& o) { b.LoadSnapshot(nullptr, o.Fail()); }, {"[BaseSdk] LoadSnapshot 空实现 触发失败回调"}, "fail()"},
      {"SaveSnapshot", [](BaseSdk& b, Outcome& o) { b.SaveSnapshot("d", o.Cb("success"), o.Fail()); }, {"[BaseSdk] SaveSnapshot 空实现 触发失败回调"}, "fail()"},
      {"IsRequirePushPermission", [](BaseSdk& b, Outcome& o) { o.Add(B(b.IsRequirePushPermission())); }, {"[BaseSdk] IsRequirePushPermission 空实现"}, "false"},
      {"OpenPush", [](BaseSdk& b, Outcome&) { b.OpenPush(); }, {"[BaseSdk] OpenPush 空实现"}, ""},
      {"GetPushRewardMessage", [](BaseSdk& b, Outcome& o) { o.Add("[" + b.GetPushRewardMessage() + "]"); }, {"[BaseSdk] GetPushRewardMessage 空实现"}, "[]"},
      {"GetCrossList", [](BaseSdk& b, Outcome& o) { o.Add(std::to_string(b.GetCrossList("t", 3).size())); }, {"[BaseSdk] GetCrossList 空实现"}, "0"},
      {"CrossAction", [](BaseSdk& b, Outcome&) { b.CrossAction(CrossActionType::Click, {}, "s"); }, {"[BaseSdk] CrossAction 空实现"}, ""},
      {"GetCrossRewardMessage", [](BaseSdk& b, Outcome& o) { o.Add("[" + b.GetCrossRewardMessage() + "]"); }, {"[BaseSdk] GetCrossRewardMessage 空实现"}, "[]"},
      // asset delivery
      {"RequestAssetDelivery", [](BaseSdk& b, Outcome& o) { b.RequestAssetDelivery("pack", [&](std::string a, std::string c) { o.Add("(" + a + "," + c + ")"); }); },
       {"[BaseSdk] RequestAssetDelivery 空实现!"}, "(,)"},
      {"GetAssetPath", [](BaseSdk& b, Outcome& o) { o.Add("[" + b.GetAssetPath("pack") + "]"); }, {"[BaseSdk] GetAssetPath 空实现!"}, "[]"},
      {"RemovePack", [](BaseSdk& b, Outcome&) { b.RemovePack("pack"); }, {"[BaseSdk] RemovePack 空实现!"}, ""},
      {"CancelPack", [](BaseSdk& b, Outcome&) { b.CancelPack("pack"); }, {"[BaseSdk] CancelPack 空实现!"}, ""},
  };

  // One object serves all rows, so a default that kept state could influence the rows after it. It
  // is created before the loop, which keeps any line from its construction out of the comparisons.
  PlainSdk sdk;
  for (const Row& row : rows) {
    // Adds the operation's name to any failure below. Without it a mismatch would point at the
    // same two lines for the whole table.
    SCOPED_TRACE(row.op);
    // Each row must see only its own lines, so the log is emptied right before the call.
    s.w.log.Clear();
    // A fresh recorder for each row, declared in the loop body so that it outlives the call that
    // uses its callbacks. The comparison follows at once, so a default that answered later would
    // be seen as not answering.
    Outcome o;
    row.call(sdk, o);
    std::vector<std::string> expected;
    // Adds the prefix that the SDK log puts before each line, so that the table can leave it out.
    // "[BaseSdk] HideBanner  空实现！" is looked for as "[KESTRO_CORE] [BaseSdk] HideBanner  空实现！".
    for (const std::string& l : row.lines) expected.push_back("[KESTRO_CORE] " + l);
    // Both checks are EXPECT and not ASSERT, so a failing row does not stop the others and one run
    // shows all the mismatches.
    EXPECT_EQ(s.w.log.Lines(), expected);
    EXPECT_EQ(o.text, row.outcome);
  }
}

// Covers one method for each of several callback shapes: plain actions, a show and close pair, a
// flag with a list, three actions in a row, and a code with a message. A default that called its
// callback without checking it would fail here.
TEST(BaseSdkDefaults, DefaultsWithoutCallbacksStaySilent) {
  SdkTestWorld s;
  DemoSdk sdk;
  // A missing callback is skipped: nothing to call, nothing thrown.
  sdk.ShowVideo("s", nullptr, nullptr);
  // Two callbacks run one after the other in this default, so each needs its own check.
  sdk.ShowInterstitial("s", nullptr, nullptr);
  sdk.RequestProductInfo(nullptr);
  // The table shows that this default calls both fail and complete, so two separate checks are
  // exercised by one call.
  sdk.NavigateToVideoView("v", nullptr, nullptr, nullptr);
  // Also passes no dictionary, which takes the path where optional items are turned into empty
  // text.
  sdk.Share(std::nullopt, nullptr, nullptr);
  // This test does not set LOG_MODE, so it depends on the flag being off once the SdkTestWorld has
  // been set up.
  EXPECT_TRUE(s.w.log.Lines().empty());  // debug mode off: the SDK log is silent
}

// The one answer of GetNetworkType that is given without logging. The table covers the other side,
// where the result is UnKnown and a line is written.
TEST(BaseSdkDefaults, OfflineNetworkTypeWritesNoLine) {
  SdkTestWorld s;
  // Logging has to be on here; otherwise the missing line would prove nothing.
  KestroSdk::LOG_MODE = true;
  // Must come before the query, because the reachability set here is what turns the answer into
  // NO.
  engine::Http::SetNetworkReachable(false);
  DemoSdk sdk;
  EXPECT_EQ(sdk.GetNetworkType(), NetworkType::NO);
  // Searches for the bare method name, so a line with any result text would be caught.
  EXPECT_FALSE(s.w.log.Contains("GetNetworkType"));
}

// Asks the same object three times while the platform changes, which shows that the type is worked
// out on each call and not remembered from the first.
TEST(BaseSdkDefaults, DeviceTypeFollowsTheRuntimePlatform) {
  SdkTestWorld s;
  DemoSdk sdk;
  // No platform has been set at this point, so the test relies on SdkTestWorld starting out as
  // Android, as do the GetDeviceType row and the first half of the bundle listing test.
  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::Android);
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::Ios);
  // Stands for a platform that is neither Android nor iOS, which must give UnKnown and not fall
  // back to one of the two.
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::UnKnown);
}

// Kept out of the table because Exit changes platform state as well as logging, and that state has
// to be checked and then undone.
TEST(BaseSdkDefaults, ExitQuitsTheApplication) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  DemoSdk sdk;
  // HasExit is false even though Exit does something: the default has no exit dialog to offer but
  // still asks the application to quit.
  EXPECT_FALSE(sdk.HasExit());
  sdk.Exit();
  // Only the request is visible in a test: the process goes on running and the platform remembers
  // that a quit was asked for.
  EXPECT_TRUE(engine::Platform::QuitRequested());
  EXPECT_TRUE(s.w.log.Contains("[BaseSdk] Exit 默认调用:Platform.Quit"));
  // The request is kept by the platform and not by the SDK object, so it is cleared here to keep
  // it from reaching later tests in the same process.
  engine::Platform::ClearQuit();
}

// Shows how DemoSdk differs from the base defaults: start-up and both logins answer with success,
// and they do so before the call returns.
TEST(BaseSdkDefaults, DemoSdkSucceedsAtOnce) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  DemoSdk sdk;
  // The three callbacks append to one string, so its final value proves which of them ran and also
  // in what order.
  std::string got;
  sdk.InitSdk([&] { got += "init "; }, [&] { got += "initFail "; });
  // Leaves out the failure callback, which the method allows through a default argument.
  sdk.Login([&] { got += "login "; });
  sdk.LoginGoogle([&](std::string a, std::string b) {
    // Records only the lengths of the two strings, so the test does not depend on their content.
    got += std::to_string(a.size()) + "/" + std::to_string(b.size());
  });
  // Built up as "init ", then "login ", then "10/8" for strings of 10 and 8 characters. "initFail
  // " would show up here if the failure callback had run.
  EXPECT_EQ(got, "init login 10/8");
  EXPECT_EQ(s.w.log.CountExact("[KESTRO_CORE] [DEMO_SDK] InitSdk 直接成功"), 1);
  // Login is called directly only once, so the same line must be written a second time by another
  // call in this test.
  EXPECT_EQ(s.w.log.CountExact("[KESTRO_CORE] [DEMO_SDK] Login 直接成功"), 2);
}

namespace {
// Answers the asset listing with a fixed list, as a device would.
class FixedAssets : public engine::HostBridge {
 public:
  // The reply to the "list" call. The test fills it before the SDK asks, and the order is kept as
  // given.
  std::vector<std::string> listed;
  // The folder named in the latest "list" call, kept so that the test can check which path the SDK
  // asked for. It stays empty if the SDK never gets that far.
  std::string askedDir;
  engine::HostValue CallStatic(const std::string&, const std::string&,
                               const std::vector<engine::HostValue>&) override {
    // No static call is part of the listing path, so each one gets an empty value.
    return {};
  }
  // First step of the chain the SDK follows to reach the assets: the current activity is object 1,
  // its application context object 2 and the asset manager object 3. The numbers are handles made
  // up for this fake and only have to agree with those in Call.
  engine::HostValue GetStaticField(const std::string& c, const std::string& f) override {
    return (c == kHostPlayerClass && f == "currentActivity")
               ? engine::HostValue(engine::HostObject{1})
               : engine::HostValue{};
  }
  engine::HostValue Call(engine::HostObject t, const std::string& m,
                         const std::vector<engine::HostValue>& a) override {
    // Each step checks the handle as well as the method name, so a call made on the wrong object
    // gets an empty value and the listing breaks off.
    if (t.id == 1 && m == "getApplicationContext") return engine::HostObject{2};
    if (t.id == 2 && m == "getAssets") return engine::HostObject{3};
    if (t.id == 3 && m == "list") {
      // Both accesses are checked: a call without arguments or with a first argument that is not a
      // string throws and fails the test, instead of passing unnoticed.
      askedDir = std::get<std::string>(a.at(0));
      return listed;
    }
    // Any other method or handle gets an empty value, the same answer as for an unknown static
    // field.
    return {};
  }
};
}  // namespace

// Checks the filter of GetAAAndroidBundleFiles against a listing chosen to hit each of its rules,
// then checks that both listing methods give nothing on another platform.
TEST(BaseSdkAssets, BundleListingKeepsBundlesOnceInFirstSeenOrder) {
  SdkTestWorld s;
  // The test keeps its own pointer to the host, because it reads askedDir after handing the host
  // over.
  auto host = std::make_shared<FixedAssets>();
  // In order: b.bundle is kept, catalog.json is dropped, sub/a.bundle loses its folder and is kept
  // as a.bundle, the second b.bundle is a duplicate, a.bundle now repeats the shortened name, and
  // c.bundle.txt is dropped because .bundle is not at its end.
  host->listed = {"b.bundle", "catalog.json", "sub/a.bundle",
                  "b.bundle", "a.bundle",     "c.bundle.txt"};
  engine::HostBridge::Install(host);
  DemoSdk sdk;
  // b comes before a, so the result follows the listing and is not sorted.
  EXPECT_EQ(sdk.GetAAAndroidBundleFiles(), (std::vector<std::string>{"b.bundle", "a.bundle"}));
  // The caller passes no folder, so this pins the path built into the method, written without a
  // slash at the end.
  EXPECT_EQ(host->askedDir, "aa/Android");

  // The fake host is still installed and would still answer, so the empty results below come from
  // the platform check and not from a missing host.
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_TRUE(sdk.GetAndroidAssetsFiles("aa/Android").empty());
  EXPECT_TRUE(sdk.GetAAAndroidBundleFiles().empty());
}

// Runs the same two methods against DesktopAssetHost, which answers from the embedded resources.
// The platform is left as it starts, since the listing methods return nothing on a Linux player.
TEST(BaseSdkAssets, DesktopHostListsTheEmbeddedResources) {
  SdkTestWorld s;
  // The path and the extension are given separately and joined in the listing: "aa/Android/levels"
  // with "bundle" is listed as levels.bundle.
  s.AddResource("aa/Android/levels", "bundle", "x");
  s.AddResource("aa/Android/ui", "bundle", "x");
  s.AddResource("aa/Android/catalog", "json", "{}");
  // Lies one folder deeper. It must appear in the listing only as the folder name "deep", and
  // more.bundle must not be reported as a bundle of the upper folder.
  s.AddResource("aa/Android/deep/more", "bundle", "x");
  engine::HostBridge::Install(std::make_shared<DesktopAssetHost>());
  DemoSdk sdk;
  // The names come back in alphabetical order, although levels and ui were added before catalog.
  EXPECT_EQ(sdk.GetAndroidAssetsFiles("aa/Android"),
            (std::vector<std::string>{"catalog.json", "deep", "levels.bundle", "ui.bundle"}));
  // The bundle filter removes catalog.json and also the folder entry, which has no .bundle ending.
  EXPECT_EQ(sdk.GetAAAndroidBundleFiles(),
            (std::vector<std::string>{"levels.bundle", "ui.bundle"}));
  // An unknown folder gives an empty list and not an error, so callers cannot tell it from a
  // folder without files.
  EXPECT_TRUE(sdk.GetAndroidAssetsFiles("nothing/here").empty());
}
