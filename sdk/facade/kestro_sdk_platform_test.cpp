// The facade's platform features: each operation reaches its same-named
// default, the facade's own answers when nothing is bound, the "no check"
// group, identity fallbacks, rewritten arguments and the game-club values.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/host_bridge.h"
#include "engine/platform/platform.h"
#include "sdk/default/desktop_asset_host.h"
#include "sdk/testing/sdk_test_fixture.h"
#include "sdk/core/sdk_text.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {

// Adds the facade straight to a new object instead of going through Instance(), so no channel is
// bound to it.
KestroSdk& UnboundFacade(SdkTestWorld& s) {
  return s.w.engine.CreateObject("Unbound").Add<KestroSdk>();
}

// What an operation answered: its result and the callbacks it called.
struct Heard {
  std::string text;
  // Keeps the order of the answers: a failure followed by a completion reads "fail complete".
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
  Action Cb(const std::string& name) {
    // The name is copied into the callback, but this is captured as a pointer, so the Heard has to
    // outlive it.
    return [this, name] { Add(name); };
  }
  Callback<std::string> Fail() {
    return [this](std::string e) { Add("fail(" + e + ")"); };
  }
  // For callbacks whose payload doesn't matter: it accepts the argument types the operation needs
  // and records just the name. The types are spelled out at each use because nothing can be
  // deduced from the name.
  template <class... T>
  Callback<T...> Any(const std::string& name) {
    return [this, name](T...) { Add(name); };
  }
};
std::string B(bool v) {
  return v ? "true" : "false";
}

struct Row {
  const char* op;
  std::function<void(KestroSdk&, Heard&)> call;
  std::string line;     // the default's SDK log line, bound to the default channel
  std::string unbound;  // what the caller hears with nothing bound
};

