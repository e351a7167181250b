// BaseSdk: the base class of every channel implementation.
//
// The facade holds one instance of a subclass and forwards each of its
// operations to the same-named virtual here. Every virtual has a default:
// one line (sometimes two) through the SDK log, then "not supported" in the
// operation's own form (false, 0, "", an empty list, a failure callback
// with a fixed text, or nothing). A channel overrides only what it offers:
//
//   class MySdk : public Kestro::BaseSdk {
//    protected:
//     void OnCreate() override {}
//    public:
//     void InitSdk(Action success, Action fail = {}) override { if (success) success(); }
//     bool HasInters() override { return true; }
//   };
//   Kestro::ClassRegistry::Register("Kestro.MySdk", [] { return std::make_unique<MySdk>(); });
//
// Callbacks are optional everywhere: a default "calls" one only when given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "sdk/config/app_channel.h"
#include "sdk/config/config_records.h"
#include "sdk/default/bask_sdk_listener.h"
#include "sdk/default/wx_game_club_btn.h"
#include "sdk/core/class_registry.h"
#include "sdk/core/kv_items.h"
#include "sdk/core/pay_types.h"
#include "sdk/core/sdk_types.h"
#include "sdk/core/zrsp.h"
#include "sdk/services/cloud_archive_records.h"
#include "sdk/services/http_records.h"
#include "sdk/services/network_records.h"

namespace Kestro {

// A forward declaration is enough here because the class names the client only through a reference
// and a Ref. The network defaults include the full type before they call it.
class ZHttpClient;

// A concrete channel must supply InitSdk and the protected OnCreate(); the rest may stay
// inherited. SdkObject is a virtual base, so a subclass that also reaches it along a second
// virtual path still holds one SdkObject, and the most derived class is the one that constructs
// it.
class BaseSdk : public virtual SdkObject {
 public:
  ~BaseSdk() override = default;

  // Empty until OnCreate(listener) has run, and empty afterwards too if null was passed in, so a
  // subclass has to test it before reporting a payment result. Ownership is shared: the listener
  // lives at least as long as this object keeps the pointer.
  std::shared_ptr<BaskSdkListener> SdkListener;

  // Stores the listener, then runs the subclass's start-up hook.
  void OnCreate(std::shared_ptr<BaskSdkListener> sdkListener) {
    // The move must come before the hook below, otherwise an OnCreate() override that reads
    // SdkListener would find the previous value. After it the parameter is empty, so use the
    // member from here on.
    SdkListener = std::move(sdkListener);
    // Dispatches to the subclass's parameterless override. A subclass that declares OnCreate()
    // hides the one-argument overload under its own type, so start-up has to call that overload
    // through a BaseSdk reference or pointer.
    OnCreate();
  }

  // --- start-up and login ---
  virtual void InitSdk(Action success, Action fail = {}) = 0;
  // Both callbacks may be left out. The inherited version runs neither of them, so a caller that
  // waits for an outcome needs an override behind this call; the same holds for Login.
  virtual void LoginGoogle(Callback<std::string, std::string> success = {}, Action fail = {});
  virtual void Login(Action success = {}, Action fail = {});

