// The facade's social and mini-game platform features. Almost everything is
// the plain forwarding rule; the lines that differ are the few answers the
// facade gives itself when nothing is bound, and the "no check" group that
// calls through without asking.
#include "engine/platform/platform.h"
#include "sdk/facade/kestro_sdk.h"

namespace Kestro {

namespace {
// The default's own asset listing, for a facade with nothing bound: the same
// steps as BaseSdk's, without duplicating them here.
class DefaultAssetListing : public BaseSdk {
 public:
  // Nothing is set up here, because the object lives only for one call to an inherited listing
  // method.
  void InitSdk(Action, Action) override {}

 protected:
  void OnCreate() override {}
};

// One value of the game club: the first entry of the requested type.
void GameClubValue(KestroSdk& sdk, int64_t dataType, Callback<int64_t> success,
                   Callback<std::string> fail) {
  // The request goes through the facade and not straight to the channel, so with nothing bound the
  // facade's own "no support" arrives through the fail lambda below.
  sdk.GetWxGameClubData(
      {{dataType, ""}},
      [dataType, success, fail](const std::vector<GameClubDataByType>& list) {
        for (const GameClubDataByType& entry : list) {
          // The channel may send entries of other types as well. With type 4 wanted and the list
          // {1: 50}, {4: 7}, {4: 9}, the first is skipped and 7 is delivered.
          if (entry.dataType != dataType) continue;
          if (success) success(entry.value);
          // Leaves at the first match even when success is null, so a found value never ends in
          // the failure below.
          return;
        }
        // Reached with an empty list as well as with one that holds other types only. The text
        // says that no matching data was found.
        if (fail) fail("找不到匹配数据");
      },
      [fail](const std::string& error) {
        if (fail) fail(error);
      });
}
}  // namespace

// --- exit, channel and store ---
bool KestroSdk::HasExit() {
  // False has two meanings here: the channel said no, or nothing is bound. The same holds for the
  // other yes or no questions that use Forward.
  return Forward([&](BaseSdk& s) { return s.HasExit(); });
}
void KestroSdk::Exit() {
  Forward([&](BaseSdk& s) { s.Exit(); });
}
bool KestroSdk::IsSupportExitRetention() {
  return Forward([&](BaseSdk& s) { return s.IsSupportExitRetention(); });
}
void KestroSdk::PopUpExitRetention() {
  Forward([&](BaseSdk& s) { s.PopUpExitRetention(); });
}
bool KestroSdk::HasGameCounsel() {
  return Forward([&](BaseSdk& s) { return s.HasGameCounsel(); });
}
void KestroSdk::OpenReview() {
  Forward([&](BaseSdk& s) { s.OpenReview(); });
}
void KestroSdk::OpenNativeReview() {
  Forward([&](BaseSdk& s) { s.OpenNativeReview(); });
}
void KestroSdk::OpenStore(const std::string& pkm) {
  // With nothing bound this does nothing and tells the caller nothing. The other operations that
  // use Forward and return no value behave the same way.
  Forward([&](BaseSdk& s) { s.OpenStore(pkm); });
}
bool KestroSdk::HasMoreGame() {
  return Forward([&](BaseSdk& s) { return s.HasMoreGame(); });
}
void KestroSdk::OpenMoreGame() {
  Forward([&](BaseSdk& s) { s.OpenMoreGame(); });
}
bool KestroSdk::GetSpecialGameSwitch() {
  return Forward([&](BaseSdk& s) { return s.GetSpecialGameSwitch(); });
}

// --- device, network and screen ---
std::string KestroSdk::GetNetWorkCountryIso() {
  return Forward([&](BaseSdk& s) { return s.GetNetWorkCountryIso(); });
}
DeviceType KestroSdk::GetDeviceType() {
  return Forward([&](BaseSdk& s) { return s.GetDeviceType(); });
}
NetworkType KestroSdk::GetNetworkType() {
  // The unknown type is named here, so the answer with nothing bound does not depend on which
  // value of the enumeration comes first.
  return ForwardOr([&](BaseSdk& s) { return s.GetNetworkType(); },
                   [] { return NetworkType::UnKnown; });
}
// The identities fall back to the engine's own device identifier; an empty
// text from the channel is an answer and stays.
std::string KestroSdk::GetSDKUserID() {
  // The function itself is passed, not its result, so the device identifier is read only when the
  // fallback runs.
  return ForwardOr([&](BaseSdk& s) { return s.GetSDKUserID(); }, engine::Platform::DeviceUniqueId);
}
std::string KestroSdk::GetSdkUID() {
  return ForwardOr([&](BaseSdk& s) { return s.GetSdkUID(); }, engine::Platform::DeviceUniqueId);
}
std::string KestroSdk::GetDeviceUniqueID() {
  // Shares its fallback with the two user identities above, so with nothing bound all three return
  // the same text.
  return ForwardOr([&](BaseSdk& s) { return s.GetDeviceUniqueID(); },
                   engine::Platform::DeviceUniqueId);
}
FloatPair KestroSdk::GetMiniGameScreenSize() {
  return ForwardOr([&](BaseSdk& s) { return s.GetMiniGameScreenSize(); },
                   [] {
                     // Width first, then height. The casts are explicit because a braced
                     // initialiser rejects narrowing conversions.
                     return FloatPair{static_cast<float>(engine::Platform::ScreenWidth()),
                                      static_cast<float>(engine::Platform::ScreenHeight())};
                   });
}
DeviceInfo KestroSdk::GetDeviceInfo() {
  return ForwardOr([&](BaseSdk& s) { return s.GetDeviceInfo(); },
                   [] {
                     // Only GAID is filled in, with the same device identifier that the identity
                     // methods fall back to. The other members keep their defaults.
                     DeviceInfo info;
                     info.GAID = engine::Platform::DeviceUniqueId();
                     return info;
                   });
}
SafeRect KestroSdk::GetSafeArea() {
  // Needs a bound channel: this call does not ask whether there is one, and the facade has no
  // answer of its own. That holds for each ForwardUnchecked below.
  return ForwardUnchecked([&](BaseSdk& s) { return s.GetSafeArea(); });
}
void KestroSdk::PhoneVibrate(const std::string& type) {
  Forward([&](BaseSdk& s) { s.PhoneVibrate(type); });
}
void KestroSdk::OpenWifiSettings() {
  ForwardUnchecked([&](BaseSdk& s) { s.OpenWifiSettings(); });
}
void KestroSdk::OpenPhoneSettings() {
  ForwardUnchecked([&](BaseSdk& s) { s.OpenPhoneSettings(); });
}

// --- screen recording ---
bool KestroSdk::CanRecord() {
  return Forward([&](BaseSdk& s) { return s.CanRecord(); });
}
bool KestroSdk::StartRecord() {
  // With nothing bound, starting answers false while StopRecord below answers true, so the result
  // of a stop does not tell whether a recording ever ran.
  return Forward([&](BaseSdk& s) { return s.StartRecord(); });
}
bool KestroSdk::StopRecord() {
  // Stopping counts as done when there is no channel, so a caller that stops as part of its
  // cleanup sees no failure.
  return ForwardOr([&](BaseSdk& s) { return s.StopRecord(); }, [] { return true; });
}
float KestroSdk::GetRecordDuration() {
  return Forward([&](BaseSdk& s) { return s.GetRecordDuration(); });
}
bool KestroSdk::CanShareRecord() {
  return Forward([&](BaseSdk& s) { return s.CanShareRecord(); });
}
void KestroSdk::ShareRecord(Action success, Callback<std::string> fail, Action cancel,
                            const std::string& title, const std::vector<std::string>& topics) {
  // There is no fallback here, so with nothing bound none of the three callbacks runs. A caller
  // that waits for one of them should ask CanShareRecord first.
  Forward([&](BaseSdk& s) { s.ShareRecord(success, fail, cancel, title, topics); });
}
void KestroSdk::ClearRecord() {
  Forward([&](BaseSdk& s) { s.ClearRecord(); });
}

// --- customer service, shortcuts, favourites, privacy ---
void KestroSdk::OpenCustomerServiceConversation(Action success, Action fail) {
  // Unlike the operations that use plain Forward, this one reports a missing channel, so a caller
  // waiting for an outcome gets one. The fallback runs before this method returns, so fail may be
  // called while the caller is still inside its own call.
  ForwardOr([&](BaseSdk& s) { s.OpenCustomerServiceConversation(success, fail); },
            [&] {
              if (fail) fail();
            });
}
bool KestroSdk::HasCustomerServiceConversation() {
  return Forward([&](BaseSdk& s) { return s.HasCustomerServiceConversation(); });
}
void KestroSdk::OpenCustomerService(Action success, Action fail) {
  // Follows the same rule as the conversation above: with nothing bound, fail runs at once and
  // success does not.
  ForwardOr([&](BaseSdk& s) { s.OpenCustomerService(success, fail); },
            [&] {
              if (fail) fail();
            });
}
bool KestroSdk::HasCustomerService() {
  return Forward([&](BaseSdk& s) { return s.HasCustomerService(); });
}
bool KestroSdk::IsSupportShortcut() {
  return Forward([&](BaseSdk& s) { return s.IsSupportShortcut(); });
}
void KestroSdk::CreateShortcut(Action success, Action fail) {
  // Neither callback runs with nothing bound, in contrast to the customer service calls.
  // IsSupportShortcut gives false in that case and can be asked first.
  Forward([&](BaseSdk& s) { s.CreateShortcut(success, fail); });
}
bool KestroSdk::IsSupportCommonUse() {
  return Forward([&](BaseSdk& s) { return s.IsSupportCommonUse(); });
}
void KestroSdk::AddCommonUse(Action success, Action fail) {
  // As with the shortcut, silence is the answer when nothing is bound, and IsSupportCommonUse is
  // the question to ask before.
  Forward([&](BaseSdk& s) { s.AddCommonUse(success, fail); });
}
void KestroSdk::ShowPrivacy() {
  Forward([&](BaseSdk& s) { s.ShowPrivacy(); });
}
bool KestroSdk::IsEURegion() {
  return Forward([&](BaseSdk& s) { return s.IsEURegion(); });
}
bool KestroSdk::IsSupportPrivacyBtn() {
  return Forward([&](BaseSdk& s) { return s.IsSupportPrivacyBtn(); });
}

// --- sharing and share tasks ---
void KestroSdk::Share(Action success, Callback<int32_t, std::string> fail) {
  // The explicit nullopt selects the overload with a dictionary, so both forms share one path to
  // the channel. It also lets the channel tell "no dictionary" from an empty one.
  Share(std::nullopt, std::move(success), std::move(fail));
}
void KestroSdk::Share(const std::optional<KVItems>& dictionary, Action success,
                      Callback<int32_t, std::string> fail) {
  Forward([&](BaseSdk& s) { s.Share(dictionary, success, fail); });
}
void KestroSdk::ShareApp(const std::string& title, const std::string& imageUrl, Action success) {
  // The empty text takes the place of the image id and selects the overload with four arguments.
  // Without it the call would come back to this method.
  ShareApp(title, imageUrl, "", std::move(success));
}
void KestroSdk::ShareApp(const std::string& title, const std::string& imageUrl,
                         const std::string& imageUrlId, Action result) {
  Forward([&](BaseSdk& s) { s.ShareApp(title, imageUrl, imageUrlId, result); });
}
void KestroSdk::SetShareStyle(const std::string& title, const std::string& imageUrl,
                              const std::string& imageUrlId) {
  Forward([&](BaseSdk& s) { s.SetShareStyle(title, imageUrl, imageUrlId); });
}
void KestroSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                  const std::string& imageUrlId, const std::string& query,
                                  Action success) {
  // The first four arguments are all strings, so the compiler accepts them in any order. Keep the
  // sequence title, image address, image id, query.
  Forward([&](BaseSdk& s) { s.ShareAppWithQuery(title, imageUrl, imageUrlId, query, success); });
}
void KestroSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                 const std::string& imageUrlId, const std::string& taskId,
                                 const std::string& ext, Action success) {
  Forward(
      [&](BaseSdk& s) { s.ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, success); });
}
void KestroSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid,
                                const std::string& ext, Action success,
                                Callback<std::string> fail) {
  // The text here is "not support", while the game club and the restoring of payments say "no
  // support". Callers that compare the text have to know which one they get.
  ForwardOr([&](BaseSdk& s) { s.UploadShareTask(taskId, fromUid, ext, success, fail); },
            [&] {
              if (fail) fail("not support");
            });
}
void KestroSdk::GetShareTaskDetail(const std::string& taskId,
                                   Callback<std::vector<ShareTaskDetailInfo>> success,
                                   Callback<std::string> fail) {
  // With nothing bound the caller hears a failure, not an empty list, so an empty list can only
  // come from the channel.
  ForwardOr([&](BaseSdk& s) { s.GetShareTaskDetail(taskId, success, fail); },
            [&] {
              if (fail) fail("not support");
            });
}