// Every forwarded operation of the family once; "no check" rows are apart.
std::vector<Row> ForwardedRows() {
  // The log line and the unbound answer are separate expectations and often differ. StopRecord is
  // false in the default but true with nothing bound; GetDeviceType is Android in one and UnKnown
  // in the other. The country code is put in brackets so that an empty answer reads "[]" and can
  // be told from no answer at all.
  return {
      {"HasExit", [](KestroSdk& k, Heard& h) { h.Add(B(k.HasExit())); },
       "[BaseSdk] HasExit 默认返回：false", "false"},
      {"IsSupportExitRetention",
       [](KestroSdk& k, Heard& h) { h.Add(B(k.IsSupportExitRetention())); },
       "[BaseSdk] IsSupportExitRetention 不支持！ 返回false", "false"},
      {"PopUpExitRetention", [](KestroSdk& k, Heard&) { k.PopUpExitRetention(); },
       "[BaseSdk] PopUpExitRetention 不支持，空实现！", ""},
      {"GetChannelName", [](KestroSdk& k, Heard& h) { h.Add(ValueText(k.GetChannelName())); },
       "[BaseSdk] GetChannelName 未实现！  默认返回:Unknown", "Unknown"},
      {"HasGameCounsel", [](KestroSdk& k, Heard& h) { h.Add(B(k.HasGameCounsel())); },
       "[BaseSdk] HasGameCounsel  默认返回 false", "false"},
      {"OpenReview", [](KestroSdk& k, Heard&) { k.OpenReview(); },
       "[BaseSdk] OpenReview 不支持！空实现", ""},
      {"OpenNativeReview", [](KestroSdk& k, Heard&) { k.OpenNativeReview(); },
       "[BaseSdk] OpenNativeReview 不支持！空实现", ""},
      {"OpenStore", [](KestroSdk& k, Heard&) { k.OpenStore("com.x"); },
       "[BaseSdk] OpenStore 不支持！空实现", ""},
      {"HasMoreGame", [](KestroSdk& k, Heard& h) { h.Add(B(k.HasMoreGame())); },
       "[BaseSdk] HasMoreGame 不支持，返回false", "false"},
      {"OpenMoreGame", [](KestroSdk& k, Heard&) { k.OpenMoreGame(); },
       "[BaseSdk] OpenMoreGame 默认不实现", ""},
      {"GetSpecialGameSwitch", [](KestroSdk& k, Heard& h) { h.Add(B(k.GetSpecialGameSwitch())); },
       "[BaseSdk] GetSpecialGameSwitch 不支持,返回false", "false"},
      {"GetNetWorkCountryIso",
       [](KestroSdk& k, Heard& h) { h.Add("[" + k.GetNetWorkCountryIso() + "]"); },
       "[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown", "[]"},
      {"GetDeviceType", [](KestroSdk& k, Heard& h) { h.Add(ValueText(k.GetDeviceType())); },
       "[BaseSdk] GetDeviceType result：Android", "UnKnown"},
      {"GetNetworkType", [](KestroSdk& k, Heard& h) { h.Add(ValueText(k.GetNetworkType())); },
       "[BaseSdk] GetNetworkType result：UnKnown", "UnKnown"},
      {"GetSDKUserID",
       [](KestroSdk& k, Heard& h) {
         // The id is random, so the row reports whether it equals the engine's id instead of
         // expecting a fixed text.
         h.Add(k.GetSDKUserID() == engine::Platform::DeviceUniqueId() ? "device id" : "other");
       },
       "[BaseSdk] GetSDKUserID result：" + engine::Platform::DeviceUniqueId(), "device id"},
      {"GetSdkUID",
       [](KestroSdk& k, Heard& h) {
         h.Add(k.GetSdkUID() == engine::Platform::DeviceUniqueId() ? "device id" : "other");
       },
       "[BaseSdk] GetSdkUID result：" + engine::Platform::DeviceUniqueId(), "device id"},
      {"GetDeviceUniqueID",
       [](KestroSdk& k, Heard& h) {
         h.Add(k.GetDeviceUniqueID() == engine::Platform::DeviceUniqueId() ? "device id" : "other");
       },
       "[BaseSdk] GetDeviceUniqueID result：" + engine::Platform::DeviceUniqueId(), "device id"},
      {"GetMiniGameScreenSize",
       [](KestroSdk& k, Heard& h) { h.Add(ToText(k.GetMiniGameScreenSize())); },
       "[BaseSdk] GetMiniGameScreenSize result:(1280, 720)", "(1280, 720)"},
      {"GetDeviceInfo",
       [](KestroSdk& k, Heard& h) {
         // GAID is filled with the engine's device id in both cases, by the default and by the
         // facade on its own.
         h.Add(k.GetDeviceInfo().GAID == engine::Platform::DeviceUniqueId() ? "GAID=device id"
                                                                            : "other");
       },
       "[BaseSdk] GetDeviceInfo GAID默认取Platform.DeviceUniqueId:" +
           engine::Platform::DeviceUniqueId(),
       "GAID=device id"},
      {"PhoneVibrate", [](KestroSdk& k, Heard&) { k.PhoneVibrate("short"); },
       "[BaseSdk] Vibrate 空实现!", ""},
      {"CanRecord", [](KestroSdk& k, Heard& h) { h.Add(B(k.CanRecord())); },
       "[BaseSdk] CanRecord 不支持！返回false", "false"},
      {"StartRecord", [](KestroSdk& k, Heard& h) { h.Add(B(k.StartRecord())); },
       "[BaseSdk] StartRecord 不支持！返回false", "false"},
      {"StopRecord", [](KestroSdk& k, Heard& h) { h.Add(B(k.StopRecord())); },
       "[BaseSdk] StopRecord 不支持！返回false", "true"},
      {"GetRecordDuration", [](KestroSdk& k, Heard& h) { h.Add(ValueText(k.GetRecordDuration())); },
       "[BaseSdk] GetRecordDuration 不支持！返回0", "0"},
      {"CanShareRecord", [](KestroSdk& k, Heard& h) { h.Add(B(k.CanShareRecord())); },
       "[BaseSdk] CanShareRecord 不支持！返回false", "false"},
      {"ShareRecord",
       [](KestroSdk& k, Heard& h) {
         // The topics reach the log as a JSON list, so {"a", "b"} must appear as ["a","b"]. With
         // nothing bound none of the three callbacks runs.
         k.ShareRecord(h.Cb("success"), h.Fail(), h.Cb("cancel"), "t", {"a", "b"});
       },
       "[BaseSdk] ShareRecord 不支持！触发失败回调，title：t  topics：[\"a\",\"b\"]", ""},
      {"ClearRecord", [](KestroSdk& k, Heard&) { k.ClearRecord(); },
       "[BaseSdk] ClearRecord 不支持！模拟空实现", ""},
      {"OpenCustomerServiceConversation",
       [](KestroSdk& k, Heard& h) {
         // Unlike ShareRecord, the unbound facade does call the failure callback here, so the
         // caller hears "fail" rather than silence.
         k.OpenCustomerServiceConversation(h.Cb("success"), h.Cb("fail"));
       },
       "[BaseSdk] OpenCustomerServiceConversation 不支持！触发失败回调", "fail"},
      {"HasCustomerServiceConversation",
       [](KestroSdk& k, Heard& h) { h.Add(B(k.HasCustomerServiceConversation())); },
       "[BaseSdk] HasCustomerServiceConversation 不支持！返回false", "false"},
      {"OpenCustomerService",
       [](KestroSdk& k, Heard& h) { k.OpenCustomerService(h.Cb("success"), h.Cb("fail")); },
       "[BaseSdk] OpenCustomerService 不支持！触发失败回调", "fail"},
      {"HasCustomerService", [](KestroSdk& k, Heard& h) { h.Add(B(k.HasCustomerService())); },
       "[BaseSdk] HasCustomerService 不支持！返回false", "false"},
      {"IsSupportShortcut", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsSupportShortcut())); },
       "[BaseSdk] IsSupportShortcut 不支持！返回false", "false"},
      {"CreateShortcut",
       [](KestroSdk& k, Heard& h) { k.CreateShortcut(h.Cb("success"), h.Cb("fail")); },
       "[BaseSdk] CreateShortcut 不支持！ 触发失败回调", ""},
      {"IsSupportCommonUse", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsSupportCommonUse())); },
       "[BaseSdk] IsSupportCommonUse 不支持！返回false", "false"},
      {"AddCommonUse",
       [](KestroSdk& k, Heard& h) { k.AddCommonUse(h.Cb("success"), h.Cb("fail")); },
       "[BaseSdk] AddCommonUse 不支持！ 触发失败回调", ""},
      {"ShowPrivacy", [](KestroSdk& k, Heard&) { k.ShowPrivacy(); },
       "[BaseSdk] ShowPrivacy 空实现!", ""},
      {"IsEURegion", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsEURegion())); },
       "[BaseSdk] IsEURegion 不支持! 默认返回false", "false"},
      {"IsSupportPrivacyBtn", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsSupportPrivacyBtn())); },
       "[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false", "false"},
      {"Share",
       [](KestroSdk& k, Heard& h) {
         // This failure callback takes a code and a text, so Fail() doesn't fit. Nothing is heard
         // when unbound; the lambda would show both values if the facade started to answer.
         k.Share(h.Cb("success"), [&h](int32_t c, std::string e) {
           h.Add("fail(" + std::to_string(c) + "," + e + ")");
         });
       },
       "[BaseSdk] Share  不支持！ dictionary：", ""},
      {"Share(dictionary)",
       [](KestroSdk& k, Heard&) { k.Share(KVItems().Add("a", 1), nullptr, nullptr); },
       "[BaseSdk] Share  不支持！ dictionary：{\"a\":1}", ""},
      {"ShareApp", [](KestroSdk& k, Heard& h) { k.ShareApp("T", "u.png", h.Cb("success")); },
       "[BaseSdk] ShareApp  不支持！ title：T imageUrl：u.png imageUrlId:", ""},
      {"ShareApp(imageUrlId)",
       [](KestroSdk& k, Heard& h) { k.ShareApp("T", "u.png", "id9", h.Cb("result")); },
       "[BaseSdk] ShareApp  不支持！ title：T imageUrl：u.png imageUrlId:id9", ""},
      {"SetShareStyle", [](KestroSdk& k, Heard&) { k.SetShareStyle("T", "u", "i"); },
       "[BaseSdk] SetShareStyle  不支持！ title：T imageUrl：u imageUrlId:i", ""},
      {"ShareAppWithQuery",
       [](KestroSdk& k, Heard& h) { k.ShareAppWithQuery("T", "u", "i", "q=1", h.Cb("success")); },
       "[BaseSdk] ShareAppWithQuery  不支持！ title：T imageUrl：u imageUrlId:i query:q=1", ""},
      {"ShareAppWithTask",
       [](KestroSdk& k, Heard& h) {
         k.ShareAppWithTask("T", "u", "i", "t1", "e", h.Cb("success"));
       },
       "[BaseSdk] ShareAppWithTask  不支持！", ""},
      {"UploadShareTask",
       [](KestroSdk& k, Heard& h) {
         // The three values differ in letter and digit, so a swapped task, user or extra text
         // would change the expected log line.
         k.UploadShareTask("t1", "u2", "e3", h.Cb("success"), h.Fail());
       },
       "[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:t1 fromUid:u2,ext:e3 ",
       "fail(not support)"},
      {"GetShareTaskDetail",
       [](KestroSdk& k, Heard& h) {
         // Fails with "not support", whereas the game-club requests below say "no support". The
         // two texts are distinct answers and are compared exactly.
         k.GetShareTaskDetail("t1", h.Any<std::vector<ShareTaskDetailInfo>>("success"), h.Fail());
       },
       "[BaseSdk] GetShareTaskDetail,taskId:t1  不支持！ 默认触发失败回调", "fail(not support)"},
      {"CreateWXGameClubButton",
       [](KestroSdk& k, Heard& h) {
         // Left, top, width and height are 1 to 4, so the log line shows any mix-up. Without an
         // image argument the facade supplies images/game_club_btn.png. A button comes back even
         // with nothing bound.
         h.Add(k.CreateWXGameClubButton(1, 2, 3, 4) ? "button" : "none");
       },
       "[BaseSdk] CreateWXGameClubButton  不支持！返回模拟按钮 left：1 top：2 width:3 height：4 "
       "imageUrl：images/game_club_btn.png",
       "button"},
      {"GetWxGameClubData",
       [](KestroSdk& k, Heard& h) {
         // Each request entry pairs a numeric type with a text; here type 1 with an empty text.
         k.GetWxGameClubData({{1, ""}}, h.Any<std::vector<GameClubDataByType>>("success"),
                             h.Fail());
       },
       "[BaseSdk] GetWxGameClubData  不支持！默认触发失败回调", "fail(no support)"},
      {"GetWxGameClubDataJoinTime",
       [](KestroSdk& k, Heard& h) {
         // The expected line names GetWxGameClubData, because the join time is fetched through
         // that general request and has no default of its own.
         k.GetWxGameClubDataJoinTime(h.Any<int64_t>("success"), h.Fail());
       },
       "[BaseSdk] GetWxGameClubData  不支持！默认触发失败回调", "fail(no support)"},
      {"GetRankData",
       [](KestroSdk& k, Heard& h) {
         // The empty braces are a default request record. With nothing bound the facade calls
         // neither callback.
         k.GetRankData({}, h.Any<std::vector<RankResponseInfo>>("success"), h.Fail());
       },
       "[BaseSdk] GetRankData 不支持！ 默认触发失败回调", ""},
      {"UploadUserRankData",
       [](KestroSdk& k, Heard& h) { k.UploadUserRankData({}, h.Cb("success"), h.Fail()); },
       "[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调", ""},
      {"IsEnterFromSidebar", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsEnterFromSidebar())); },
       "[BaseSdk] IsEnterFromSidebar 不支持,返回false", "false"},
      {"IsSupportSidebar", [](KestroSdk& k, Heard& h) { h.Add(B(k.IsSupportSidebar())); },
       "[BaseSdk] IsSupportSidebar 不支持,返回false", "false"},
      {"NavigateToSidebar",
       [](KestroSdk& k, Heard& h) { k.NavigateToSidebar(h.Cb("success"), h.Fail()); },
       "[BaseSdk] NavigateToSidebar 不支持，触发失败回调", ""},
      {"CanShareVideoToRank", [](KestroSdk& k, Heard& h) { h.Add(B(k.CanShareVideoToRank())); },
       "[BaseSdk] CanShareVideoToRank return false", "false"},
      {"ShareVideoToRank",
       [](KestroSdk& k, Heard& h) {
         // Three callbacks are passed, and with nothing bound the caller hears none of them.
         k.ShareVideoToRank("t", "d", "g", {}, h.Any<ShareAppSuccessResult>("success"), h.Fail(),
                            h.Cb("cancel"));
       },
       "[BaseSdk] ShareVideoToRank 不支持，返回失败", ""},
      {"RequestVideoLikeRank",
       [](KestroSdk& k, Heard& h) {
         k.RequestVideoLikeRank("g", h.Any<KestroHttpModel::VideoRankRsp>("success"), h.Fail());
       },
       "[BaseSdk] RequestVideoLikeRank 不支持，返回失败", ""},
      {"RequestVideoTimeRank",
       [](KestroSdk& k, Heard& h) {
         k.RequestVideoTimeRank("g", h.Any<KestroHttpModel::VideoRankRsp>("success"), h.Fail());
       },
       "[BaseSdk] RequestVideoTimeRank 不支持，返回失败", ""},
      {"NavigateToVideoView",
       [](KestroSdk& k, Heard& h) {
         // Silent when unbound. Bound to the default, it calls fail and then complete, which the
         // video rank entry test at the end checks.
         k.NavigateToVideoView("v1", h.Cb("success"), h.Cb("fail"), h.Cb("complete"));
       },
       "[BaseSdk] NavigateToVideoView 不支持，返回失败", ""},
      {"PlayMiniGameBgm", [](KestroSdk& k, Heard&) { k.PlayMiniGameBgm("bgm.mp3"); },
       "[BaseSdk] PlayMiniGameBgm  不支持！ url：bgm.mp3", ""},
      {"StopMiniGameBgm", [](KestroSdk& k, Heard&) { k.StopMiniGameBgm(); },
       "[BaseSdk] StopMiniGameBgm  不支持！", ""},
      {"MPush_ReqItems",
       [](KestroSdk& k, Heard& h) {
         k.MPush_ReqItems("plan", 3, h.Any<MPushReqItemsData>("success"), h.Fail());
       },
       "[BaseSdk] MPush_ReqItems 不支持,触发失败回调", ""},
      {"MPush_ClickItem",
       [](KestroSdk& k, Heard& h) { k.MPush_ClickItem({}, h.Cb("success"), h.Fail()); },
       "[BaseSdk] MPush_ClickItem 不支持,触发失败回调", ""},
      {"KTRApi_User",
       [](KestroSdk& k, Heard& h) {
         // The empty brackets take the response's default payload type, and ZAny() passes an empty
         // request value.
         k.KTRApi_User("/user", ZAny(), h.Any<KTRApiResponse<>>("response"), h.Fail());
       },
       "[BaseSdk] KTRApi_User 不支持,触发失败回调", ""},
  };
}