  // --- advertising ---
  virtual void ShowVideo(const std::string& sceneName, Action success, Action fail = {});
  // Query and action are separate virtuals with no link between them. A channel that overrides
  // ShowVideo but not HasVideo still answers false here, and callers that ask first will not show
  // its videos. The other Has... and Get...Flag queries in this group pair up with their Show...
  // methods in the same way.
  virtual bool HasVideo();
  virtual bool IsClickTriggerVideo();
  virtual bool HasInters();
  // Default arguments are bound by the static type of the call, not by the override. ShowInters()
  // through a BaseSdk pointer passes "unknown" even if a subclass declares another default, so
  // keep the defaults of an override equal to these.
  virtual void ShowInters(const std::string& scene = "unknown", Action onClose = {});
  virtual void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose = {});
  virtual void ShowBanner(BannerType bannerType);
  virtual void HideBanner();
  virtual bool HasBigNative();
  virtual void HideBigNative();
  virtual void ShowBigNative(const std::string& scene);
  virtual bool HasNative();
  virtual void ShowNativeAd(const std::string& scene);
  virtual void HideNative();
  virtual void ShowFloatIconAd(float posX, float posY);
  virtual void HideFloatIcon();
  virtual void ShowCustomAd(int32_t type, float x, float y);
  virtual void HideCustomAd(int32_t type);
  virtual void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x,
                               float y);
  virtual void HideCustomAdPos(const std::string& sceneId);
  virtual bool GetTemplateAdFlag();
  virtual void ShowTemplateAd(const std::string& scene);
  virtual void HideTemplateAd();
  virtual bool GetNativeIconFlag();
  virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
  virtual void HideNativeIcon();
  // A second, independent set of three: overriding the NativeIcon methods leaves these at their
  // defaults, and the base versions forward nothing from one set to the other.
  virtual bool GetNativeIcon2Flag();
  virtual void ShowNativeIcon2(const std::string& scene, float spx, float spy);
  virtual void HideNativeIcon2();
  virtual bool GetBlockFlag();
  virtual void ShowBlock(const std::string& scene);
  virtual void HideBlock();
  virtual bool GetNavigateBoxBannerFlag();
  virtual void ShowNavigateBoxBanner(const std::string& scene);
  virtual void HideNavigateBoxBanner();
  virtual bool GetPatchAdFlag();
  virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize,
                           float yNormalize, float widthNormalize, float heightNormalize);
  virtual void HidePatchAd();
  virtual void SetADLoadingState(bool isOn);

  // --- exit, store and app pages ---
  virtual bool IsSupportExitRetention();
  virtual void PopUpExitRetention();
  virtual bool HasExit();
  // Has an effect without an override, unlike its neighbours: the base version quits the
  // application. HasExit still answers false by default, so false there does not mean that calling
  // Exit does nothing.
  virtual void Exit();
  virtual ChannelName GetChannelName();
  virtual bool HasGameCounsel();
  virtual void OpenReview();
  virtual void OpenNativeReview();
  virtual void OpenStore(const std::string& pkm);

  // --- device and screen ---
  virtual std::string GetNetWorkCountryIso();
  virtual DeviceType GetDeviceType();
  virtual NetworkType GetNetworkType();
  // The three identity getters return the same device id until a channel overrides them, so a
  // default user id identifies a device and not an account: two players on one device share it.
  virtual std::string GetSDKUserID();
  virtual std::string GetSdkUID();
  virtual std::string GetDeviceUniqueID();
  virtual FloatPair GetMiniGameScreenSize();

  // --- recording ---
  virtual bool CanRecord();
  virtual bool StartRecord();
  virtual bool StopRecord();
  virtual float GetRecordDuration();
  virtual bool CanShareRecord();
  // Three possible endings, none with a default argument, so callers pass {} for those they
  // ignore. The base version takes the fail path, with a text, and leaves success and cancel
  // alone.
  virtual void ShareRecord(Action success, Callback<std::string> fail, Action cancel,
                           const std::string& title, const std::vector<std::string>& topics);
  virtual void ClearRecord();

  // --- customer service, shortcuts ---
  virtual void OpenCustomerServiceConversation(Action success = {}, Action fail = {});
  virtual bool HasCustomerServiceConversation();
  virtual void OpenCustomerService(Action success = {}, Action fail = {});
  virtual bool HasCustomerService();
  virtual bool IsSupportShortcut();
  virtual void CreateShortcut(Action success, Action fail = {});
  virtual bool IsSupportCommonUse();
  virtual void AddCommonUse(Action success, Action fail = {});

  // --- payments and gifts (results travel through SdkListener) ---
  virtual void Pay(int32_t price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc);
  virtual void RestoreCompletedPayInfo(Action success = {}, Callback<std::string> fail = {});
  virtual void RequestProductInfo(RequestProductInfoResult complete);
  virtual void RequestSubscribeStates(RequestSubscribeStatesResult complete,
                                      bool requestNew = true);
  virtual void Gift(const std::string& giftCode);
  virtual bool CanGift();

  // --- analytics ---
  virtual void DotEvent(const std::string& eventName, const std::string& field,
                        const std::string& value = "", EventLevel level = EventLevel::Level_0);
  // The overloads are picked by the type of value. DotEvent("a", "b") reaches the string form, the
  // one with a default value; 3 reaches this form and 3.0f the next. A plain 3.0 is a double,
  // converts equally well to int32_t and float, and does not compile.
  virtual void DotEvent(const std::string& eventName, const std::string& field, int32_t value,
                        EventLevel level = EventLevel::Level_0);
  virtual void DotEvent(const std::string& eventName, const std::string& field, float value,
                        EventLevel level = EventLevel::Level_0);
  virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const ObjectList& keyValues);
  virtual void DoEventMultiple(const std::string& eventName, const ObjectList& keyValues);
  // Overloads share a name, so a subclass that overrides one of them hides the others for calls
  // made through its own type. A using-declaration for the BaseSdk name brings them back;
  // DotEvent, SetUserProperty and UmaTrackEvent need the same care.
  virtual void DoEventMultiple(const std::string& eventName, const KVItems& items,
                               EventLevel level = EventLevel::Level_0);
  virtual void SetUserProperty(const ObjectList& data);
  virtual void SetUserProperty(const KVItems& items);
  virtual void TrackUserProperty(const KVItems& items);
  virtual void Track(const std::string& eventName, const KVItems& items,
                     EventLevel level = EventLevel::Level_0);
  // std::nullopt means that no items were given, which an override can tell apart from an empty
  // KVItems; test the optional before dereferencing it.
  virtual void TrackSpecial(SpecialEventName eventName,
                            const std::optional<KVItems>& items = std::nullopt,
                            EventLevel level = EventLevel::Level_0);

  // --- sharing and social ---
  virtual void Share(const std::optional<KVItems>& dictionary, Action success,
                     Callback<int32_t, std::string> fail);
  virtual void ShareApp(const std::string& title, const std::string& imageUrl,
                        const std::string& imageUrlId, Action result);
  virtual void SetShareStyle(const std::string& title, const std::string& imageUrl,
                             const std::string& imageUrlId);
  virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                 const std::string& imageUrlId, const std::string& query,
                                 Action success);
  virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                const std::string& imageUrlId, const std::string& taskId,
                                const std::string& ext, Action success);
  // The caller shares ownership of the button, so it has to keep the pointer for as long as it
  // uses it. The image path applies when a call through this type leaves out the fifth argument.
  virtual std::shared_ptr<IWXGameClubBtn> CreateWXGameClubButton(
      int32_t left, int32_t top, int32_t width, int32_t height,
      const std::string& imageUrl = "images/game_club_btn.png");
  virtual void GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                 Callback<std::vector<GameClubDataByType>> success,
                                 Callback<std::string> fail);
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid,
                               const std::string& ext, Action success, Callback<std::string> fail);
  virtual void GetShareTaskDetail(const std::string& taskId,
                                  Callback<std::vector<ShareTaskDetailInfo>> success,
                                  Callback<std::string> fail);
  virtual void GetRankData(const RankData& rankData,
                           Callback<std::vector<RankResponseInfo>> success,
                           Callback<std::string> fail);
  virtual void UploadUserRankData(const UpScore& upScore, Action success,
                                  Callback<std::string> fail);

  // --- remote configuration, mini-game services ---
  virtual void RequestRemoteConfig(Callback<std::string> complete);
  virtual void PlayMiniGameBgm(const std::string& url);
  virtual void StopMiniGameBgm();
  virtual void UmaTrackEvent(const std::string& eventId);
  virtual void UmaTrackEvent(const std::string& eventId, const ObjectList& keyValues);

  // --- network, toast, cloud archive (defaults in sdk/services/) ---
  virtual void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                        HttpFail fail, const std::optional<HttpHeaderMap>& header = std::nullopt,
                        int32_t timeOut = 60);
  // A missing header map is std::nullopt, distinct from a map without entries. The default GetArea
  // is handed this method for its requests, so an override changes the transport of that lookup
  // too.
  virtual void HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
                       const std::optional<HttpHeaderMap>& header = std::nullopt, int32_t timeOut = 60);
  // The base version does not use blocksRaycasts; the flag counts only with an override that
  // honours it.
  virtual int32_t ShowToast(const std::string& text, bool blocksRaycasts = false,
                            float duration = 1.5f);
  virtual void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  virtual void CloudArchive_GetKeys(ArchiveKeysSuccess success, ArchiveFail fail);
  virtual void CloudArchive_GetData(const std::string& key, ArchiveDataSuccess success,
                                    ArchiveFail fail);
  virtual void CloudArchive_SetData(const std::string& key, int64_t version,
                                    const std::string& content);
  virtual void CloudArchive_UploadSync();
  // Also an input of the default GetArea, which receives it as a step and asks through the virtual
  // call, so an override here reaches the area lookup.
  virtual bool IsSeaApp();
  virtual void GetNTP(Callback<int64_t> success, Callback<std::string> fail);
  virtual void GetIp(Callback<std::string> success, Callback<std::string> fail);
  virtual void GetArea(Callback<AreaData> success, Callback<std::string> fail);
  // The client behind HttpGet/HttpPost: created on first use, kept across scene loads.
  Kestro::ZHttpClient& ZHttpClient();

  virtual bool HasMoreGame();
  virtual void OpenMoreGame();
  virtual void MPush_ReqItems(const std::string& planId, int32_t count,
                              Callback<MPushReqItemsData> success, Callback<std::string> fail);
  virtual void MPush_ClickItem(const MPushContent& content, Action success,
                               Callback<std::string> fail);
  // response receives the untyped wrapper, which is built without looking at the body. Check
  // IsSuccess() before ReadBodyAs<T>(), because that parses whatever text arrived; ToResponse<T>()
  // makes the check itself and leaves Body value-initialised unless the status is 200.
  virtual void KTRApi_User(const std::string& route, const ZAny& body,
                           Callback<KTRApiResponse<>> response, Callback<std::string> fail);
  virtual bool GetSpecialGameSwitch();
  virtual bool IsEnterFromSidebar();
  virtual bool IsSupportSidebar();
  virtual void NavigateToSidebar(Action success, Callback<std::string> fail);
  virtual bool CanShareVideoToRank();
  virtual void ShareVideoToRank(const std::string& title, const std::string& desc,
                                const std::string& tag, const std::vector<std::string>& topics,
                                Callback<ShareAppSuccessResult> success, Callback<std::string> fail,
                                Action cancel);
  virtual void RequestVideoLikeRank(
      const std::string& tag, Callback<KestroHttpModel::VideoRankRsp> success,
      Callback<std::string> fail, int32_t numOfTop = 100,
      KestroHttpModel::RankType rankType = KestroHttpModel::RankType::Month, bool showToast = true);
  virtual void RequestVideoTimeRank(const std::string& tag,
                                    Callback<KestroHttpModel::VideoRankRsp> success,
                                    Callback<std::string> fail, int32_t numOfTop = 100,
                                    bool showToast = true);
  // complete is the ending to use for cleanup: the base version runs it after fail, so the same
  // cleanup need not be repeated in fail.
  virtual void NavigateToVideoView(const std::string& videoId, Action success, Action fail,
                                   Action complete);
  virtual void SkipSubscribePage();

  // --- assets, privacy, settings pages ---
  virtual std::vector<std::string> GetAAAndroidBundleFiles();
  // Returns an empty list both when nothing is there and when the lookup cannot be made, so an
  // empty answer is no proof that dir is empty.
  virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  virtual void ShowPrivacy();
  virtual bool IsEURegion();
  virtual void GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived);
  virtual bool IsSupportPrivacyBtn();
  virtual void OpenWifiSettings();
  virtual void OpenPhoneSettings();
  virtual void PhoneVibrate(const std::string& type);
  virtual void GetFeatureWhitelist(Callback<std::vector<std::string>> success, Action fail);
  virtual void SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action);
  virtual void ShowImRankList(const ImRankListInfo& imRankListInfo,
                              Callback<bool, std::string> action);
  virtual void RequestAssetDelivery(const std::string& packName,
                                    Callback<std::string, std::string> action);
  virtual std::string GetAssetPath(const std::string& packName);
  virtual void RemovePack(const std::string& packName);
  virtual void CancelPack(const std::string& packName);
  virtual DeviceInfo GetDeviceInfo();
  virtual void GetSubsidyInfo(Callback<SubsidyInfoResult> success, Callback<std::string> fail);
  virtual SafeRect GetSafeArea();

  // --- rewarded interstitial, snapshots, push, cross promotion, updates ---
  virtual void ShowRewardInters(const std::string& sceneName, Action success, Action fail = {});
  virtual bool HasRewardInters();
  virtual void StartSnapshot(Callback<SnapshotPlayerInfo> success, Callback<std::string> fail);
  virtual void LoadSnapshot(Callback<std::string> success, Callback<std::string> fail);
  virtual void SaveSnapshot(const std::string& data, Action success, Callback<std::string> fail);
  virtual bool IsRequirePushPermission();
  virtual void OpenPush();
  virtual std::string GetPushRewardMessage(const std::string& key = "REWARD_PUSH_DATA");
  virtual std::vector<CrossInfo> GetCrossList(const std::string& type, int32_t count);
  virtual void CrossAction(CrossActionType action, const CrossInfo& crossInfo,
                           const std::string& sceneId);
  virtual std::string GetCrossRewardMessage(const std::string& key = "REWARD_CROSS_DATA");
  virtual bool IsAvailableNewVersion();
  virtual void StartUpdateNewVersion();

 protected:
  // The subclass's start-up hook; SdkListener is set when it runs.
  virtual void OnCreate() = 0;
  // Writes through the SDK log (debug mode only).
  static void Log(const std::string& text);

 private:
  // Empty until the first ZHttpClient() call, which hands it to Ensure to be filled. It is
  // private, so subclasses reach the client through that method and do not come upon an empty Ref.
  engine::Ref<Kestro::ZHttpClient> _httpClient;
};

// The name of the host class whose static field "currentActivity" is the
// running Android activity (the start of the asset-listing call chain).
inline constexpr const char* kHostPlayerClass = "com.transport3d.host.GameActivity";

}  // namespace Kestro