// --- game club, rankings, sidebar, video rankings ---
std::shared_ptr<IWXGameClubBtn> KestroSdk::CreateWXGameClubButton(int32_t left, int32_t top,
                                                                  int32_t width, int32_t height,
                                                                  const std::string& imageUrl) {
  // Callers use the button without checking: there is always one.
  std::shared_ptr<IWXGameClubBtn> btn = Forward(
      [&](BaseSdk& s) { return s.CreateWXGameClubButton(left, top, width, height, imageUrl); });
  // Covers two cases at once: nothing is bound, so Forward gives an empty pointer, or the channel
  // itself returned none.
  return btn ? btn : std::make_shared<SimpleWXGameClubBtn>();
}
void KestroSdk::GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                  Callback<std::vector<GameClubDataByType>> success,
                                  Callback<std::string> fail) {
  // The three single-value queries below also pass through here, so this fallback text reaches
  // their callers too.
  ForwardOr([&](BaseSdk& s) { s.GetWxGameClubData(dataTypeList, success, fail); },
            [&] {
              if (fail) fail("no support");
            });
}
void KestroSdk::GetWxGameClubDataJoinTime(Callback<int64_t> success, Callback<std::string> fail) {
  // Asks for type 1 alone. If the reply holds only an entry of type 4, the caller gets the failure
  // about missing data.
  GameClubValue(*this, 1, std::move(success), std::move(fail));
}
void KestroSdk::GetWxGameClubDataPostLikeNumber(Callback<int64_t> success,
                                                Callback<std::string> fail) {
  // The number goes out in the request and is compared again in the reply, so both sides of the
  // query have to use the same one.
  GameClubValue(*this, 4, std::move(success), std::move(fail));
}
void KestroSdk::GetWxGameClubDataPostPublishNumber(Callback<int64_t> success,
                                                   Callback<std::string> fail) {
  GameClubValue(*this, 6, std::move(success), std::move(fail));
}
void KestroSdk::GetRankData(const RankData& rankData,
                            Callback<std::vector<RankResponseInfo>> success,
                            Callback<std::string> fail) {
  // With nothing bound neither callback runs, unlike the game club data, which reports a failure.
  Forward([&](BaseSdk& s) { s.GetRankData(rankData, success, fail); });
}
std::vector<RankResponseInfo> KestroSdk::ConvertToRankData(
    const std::vector<RankResponseInfo>& list) {
  // Builds new records and leaves the input as it is. Order and duplicates are kept, and an empty
  // list gives an empty one.
  std::vector<RankResponseInfo> out;
  out.reserve(list.size());
  for (const RankResponseInfo& e : list) {
    // Starts from a default record and takes over these four members only. A member added to the
    // record later needs its own line here, or it arrives with its default value.
    RankResponseInfo copy;
    copy.rankId = e.rankId;
    copy.score = e.score;
    copy.extra = e.extra;
    copy.userId = e.userId;
    // The copy is not used again in this round, so its texts can be moved into the list instead of
    // being copied a second time.
    out.push_back(std::move(copy));
  }
  return out;
}
void KestroSdk::UploadUserRankData(const UpScore& upScore, Action success,
                                   Callback<std::string> fail) {
  Forward([&](BaseSdk& s) { s.UploadUserRankData(upScore, success, fail); });
}
void KestroSdk::SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action) {
  // The callback is handed on as it is. There is no fallback that would call it with false when no
  // channel is bound.
  ForwardUnchecked([&](BaseSdk& s) { s.SetImRankData(imRankData, action); });
}
void KestroSdk::ShowImRankList(const ImRankListInfo& imRankListInfo,
                               Callback<bool, std::string> action) {
  ForwardUnchecked([&](BaseSdk& s) { s.ShowImRankList(imRankListInfo, action); });
}
bool KestroSdk::IsEnterFromSidebar() {
  return Forward([&](BaseSdk& s) { return s.IsEnterFromSidebar(); });
}
bool KestroSdk::IsSupportSidebar() {
  return Forward([&](BaseSdk& s) { return s.IsSupportSidebar(); });
}
void KestroSdk::NavigateToSidebar(Action success, Callback<std::string> fail) {
  // A missing channel is not reported through fail. IsSupportSidebar gives false then, so it can
  // serve as the check before this call.
  Forward([&](BaseSdk& s) { s.NavigateToSidebar(success, fail); });
}
bool KestroSdk::CanShareVideoToRank() {
  return Forward([&](BaseSdk& s) { return s.CanShareVideoToRank(); });
}
void KestroSdk::ShareVideoToRank(const std::string& title, const std::string& desc,
                                 const std::string& tag, const std::vector<std::string>& topics,
                                 Callback<ShareAppSuccessResult> success,
                                 Callback<std::string> fail, Action cancel) {
  // Here the texts come first and the callbacks last, while ShareRecord has them the other way
  // round. Title, description and tag share a type, so a swap compiles without a word.
  Forward([&](BaseSdk& s) { s.ShareVideoToRank(title, desc, tag, topics, success, fail, cancel); });
}
void KestroSdk::RequestVideoLikeRank(const std::string& tag,
                                     Callback<KestroHttpModel::VideoRankRsp> success,
                                     Callback<std::string> fail, int32_t numOfTop,
                                     KestroHttpModel::RankType rankType, bool showToast) {
  Forward([&](BaseSdk& s) {
    // The count goes to the channel as given. Zero or a negative number is not caught here.
    s.RequestVideoLikeRank(tag, success, fail, numOfTop, rankType, showToast);
  });
}
void KestroSdk::RequestVideoTimeRank(const std::string& tag,
                                     Callback<KestroHttpModel::VideoRankRsp> success,
                                     Callback<std::string> fail, int32_t numOfTop, bool showToast) {
  // There is no rank type in this call, so the flag directly follows the count. A bool passed in
  // the count's place would convert silently to 0 or 1.
  Forward([&](BaseSdk& s) { s.RequestVideoTimeRank(tag, success, fail, numOfTop, showToast); });
}
void KestroSdk::NavigateToVideoView(const std::string& videoId, Action success, Action fail,
                                    Action complete) {
  // All three callbacks have the same type, so only their position tells success, fail and
  // complete apart. None of them runs with nothing bound.
  Forward([&](BaseSdk& s) { s.NavigateToVideoView(videoId, success, fail, complete); });
}