// Called without asking whether anything is bound.
std::vector<Row> UncheckedRows() {
  // The unbound column stays empty: these operations throw when nothing is bound, and the test for
  // that expects no callback at all.
  return {
      {"GetSafeArea", [](KestroSdk& k, Heard& h) { h.Add(ToText(k.GetSafeArea())); },
       "[BaseSdk] GetSafeArea=(x:0, y:0, width:1280, height:720)", ""},
      {"OpenWifiSettings", [](KestroSdk& k, Heard&) { k.OpenWifiSettings(); },
       "[BaseSdk] OpenWifiSettings 空实现!", ""},
      {"OpenPhoneSettings", [](KestroSdk& k, Heard&) { k.OpenPhoneSettings(); },
       "[BaseSdk] OpenPhoneSettings 空实现!", ""},
      {"SetImRankData",
       [](KestroSdk& k, Heard& h) { k.SetImRankData({}, h.Any<bool, std::string>("action")); },
       "[BaseSdk] SetImRankData 空实现!", ""},
      {"ShowImRankList",
       [](KestroSdk& k, Heard& h) { k.ShowImRankList({}, h.Any<bool, std::string>("action")); },
       "[BaseSdk] ShowImRankList 空实现!", ""},
      {"GetGameJson",
       [](KestroSdk& k, Heard& h) { k.GetGameJson("1", h.Any<std::string>("data")); },
       "[BaseSdk] GetGameJson 空实现!", ""},
      {"GetFeatureWhitelist",
       [](KestroSdk& k, Heard& h) {
         k.GetFeatureWhitelist(h.Any<std::vector<std::string>>("success"), h.Cb("fail"));
       },
       "[BaseSdk] GetFeatureWhitelist 空实现!", ""},
      {"RequestAssetDelivery",
       [](KestroSdk& k, Heard& h) {
         // The callback takes two texts, which is why Any gets two types; the same goes for the
         // bool and text pair of the rank operations above.
         k.RequestAssetDelivery("p", h.Any<std::string, std::string>("action"));
       },
       "[BaseSdk] RequestAssetDelivery 空实现!", ""},
      {"GetAssetPath", [](KestroSdk& k, Heard&) { k.GetAssetPath("p"); },
       "[BaseSdk] GetAssetPath 空实现!", ""},
      {"RemovePack", [](KestroSdk& k, Heard&) { k.RemovePack("p"); },
       "[BaseSdk] RemovePack 空实现!", ""},
      {"CancelPack", [](KestroSdk& k, Heard&) { k.CancelPack("p"); },
       "[BaseSdk] CancelPack 空实现!", ""},
      {"GetSubsidyInfo",
       [](KestroSdk& k, Heard& h) {
         k.GetSubsidyInfo(h.Any<SubsidyInfoResult>("success"), h.Fail());
       },
       "[BaseSdk] GetSubsidyInfo 空实现!", ""},
      {"StartSnapshot",
       [](KestroSdk& k, Heard& h) {
         // The default's line speaks of the failure callback, but the rows check the line alone,
         // not what the caller heard.
         k.StartSnapshot(h.Any<SnapshotPlayerInfo>("success"), h.Fail());
       },
       "[BaseSdk] StartSnapshot 空实现 触发失败回调", ""},
      {"LoadSnapshot",
       [](KestroSdk& k, Heard& h) { k.LoadSnapshot(h.Any<std::string>("success"), h.Fail()); },
       "[BaseSdk] LoadSnapshot 空实现 触发失败回调", ""},
      {"SaveSnapshot",
       [](KestroSdk& k, Heard& h) { k.SaveSnapshot("d", h.Cb("success"), h.Fail()); },
       "[BaseSdk] SaveSnapshot 空实现 触发失败回调", ""},
      {"IsRequirePushPermission", [](KestroSdk& k, Heard&) { k.IsRequirePushPermission(); },
       "[BaseSdk] IsRequirePushPermission 空实现", ""},
      {"OpenPush", [](KestroSdk& k, Heard&) { k.OpenPush(); }, "[BaseSdk] OpenPush 空实现", ""},
      {"GetPushRewardMessage", [](KestroSdk& k, Heard&) { k.GetPushRewardMessage(); },
       "[BaseSdk] GetPushRewardMessage 空实现", ""},
      {"GetCrossList", [](KestroSdk& k, Heard&) { k.GetCrossList("t", 2); },
       "[BaseSdk] GetCrossList 空实现", ""},
      {"CrossAction", [](KestroSdk& k, Heard&) { k.CrossAction(CrossActionType::Click, {}, "s"); },
       "[BaseSdk] CrossAction 空实现", ""},
      {"GetCrossRewardMessage", [](KestroSdk& k, Heard&) { k.GetCrossRewardMessage(); },
       "[BaseSdk] GetCrossRewardMessage 空实现", ""},
      {"IsAvailableNewVersion", [](KestroSdk& k, Heard&) { k.IsAvailableNewVersion(); },
       "[BaseSdk] IsAvailableNewVersion 空实现", ""},
      {"StartUpdateNewVersion", [](KestroSdk& k, Heard&) { k.StartUpdateNewVersion(); },
       "[BaseSdk] StartUpdateNewVersion 空实现", ""},
  };
}

