// BaseSdk defaults: exit and store pages, device and screen, recording,
// customer service, assets, settings pages, toast, snapshots, push, cross
// promotion and updates.
#include <set>

#include "engine/platform/host_bridge.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "sdk/config/common_tool.h"
#include "sdk/default/base_sdk.h"
#include "sdk/default/toast_gui.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

bool BaseSdk::IsSupportExitRetention() {
  Log("[BaseSdk] IsSupportExitRetention 不支持！ 返回false");
  return false;
}
void BaseSdk::PopUpExitRetention() {
  Log("[BaseSdk] PopUpExitRetention 不支持，空实现！");
}
bool BaseSdk::HasExit() {
  Log("[BaseSdk] HasExit 默认返回：false");
  return false;
}
void BaseSdk::Exit() {
  Log("[BaseSdk] Exit 默认调用:Platform.Quit");
  // A real action and not a stub: an override that has to show a channel's exit dialog first
  // replaces this and must bring about the quit itself.
  engine::Platform::Quit();
}
ChannelName BaseSdk::GetChannelName() {
  Log("[BaseSdk] GetChannelName 未实现！  默认返回:Unknown");
  return ChannelName::Unknown;
}
bool BaseSdk::HasGameCounsel() {
  Log("[BaseSdk] HasGameCounsel  默认返回 false");
  return false;
}
void BaseSdk::OpenReview() {
  Log("[BaseSdk] OpenReview 不支持！空实现");
}
void BaseSdk::OpenNativeReview() {
  Log("[BaseSdk] OpenNativeReview 不支持！空实现");
}
void BaseSdk::OpenStore(const std::string&) {
  Log("[BaseSdk] OpenStore 不支持！空实现");
}
bool BaseSdk::HasMoreGame() {
  Log("[BaseSdk] HasMoreGame 不支持，返回false");
  return false;
}
void BaseSdk::OpenMoreGame() {
  Log("[BaseSdk] OpenMoreGame 默认不实现");
}
bool BaseSdk::GetSpecialGameSwitch() {
  Log("[BaseSdk] GetSpecialGameSwitch 不支持,返回false");
  return false;
}
void BaseSdk::SkipSubscribePage() {
  Log("[BaseSdk] SkipSubscribePage 空实现");
}
void BaseSdk::ShowPrivacy() {
  Log("[BaseSdk] ShowPrivacy 空实现!");
}
bool BaseSdk::IsEURegion() {
  Log("[BaseSdk] IsEURegion 不支持! 默认返回false");
  return false;
}
// The callback is unnamed and does not run, so a caller must not wait for data from this default.
void BaseSdk::GetGameJson(const std::string&, Callback<std::string>) {
  Log("[BaseSdk] GetGameJson 空实现!");
}
bool BaseSdk::IsSupportPrivacyBtn() {
  Log("[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false");
  return false;
}
void BaseSdk::OpenWifiSettings() {
  Log("[BaseSdk] OpenWifiSettings 空实现!");
}
void BaseSdk::OpenPhoneSettings() {
  Log("[BaseSdk] OpenPhoneSettings 空实现!");
}
void BaseSdk::PhoneVibrate(const std::string&) {
  Log("[BaseSdk] Vibrate 空实现!");
}
void BaseSdk::GetFeatureWhitelist(Callback<std::vector<std::string>>, Action fail) {
  Log("[BaseSdk] GetFeatureWhitelist 空实现!");
  // Failing keeps a refusal apart from a whitelist that arrived and is empty.
  if (fail) fail();
}
bool BaseSdk::IsAvailableNewVersion() {
  Log("[BaseSdk] IsAvailableNewVersion 空实现");
  return false;
}
void BaseSdk::StartUpdateNewVersion() {
  Log("[BaseSdk] StartUpdateNewVersion 空实现");
}