// --- mini-game services, push, cross promotion, updates ---
void KestroSdk::SkipSubscribePage() {
  // Written before the call is forwarded, so the line marks the request and not its outcome. It is
  // written with nothing bound too.
  Log("[SDK调用成功] SkipSubscribePage");
  Forward([&](BaseSdk& s) { s.SkipSubscribePage(); });
}
void KestroSdk::PlayMiniGameBgm(const std::string& url) {
  Forward([&](BaseSdk& s) { s.PlayMiniGameBgm(url); });
}
void KestroSdk::StopMiniGameBgm() {
  Forward([&](BaseSdk& s) { s.StopMiniGameBgm(); });
}
void KestroSdk::MPush_ReqItems(const std::string& planId, int32_t count,
                               Callback<MPushReqItemsData> success, Callback<std::string> fail) {
  Forward([&](BaseSdk& s) { s.MPush_ReqItems(planId, count, success, fail); });
}
void KestroSdk::MPush_ClickItem(const MPushContent& content, Action success,
                                Callback<std::string> fail) {
  Forward([&](BaseSdk& s) { s.MPush_ClickItem(content, success, fail); });
}
void KestroSdk::KTRApi_User(const std::string& route, const ZAny& body,
                            Callback<KTRApiResponse<>> response, Callback<std::string> fail) {
  // Both outcomes come from the channel alone. With nothing bound neither response nor fail is
  // called, so a caller must not wait for them without a limit of its own.
  Forward([&](BaseSdk& s) { s.KTRApi_User(route, body, response, fail); });
}
void KestroSdk::GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived) {
  ForwardUnchecked([&](BaseSdk& s) { s.GetGameJson(matchVersion, onDataReceived); });
}
void KestroSdk::GetFeatureWhitelist(Callback<std::vector<std::string>> success, Action fail) {
  // The fail callback is for the channel to use. It does not report that a channel is missing,
  // because this call does not check for one.
  ForwardUnchecked([&](BaseSdk& s) { s.GetFeatureWhitelist(success, fail); });
}
void KestroSdk::RequestAssetDelivery(const std::string& packName,
                                     Callback<std::string, std::string> action) {
  ForwardUnchecked([&](BaseSdk& s) { s.RequestAssetDelivery(packName, action); });
}
std::string KestroSdk::GetAssetPath(const std::string& packName) {
  // The path is whatever the channel returns. The facade keeps no list of packs, so it cannot tell
  // an unknown name from a known one.
  return ForwardUnchecked([&](BaseSdk& s) { return s.GetAssetPath(packName); });
}
void KestroSdk::RemovePack(const std::string& packName) {
  ForwardUnchecked([&](BaseSdk& s) { s.RemovePack(packName); });
}
void KestroSdk::CancelPack(const std::string& packName) {
  ForwardUnchecked([&](BaseSdk& s) { s.CancelPack(packName); });
}
void KestroSdk::GetSubsidyInfo(Callback<SubsidyInfoResult> success, Callback<std::string> fail) {
  ForwardUnchecked([&](BaseSdk& s) { s.GetSubsidyInfo(success, fail); });
}
void KestroSdk::StartSnapshot(Callback<SnapshotPlayerInfo> success, Callback<std::string> fail) {
  ForwardUnchecked([&](BaseSdk& s) { s.StartSnapshot(success, fail); });
}
void KestroSdk::LoadSnapshot(Callback<std::string> success, Callback<std::string> fail) {
  ForwardUnchecked([&](BaseSdk& s) { s.LoadSnapshot(success, fail); });
}
void KestroSdk::SaveSnapshot(const std::string& data, Action success, Callback<std::string> fail) {
  // The data is passed on unchanged, so any limit on its size or form is up to the channel.
  ForwardUnchecked([&](BaseSdk& s) { s.SaveSnapshot(data, success, fail); });
}
bool KestroSdk::IsRequirePushPermission() {
  return ForwardUnchecked([&](BaseSdk& s) { return s.IsRequirePushPermission(); });
}
void KestroSdk::OpenPush() {
  ForwardUnchecked([&](BaseSdk& s) { s.OpenPush(); });
}
std::string KestroSdk::GetPushRewardMessage(const std::string& key) {
  return ForwardUnchecked([&](BaseSdk& s) { return s.GetPushRewardMessage(key); });
}
std::vector<CrossInfo> KestroSdk::GetCrossList(const std::string& type, int32_t count) {
  // The count is not checked against the list that comes back, so callers should go by the size of
  // the list and not by the number they asked for.
  return ForwardUnchecked([&](BaseSdk& s) { return s.GetCrossList(type, count); });
}
void KestroSdk::CrossAction(CrossActionType action, const CrossInfo& crossInfo,
                            const std::string& sceneId) {
  ForwardUnchecked([&](BaseSdk& s) { s.CrossAction(action, crossInfo, sceneId); });
}
std::string KestroSdk::GetCrossRewardMessage(const std::string& key) {
  return ForwardUnchecked([&](BaseSdk& s) { return s.GetCrossRewardMessage(key); });
}
bool KestroSdk::IsAvailableNewVersion() {
  return ForwardUnchecked([&](BaseSdk& s) { return s.IsAvailableNewVersion(); });
}
void KestroSdk::StartUpdateNewVersion() {
  ForwardUnchecked([&](BaseSdk& s) { s.StartUpdateNewVersion(); });
}