// A channel whose identity and game-club answers the test sets.
class PlatformSdk : public BaseSdk {
 public:
  // One value feeds all the identity answers, the country code and the GAID, so a test can switch
  // them together, including to an empty text.
  static inline std::string identity = "";
  // Null stands for a channel that offers no button.
  static inline std::shared_ptr<IWXGameClubBtn> button;
  static inline std::vector<std::string> calls;
  // Plays the channel's reply to a game-club request by calling one of the two callbacks it is
  // given.
  static inline std::function<void(Callback<std::vector<GameClubDataByType>>,
                                   Callback<std::string>)>
      clubReply;

  void InitSdk(Action, Action) override {}
  std::string GetSDKUserID() override { return identity; }
  std::string GetSdkUID() override { return identity; }
  std::string GetDeviceUniqueID() override { return identity; }
  std::string GetNetWorkCountryIso() override { return identity; }
  DeviceInfo GetDeviceInfo() override { return DeviceInfo{identity}; }
  std::shared_ptr<IWXGameClubBtn> CreateWXGameClubButton(int32_t, int32_t, int32_t, int32_t,
                                                         const std::string& imageUrl) override {
    // Records just the image path; the position and size are covered by the default's log line.
    calls.push_back("CreateWXGameClubButton(" + imageUrl + ")");
    return button;
  }
  void GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& list,
                         Callback<std::vector<GameClubDataByType>> success,
                         Callback<std::string> fail) override {
    std::string asked;
    // Writes one "(type,'text')" per requested entry, so a request for type 1 with no text reads
    // (1,'').
    for (const auto& [type, text] : list) asked += "(" + std::to_string(type) + ",'" + text + "')";
    calls.push_back("GetWxGameClubData" + asked);
    // With no reply set the request is recorded and left unanswered.
    if (clubReply) clubReply(success, fail);
  }
  void Share(const std::optional<KVItems>& d, Action, Callback<int32_t, std::string>) override {
    // Keeps a missing dictionary apart from an empty one, which would be written as JSON.
    calls.push_back(std::string("Share(") + (d ? ZJson::ToJson(*d) : "no dictionary") + ")");
  }
  void ShareApp(const std::string& t, const std::string& u, const std::string& id,
                Action r) override {
    // Quotes around the id make an empty one visible, and "cb" or "none" tells whether the
    // callback came through.
    calls.push_back("ShareApp(" + t + "," + u + ",'" + id + "'," + (r ? "cb" : "none") + ")");
  }

 protected:
  void OnCreate() override {}
};