// --- device and screen ---
std::string BaseSdk::GetNetWorkCountryIso() {
  Log("[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown");
  return "unknown";
}
DeviceType BaseSdk::GetDeviceType() {
  DeviceType t = DeviceType::UnKnown;
  // Two runtime platforms have a counterpart here: Android gives Android, IPhonePlayer gives Ios.
  // The rest, a desktop run for instance, end in the default branch as UnKnown.
  switch (engine::Platform::GetRuntimePlatform()) {
    case engine::RuntimePlatform::Android:
      t = DeviceType::Android;
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      t = DeviceType::Ios;
      break;
    default:
      t = DeviceType::UnKnown;
      break;
  }
  Log(Format("[BaseSdk] GetDeviceType result：{0}", {ValueText(t)}));
  return t;
}
NetworkType BaseSdk::GetNetworkType() {
  // Without a connection the answer is NO, returned before the log line. With one, this default
  // does not look into the kind of network, so reachable gives UnKnown; it has no third answer.
  if (!engine::Http::IsNetworkReachable()) return NetworkType::NO;
  const NetworkType t = NetworkType::UnKnown;
  Log(Format("[BaseSdk] GetNetworkType result：{0}", {ValueText(t)}));
  return t;
}
std::string BaseSdk::GetSDKUserID() {
  const std::string id = engine::Platform::DeviceUniqueId();
  Log("[BaseSdk] GetSDKUserID result：" + id);
  return id;
}
std::string BaseSdk::GetSdkUID() {
  const std::string id = engine::Platform::DeviceUniqueId();
  Log("[BaseSdk] GetSdkUID result：" + id);
  return id;
}
std::string BaseSdk::GetDeviceUniqueID() {
  const std::string id = engine::Platform::DeviceUniqueId();
  Log("[BaseSdk] GetDeviceUniqueID result：" + id);
  return id;
}
FloatPair BaseSdk::GetMiniGameScreenSize() {
  // Width comes first, then height. The casts are spelled out because brace initialisation rejects
  // narrowing conversions such as a variable int to float.
  FloatPair size{static_cast<float>(engine::Platform::ScreenWidth()),
                 static_cast<float>(engine::Platform::ScreenHeight())};
  Log(Format("[BaseSdk] GetMiniGameScreenSize result:{0}", {ToText(size)}));
  return size;
}
DeviceInfo BaseSdk::GetDeviceInfo() {
  // A fresh record in which GAID alone is set here, from the device id, so by default it equals
  // the answer of GetDeviceUniqueID(). Anything else in DeviceInfo keeps its initial value.
  DeviceInfo info;
  info.GAID = engine::Platform::DeviceUniqueId();
  Log("[BaseSdk] GetDeviceInfo GAID默认取Platform.DeviceUniqueId:" + info.GAID);
  return info;
}
SafeRect BaseSdk::GetSafeArea() {
  const engine::ScreenRect r = engine::Platform::SafeArea();
  // Copies the engine's rectangle into the SDK's own record. The braces fill by position, so the
  // order x, y, width, height has to match what SafeRect expects.
  SafeRect area{r.x, r.y, r.width, r.height};
  Log(Format("[BaseSdk] GetSafeArea={0}", {ToText(area)}));
  return area;
}

// --- recording ---
bool BaseSdk::CanRecord() {
  Log("[BaseSdk] CanRecord 不支持！返回false");
  return false;
}
bool BaseSdk::StartRecord() {
  Log("[BaseSdk] StartRecord 不支持！返回false");
  return false;
}
bool BaseSdk::StopRecord() {
  Log("[BaseSdk] StopRecord 不支持！返回false");
  return false;
}
float BaseSdk::GetRecordDuration() {
  Log("[BaseSdk] GetRecordDuration 不支持！返回0");
  return 0.0f;
}
bool BaseSdk::CanShareRecord() {
  Log("[BaseSdk] CanShareRecord 不支持！返回false");
  return false;
}
void BaseSdk::ShareRecord(Action, Callback<std::string> fail, Action, const std::string& title,
                          const std::vector<std::string>& topics) {
  // topics is turned into JSON because the log takes a single text; this way the entries of the
  // list stay separate from each other.
  Log("[BaseSdk] ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" +
      ZJson::ToJson(topics));
  if (fail) fail("no support");
}
void BaseSdk::ClearRecord() {
  Log("[BaseSdk] ClearRecord 不支持！模拟空实现");
}
bool BaseSdk::CanShareVideoToRank() {
  Log("[BaseSdk] CanShareVideoToRank return false");
  return false;
}
void BaseSdk::ShareVideoToRank(const std::string&, const std::string&, const std::string&,
                               const std::vector<std::string>&, Callback<ShareAppSuccessResult>,
                               Callback<std::string> fail, Action) {
  Log("[BaseSdk] ShareVideoToRank 不支持，返回失败");
  // The video rank calls say "not support" where ShareRecord says "no support", so callers should
  // not compare the text to detect a refusal.
  if (fail) fail("not support");
}
void BaseSdk::RequestVideoLikeRank(const std::string&, Callback<KestroHttpModel::VideoRankRsp>,
                                   Callback<std::string> fail, int32_t, KestroHttpModel::RankType,
                                   bool) {
  Log("[BaseSdk] RequestVideoLikeRank 不支持，返回失败");
  if (fail) fail("not support");
}
void BaseSdk::RequestVideoTimeRank(const std::string&, Callback<KestroHttpModel::VideoRankRsp>,
                                   Callback<std::string> fail, int32_t, bool) {
  Log("[BaseSdk] RequestVideoTimeRank 不支持，返回失败");
  if (fail) fail("not support");
}
void BaseSdk::NavigateToVideoView(const std::string&, Action, Action fail, Action complete) {
  Log("[BaseSdk] NavigateToVideoView 不支持，返回失败");
  // fail runs first, then complete, each when given. A caller that closes its waiting display in
  // complete is therefore released on this path too.
  if (fail) fail();
  if (complete) complete();
}