// --- Android assets ---
std::vector<std::string> KestroSdk::GetAndroidAssetsFiles(const std::string& dir) {
  // The result comes from BaseSdk's own listing, so an unbound facade and a channel that does not
  // override the method list the same files. The temporary object lives until the call is done,
  // and the list is returned by value.
  return ForwardOr([&](BaseSdk& s) { return s.GetAndroidAssetsFiles(dir); },
                   [&] { return DefaultAssetListing().GetAndroidAssetsFiles(dir); });
}
std::vector<std::string> KestroSdk::GetAAAndroidBundleFiles() {
  // Needs no capture, as there is no directory to pass on. Otherwise it works like the listing
  // above, with a new object for each call.
  return ForwardOr([&](BaseSdk& s) { return s.GetAAAndroidBundleFiles(); },
                   [] { return DefaultAssetListing().GetAAAndroidBundleFiles(); });
}

}  // namespace Kestro

namespace KestroHttpModel {
// Lets a ranking entry open its own video without holding a pointer to the facade, which is looked
// up when the call is made. It then follows the facade's rule for this call, so with nothing bound
// no callback runs.
void VideoRankItem::NavigateToVideoView(Kestro::Action success, Kestro::Action fail,
                                        Kestro::Action complete) const {
  Kestro::KestroSdk::Instance().NavigateToVideoView(videoId, std::move(success), std::move(fail),
                                                    std::move(complete));
}
}  // namespace KestroHttpModel