// A world with PlatformSdk bound. The channel's settings are static and survive from test to test,
// so each new world first puts them back to empty. Anything a test sets on PlatformSdk must
// therefore come after its PlatformWorld is created.
struct PlatformWorld {
  SdkTestWorld s;
  KestroSdk* sdk;
  PlatformWorld() {
    PlatformSdk::identity = "";
    PlatformSdk::button = nullptr;
    PlatformSdk::calls.clear();
    PlatformSdk::clubReply = nullptr;
    // Registered before Instance() is asked for, so the facade the tests hold is bound to
    // PlatformSdk.
    s.Register<PlatformSdk>("Kestro.PelSdk");
    sdk = &KestroSdk::Instance();
  }
};

}  // namespace

TEST(PlatformApi, EveryOperationReachesItsSameNamedDefault) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  // The size appears in the expected lines, as (1280, 720) for the mini game screen and as the
  // full rectangle for the safe area.
  engine::Platform::SetScreenSize(1280, 720);
  KestroSdk& sdk = KestroSdk::Instance();  // DemoSdk: the defaults show what arrived
  std::vector<Row> rows = ForwardedRows();
  // The temporary vector lives until the loop ends, so its rows can be moved out.
  for (Row& r : UncheckedRows()) rows.push_back(std::move(r));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    // Cleared for each row, because several operations share a line: GetWxGameClubData and its
    // join time form both write the same one.
    s.w.log.Clear();
    Heard h;
    r.call(sdk, h);
    // Exactly one match: none would mean the call went elsewhere, two that it was forwarded twice.
    // The prefix is the same for all rows and is kept out of the table.
    EXPECT_EQ(s.w.log.Count("[KESTRO_CORE] " + r.line), 1);
  }
}