// --- customer service, shortcuts, sidebar ---
void BaseSdk::OpenCustomerServiceConversation(Action, Action fail) {
  Log("[BaseSdk] OpenCustomerServiceConversation 不支持！触发失败回调");
  if (fail) fail();
}
bool BaseSdk::HasCustomerServiceConversation() {
  Log("[BaseSdk] HasCustomerServiceConversation 不支持！返回false");
  return false;
}
void BaseSdk::OpenCustomerService(Action, Action fail) {
  Log("[BaseSdk] OpenCustomerService 不支持！触发失败回调");
  if (fail) fail();
}
bool BaseSdk::HasCustomerService() {
  Log("[BaseSdk] HasCustomerService 不支持！返回false");
  return false;
}
bool BaseSdk::IsSupportShortcut() {
  Log("[BaseSdk] IsSupportShortcut 不支持！返回false");
  return false;
}
void BaseSdk::CreateShortcut(Action, Action fail) {
  Log("[BaseSdk] CreateShortcut 不支持！ 触发失败回调");
  if (fail) fail();
}
bool BaseSdk::IsSupportCommonUse() {
  Log("[BaseSdk] IsSupportCommonUse 不支持！返回false");
  return false;
}
void BaseSdk::AddCommonUse(Action, Action fail) {
  Log("[BaseSdk] AddCommonUse 不支持！ 触发失败回调");
  if (fail) fail();
}
bool BaseSdk::IsEnterFromSidebar() {
  Log("[BaseSdk] IsEnterFromSidebar 不支持,返回false");
  return false;
}
bool BaseSdk::IsSupportSidebar() {
  Log("[BaseSdk] IsSupportSidebar 不支持,返回false");
  return false;
}
void BaseSdk::NavigateToSidebar(Action, Callback<std::string> fail) {
  Log("[BaseSdk] NavigateToSidebar 不支持，触发失败回调");
  if (fail) fail("not support");
}

// --- assets ---
std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string& dir) {
  // Elsewhere there is no Android activity to ask, so the host bridge is not touched.
  if (!engine::Platform::IsAndroid()) return {};
  engine::HostBridge& host = engine::HostBridge::Get();
  // Unwraps a host value: get_if yields null when the value holds another type, and an empty
  // HostObject takes its place. The empty object tests false, which is how the chain below stops
  // at its first missing link.
  auto object = [](const engine::HostValue& v) {
    const engine::HostObject* o = std::get_if<engine::HostObject>(&v);
    return o ? *o : engine::HostObject{};
  };
  // Each step needs the object of the one before: activity, application context, asset manager. A
  // failed step returns an empty list instead of calling a method on an empty object.
  engine::HostObject activity = object(host.GetStaticField(kHostPlayerClass, "currentActivity"));
  if (!activity) return {};
  engine::HostObject context = object(host.Call(activity, "getApplicationContext", {}));
  if (!context) return {};
  engine::HostObject assets = object(host.Call(context, "getAssets", {}));
  if (!assets) return {};
  // On Android, AssetManager.list gives the names directly inside dir, relative to it, and does
  // not descend into subfolders.
  engine::HostValue names = host.Call(assets, "list", {engine::HostValue(dir)});
  if (const auto* list = std::get_if<std::vector<std::string>>(&names)) return *list;
  return {};
}