// Runs the same rows on a facade without a channel and compares what the caller hears. LOG_MODE is
// on here too, so an empty log isn't due to that flag being off.
TEST(PlatformApi, NothingBoundGivesTheFacadesOwnAnswersSilently) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  engine::Platform::SetScreenSize(1280, 720);
  KestroSdk& sdk = UnboundFacade(s);
  for (const Row& r : ForwardedRows()) {
    SCOPED_TRACE(r.op);
    s.w.log.Clear();
    Heard h;
    r.call(sdk, h);
    EXPECT_EQ(h.text, r.unbound);
    // The whole log must be empty, not just free of the row's own line: the default implementation
    // must not be reached.
    EXPECT_TRUE(s.w.log.Lines().empty());
  }
}

// These operations have no answer of their own, so a missing channel shows up as an
// SdkNotBoundError at the call.
TEST(PlatformApi, UncheckedOperationsRefuseClearlyWhenNothingIsBound) {
  SdkTestWorld s;
  KestroSdk& sdk = UnboundFacade(s);
  for (const Row& r : UncheckedRows()) {
    SCOPED_TRACE(r.op);
    Heard h;
    EXPECT_THROW(r.call(sdk, h), SdkNotBoundError);
    // The error comes before any callback: the caller must not get both an answer and an
    // exception.
    EXPECT_EQ(h.text, "");
  }
}

// The fallback depends on whether a channel is bound, not on whether its answer is empty. An empty
// id from the channel reaches the caller as it is.
TEST(PlatformApi, IdentityFallsBackOnlyWhenNothingIsBound) {
  PlatformWorld p;
  // An empty text is the channel's answer, not a missing one.
  PlatformSdk::identity = "";
  EXPECT_EQ(p.sdk->GetSDKUserID(), "");
  EXPECT_EQ(p.sdk->GetSdkUID(), "");
  EXPECT_EQ(p.sdk->GetDeviceUniqueID(), "");
  EXPECT_EQ(p.sdk->GetNetWorkCountryIso(), "");
  EXPECT_EQ(p.sdk->GetDeviceInfo().GAID, "");
  PlatformSdk::identity = "u-42";
  EXPECT_EQ(p.sdk->GetSDKUserID(), "u-42");
  EXPECT_EQ(p.sdk->GetSdkUID(), "u-42");
  EXPECT_EQ(p.sdk->GetDeviceUniqueID(), "u-42");
  EXPECT_EQ(p.sdk->GetDeviceInfo().GAID, "u-42");

  // The engine's identifier: random, created once, the same on every ask.
  KestroSdk& unbound = UnboundFacade(p.s);
  // Kept from the first ask and compared with the later ones, since its value can't be known in
  // advance.
  const std::string id = unbound.GetDeviceUniqueID();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(unbound.GetSDKUserID(), id);
  EXPECT_EQ(unbound.GetSdkUID(), id);
  // The three facade calls and the engine itself must agree, so the fallback is the engine's id
  // and not a copy made for each operation.
  EXPECT_EQ(engine::Platform::DeviceUniqueId(), id);
}

TEST(PlatformApi, GameClubButtonIsNeverMissing) {
  PlatformWorld p;
  // The channel returns null here, so the facade has to supply a button of its own.
  auto own = p.sdk->CreateWXGameClubButton(0, 0, 10, 10);
  ASSERT_TRUE(own);
  EXPECT_TRUE(dynamic_cast<SimpleWXGameClubBtn*>(own.get()));
  auto channels = std::make_shared<SimpleWXGameClubBtn>();
  PlatformSdk::button = channels;
  // Compares the shared pointers, so the caller must get the very object the channel made, not a
  // wrapper or a replacement.
  EXPECT_EQ(p.sdk->CreateWXGameClubButton(0, 0, 10, 10, "club.png"), channels);
  // The channel is asked both times, even when it has no button to give. The first call shows the
  // image path the facade fills in when the caller leaves it out.
  EXPECT_EQ(PlatformSdk::calls,
            (std::vector<std::string>{"CreateWXGameClubButton(images/game_club_btn.png)",
                                      "CreateWXGameClubButton(club.png)"}));
}

TEST(PlatformApi, ShortFormsRewriteTheirArguments) {
  PlatformWorld p;
  // The form without a dictionary must arrive as a missing value, not as an empty dictionary.
  p.sdk->Share(nullptr, nullptr);
  p.sdk->Share(KVItems().Add("k", "v"), nullptr, nullptr);
  // Without an image id the channel gets an empty one, seen as '' in the record.
  p.sdk->ShareApp("T", "u.png", [] {});
  // A null callback stays null on its way to the channel. If the facade wrapped it, the record
  // would say "cb" instead of "none".
  p.sdk->ShareApp("T", "u.png", "id7", nullptr);
  EXPECT_EQ(PlatformSdk::calls,
            (std::vector<std::string>{"Share(no dictionary)", "Share({\"k\":\"v\"})",
                                      "ShareApp(T,u.png,'',cb)", "ShareApp(T,u.png,'id7',none)"}));
}

// Each operation asks the channel for one type and picks the first entry of that type from the
// list that comes back. For the join time the reply {4, 9}, {1, 1700000000} gives 1700000000: the
// entry of type 4 is passed over. If the list holds no entry of the type, a successful reply turns
// into a failure.
TEST(PlatformApi, GameClubValuesPickTheirTypeFromTheReply) {
  using List = std::vector<GameClubDataByType>;
  struct Case {
    const char* name;
    // A pointer to the facade's method, since the three operations share one signature and differ
    // in the type they ask for.
    void (KestroSdk::*op)(Callback<int64_t>, Callback<std::string>);
    std::function<void(Callback<List>, Callback<std::string>)> reply;
    std::string asked, heard;
  } cases[] = {
      {"join time", &KestroSdk::GetWxGameClubDataJoinTime,
       [](auto ok, auto) {
         // The wanted entry is second, so taking the first one blindly would give 9.
         ok(List{{4, 9}, {1, 1700000000}});
       },
       "(1,'')", "success(1700000000)"},
      {"likes: only type 1 in the reply", &KestroSdk::GetWxGameClubDataPostLikeNumber,
       [](auto ok, auto) {
         // Likes are type 4, so a reply with an entry of type 1 is a failure even though the list
         // isn't empty.
         ok(List{{1, 5}});
       },
       "(4,'')", "fail(找不到匹配数据)"},
      {"posts: first of the type wins", &KestroSdk::GetWxGameClubDataPostPublishNumber,
       [](auto ok, auto) {
         // Two entries of type 6: the value is 2, neither the later 3 nor the sum 5.
         ok(List{{6, 2}, {6, 3}});
       },
       "(6,'')", "success(2)"},
      {"empty reply", &KestroSdk::GetWxGameClubDataJoinTime, [](auto ok, auto) { ok(List{}); },
       "(1,'')", "fail(找不到匹配数据)"},
      {"failure passed unchanged", &KestroSdk::GetWxGameClubDataPostLikeNumber,
       [](auto, auto fail) { fail("timeout 3"); }, "(4,'')", "fail(timeout 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformWorld p;
    // Set after the world is created, because its constructor clears the reply.
    PlatformSdk::clubReply = c.reply;
    std::string heard;
    (p.sdk->*c.op)([&](int64_t v) { heard = "success(" + std::to_string(v) + ")"; },
                   [&](std::string e) { heard = "fail(" + e + ")"; });
    // Checked before the second call below, which adds another record to the list.
    EXPECT_EQ(PlatformSdk::calls, (std::vector<std::string>{"GetWxGameClubData" + c.asked}));
    // The lambdas overwrite the text instead of adding to it, so this is the last answer received.
    EXPECT_EQ(heard, c.heard);
    // Without callbacks nothing is called and nothing breaks.
    (p.sdk->*c.op)(nullptr, nullptr);
  }
}

// This operation logs its own line and then forwards. With nothing bound the line is still written
// and the call ends there, without the exception the unchecked group throws.
TEST(PlatformApi, SubscriptionPageWritesTheFacadeLineFirst) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  KestroSdk& sdk = KestroSdk::Instance();
  s.w.log.Clear();
  sdk.SkipSubscribePage();
  // Compares the complete list in order, so the facade's line has to come before the default's.
  EXPECT_EQ(s.w.log.Lines(),
            (std::vector<std::string>{"[KESTRO_CORE] [SDK调用成功] SkipSubscribePage",
                                      "[KESTRO_CORE] [BaseSdk] SkipSubscribePage 空实现"}));
  s.w.log.Clear();
  UnboundFacade(s).SkipSubscribePage();
  EXPECT_EQ(s.w.log.Lines(),
            (std::vector<std::string>{"[KESTRO_CORE] [SDK调用成功] SkipSubscribePage"}));
}