std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() {
  std::vector<std::string> out;
  // seen serves to detect repeats, while out keeps the order of first appearance, which a set
  // alone would lose by sorting.
  std::set<std::string> seen;
  for (const std::string& entry : GetAndroidAssetsFiles("aa/Android")) {
    // Accepts either separator. For "aa/Android/ui.bundle" the last one is at index 10, so the
    // name starts at 11 and is "ui.bundle"; an entry without a separator is taken whole.
    const size_t slash = entry.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    // The test is case-sensitive and looks at the end of the name: "ui.bundle.manifest" and
    // "ui.BUNDLE" are both skipped.
    if (!name.ends_with(".bundle")) continue;
    // insert reports true in second for a new name. If "a/x.bundle" and "b/x.bundle" both came in,
    // the result would hold one "x.bundle".
    if (seen.insert(name).second) out.push_back(name);
  }
  return out;
}

void BaseSdk::RequestAssetDelivery(const std::string&, Callback<std::string, std::string> action) {
  Log("[BaseSdk] RequestAssetDelivery 空实现!");
  // Runs inside the call with two empty strings, so a waiting caller goes on and has to treat
  // empty texts as no delivery.
  if (action) action("", "");
}
std::string BaseSdk::GetAssetPath(const std::string&) {
  Log("[BaseSdk] GetAssetPath 空实现!");
  return "";
}
void BaseSdk::RemovePack(const std::string&) {
  Log("[BaseSdk] RemovePack 空实现!");
}
void BaseSdk::CancelPack(const std::string&) {
  Log("[BaseSdk] CancelPack 空实现!");
}

// --- toast and the overseas test ---
int32_t BaseSdk::ShowToast(const std::string& text, bool, float duration) {
  Log(Format("[BaseSdk] ShowToast text:{0} duration:{1}", {text, ValueText(duration)}));
  // The unnamed flag is blocksRaycasts, which ToastGUI is not told about. The number returned is
  // the one ToastGUI gives.
  return ToastGUI::Instance().ShowToast(text, duration);
}
bool BaseSdk::IsSeaApp() {
  const bool sea = CommonTool::IsSeaApp();
  Log(Format("[BaseSdk] IsSeaApp flag = {0}", {ValueText(sea)}));
  return sea;
}

// --- snapshots, push, cross promotion ---
void BaseSdk::StartSnapshot(Callback<SnapshotPlayerInfo>, Callback<std::string> fail) {
  Log("[BaseSdk] StartSnapshot 空实现 触发失败回调");
  // The failure text is empty for the three snapshot calls, so a caller that displays it needs
  // words of its own.
  if (fail) fail("");
}
void BaseSdk::LoadSnapshot(Callback<std::string>, Callback<std::string> fail) {
  Log("[BaseSdk] LoadSnapshot 空实现 触发失败回调");
  if (fail) fail("");
}
void BaseSdk::SaveSnapshot(const std::string&, Action, Callback<std::string> fail) {
  Log("[BaseSdk] SaveSnapshot 空实现 触发失败回调");
  if (fail) fail("");
}
bool BaseSdk::IsRequirePushPermission() {
  Log("[BaseSdk] IsRequirePushPermission 空实现");
  return false;
}
void BaseSdk::OpenPush() {
  Log("[BaseSdk] OpenPush 空实现");
}
std::string BaseSdk::GetPushRewardMessage(const std::string&) {
  Log("[BaseSdk] GetPushRewardMessage 空实现");
  return "";
}
std::vector<CrossInfo> BaseSdk::GetCrossList(const std::string&, int32_t) {
  Log("[BaseSdk] GetCrossList 空实现");
  // An empty list whatever the type and count, so callers must accept fewer entries than they
  // asked for.
  return {};
}
void BaseSdk::CrossAction(CrossActionType, const CrossInfo&, const std::string&) {
  Log("[BaseSdk] CrossAction 空实现");
}
std::string BaseSdk::GetCrossRewardMessage(const std::string&) {
  Log("[BaseSdk] GetCrossRewardMessage 空实现");
  return "";
}

}  // namespace Kestro