TEST(PlatformApi, RankConversionMakesNewEqualEntries) {
  EXPECT_TRUE(KestroSdk::ConvertToRankData({}).empty());
  const std::vector<RankResponseInfo> in = {{"u1", "10", "r", "x"}, {"u2", "7", "r", ""}};
  const std::vector<RankResponseInfo> out = KestroSdk::ConvertToRankData(in);
  // ASSERT, because the loop indexes out by the positions of in.
  ASSERT_EQ(out.size(), 2u);
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_NE(&out[i], &in[i]);
    // Comparing the JSON texts covers the serialized members in one step and tells which one
    // differs.
    EXPECT_EQ(ZJson::ToJson(out[i]), ZJson::ToJson(in[i]));
  }
}

// With nothing bound the facade lists the packaged files through the installed asset host.
TEST(PlatformApi, NothingBoundListsTheAssetsItself) {
  SdkTestWorld s;
  s.AddResource("aa/Android/levels", "bundle", "x");
  s.AddResource("aa/Android/catalog", "json", "{}");
  // Supplies the host side of the listing on a desktop, where there is no Android asset manager to
  // ask.
  engine::HostBridge::Install(std::make_shared<DesktopAssetHost>());
  KestroSdk& sdk = UnboundFacade(s);
  // Names come back sorted, with their extension and without the folder: levels was added first
  // but catalog.json leads.
  EXPECT_EQ(sdk.GetAndroidAssetsFiles("aa/Android"),
            (std::vector<std::string>{"catalog.json", "levels.bundle"}));
  // Takes no path and keeps just the bundles, so catalog.json drops out.
  EXPECT_EQ(sdk.GetAAAndroidBundleFiles(), (std::vector<std::string>{"levels.bundle"}));
  engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
  // The same files are still there; on another platform the Android listing is empty rather than
  // an error.
  EXPECT_TRUE(sdk.GetAndroidAssetsFiles("aa/Android").empty());
}

TEST(PlatformApi, VideoRankEntryOpensItsVideoThroughTheFacade) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  // The entry is given no facade, so the shared one is created first for it to go through.
  KestroSdk::Instance();
  std::string heard;
  KestroHttpModel::VideoRankItem item;
  item.videoId = "v7";
  item.NavigateToVideoView([&] { heard += "success "; }, [&] { heard += "fail "; },
                           [&] { heard += "complete"; });
  // The order matters: the default reports the failure and then the completion, and a failed call
  // still completes.
  EXPECT_EQ(heard, "fail complete");
  EXPECT_EQ(s.w.log.Count("[BaseSdk] NavigateToVideoView 不支持，返回失败"), 1);
}

TEST(PlatformRecords, MissingMembersReadAsEmpty) {
  const auto rsp = ZJson::FromJson<KestroHttpModel::VideoRankRsp>(R"({"code":3,"codeMsg":"x"})");
  EXPECT_EQ(rsp.code, 3);
  // A reply without "data" gives an empty list, so callers can loop over it without checking
  // first.
  EXPECT_TRUE(rsp.GetRankData().empty());
  const auto full =
      ZJson::FromJson<KestroHttpModel::VideoRankRsp>(R"({"data":[{"videoId":"v1","rank":2}]})");
  // ASSERT, because the next line reads the first entry.
  ASSERT_EQ(full.GetRankData().size(), 1u);
  EXPECT_EQ(full.GetRankData()[0].rank, 2);

  // No values at all gives an empty id instead of an exception.
  EXPECT_EQ(ShareAppSuccessResult().GetVideoId(), "");
  EXPECT_EQ(ShareAppSuccessResult({{"videoId", ZAny("v9")}}).GetVideoId(), "v9");
  // A numeric id is turned into text: 12 is read as "12", the same way as an id that arrives as a
  // string.
  EXPECT_EQ(ShareAppSuccessResult({{"videoId", ZAny(int64_t{12})}}).GetVideoId(), "12");
}
