// KestroSdk: the one entry point of the SDK layer.
//
//   Kestro::KestroSdk& sdk = Kestro::KestroSdk::Instance();
//   sdk.InitSdk([] { /* ready */ }, [] { /* failed */ });
//   if (sdk.GetIntersFlag()) sdk.ShowInters();
//
// The first Instance creates the facade on a persistent scene object
// "KestroSdk", reads the channel from the configuration asset, binds the
// channel's implementation (a BaseSdk created by class name; DemoSdk when
// the channel has no binding or its class is not in the build) and from
// then on forwards every operation to it.
//
// Threads: call everything on the main thread. Instance may be read from
// any thread once the facade exists; the first Instance must come from the
// main thread (it creates a scene object), and off it throws logic_error.
// Events may be subscribed to from any thread.
//
// Each family of operations lives in its own kestro_sdk_<family>.cpp and
// is written with the forwarding forms below (Forward, ForwardOr,
// ForwardUnchecked), one line per operation.
//
// With no channel implementation bound (only after a failed binding), an
// operation answers the zero of its result and calls no callback, unless
// its declaration says "Unbound:" otherwise.
//
// Sections of KestroSdk, in order:
//   class-wide state and events; entry and lifecycle; the SDK log, toast,
//   version; start-up (InitSdk, Login); delayed callbacks; advertising;
//   analytics; payments; platform features; remote and CDN configuration;
//   network services and cloud archive; the forwarding forms (protected).
// Below the class: SdkToast, the class-wide toast entry.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "sdk/config/app_channel.h"
#include "sdk/default/base_sdk.h"
#include "sdk/core/class_registry.h"
#include "sdk/core/sdk_log.h"
#include "sdk/facade/sdk_bindings.h"
#include "sdk/core/sdk_event.h"
#include "sdk/core/sdk_types.h"

namespace Kestro {

class ZHttpClient;
class LocalHostCloudArchiveServer;

// A class found by name that does not have the required type.
class SdkClassError : public std::runtime_error {
 public:
  explicit SdkClassError(const std::string& what) : std::runtime_error(what) {}
};

// An operation that calls the implementation without asking whether one is
// bound, called while none is.
class SdkNotBoundError : public std::logic_error {
 public:
  explicit SdkNotBoundError(const std::string& what) : std::logic_error(what) {}
};

class KestroSdk : public engine::Component {
 public:
  static constexpr const char* PAY_RESULT_CLASS_NAME = "Kestro.KestroSdkPayResult";
  static constexpr const char* GIFT_RESULT_CLASS_NAME = "Kestro.KestroSdkGiftResult";
  static constexpr const char* OBJECT_NAME = "KestroSdk";
  static constexpr const char* DEBUG_FILE_NAME = "kestrosdk_debug.bin";

  // --- class-wide state ---
  // The SDK log's debug switch (sdk/core/sdk_log.h), under the facade's name.
  static inline std::atomic<bool>& LOG_MODE = SdkLog::enabled;
  static inline std::atomic<bool> UserPropertyIsEnable{true};
  static inline SdkEvent<> OnVideoRewardSuccessEvent;
  static inline SdkEvent<bool> OnIOSPauseGameEvent;
  static inline SdkEvent<> OnRecordCompleteEvent;
  static inline SdkEvent<> OnCloudArchiveSyncBeginEvent;
  static inline SdkEvent<> OnCloudArchiveSyncEndEvent;

  // --- entry and lifecycle ---
  static KestroSdk& Instance();
  // Hands the facade's HTTP, toast and channel-name operations down to the
  // folders below it (done when the facade is created).
  static void InstallFacadeCalls();
  // A removed scene object counts as none.
  static bool HasInstance();
  // Forgets the facade; its object is left alone and the next Instance
  // builds a new one.
  static void SetInstanceNull();

  void Init();
  void Build() {}
  AppChannel Channel() const;
  bool IsDevelopment() const { return false; }
  void TryOpenDebugMode();
  void BuildSdkInstance();
  // Starts the local archive server when the channel's binding does not
  // serve the cloud archive; the archive service installs the starter.
  void InitializeLocalHostCloudArchiveServer();
  using LocalArchiveStarter = std::function<void(KestroSdk& sdk, const SDKBindingItem* binding)>;
  static void SetLocalArchiveStarter(LocalArchiveStarter starter);

  // Creates an object by class name and checks its type; throws
  // SdkClassError "<name> 不可转为 <T>,请检查是否引入<name>" otherwise.
  template <class T>
  std::shared_ptr<T> CreateInstance(const std::string& className);

  // The SDK log: "[KESTRO_CORE] " + text to the engine log, in debug mode only.
  static void Log(const std::string& conent);

  // Unbound: the SDK's own toast overlay (ToastGUI) shows it.
  int32_t ShowToast(const std::string& text, bool blocksRaycasts = false, float duration = 1.5f);
  std::string GetVersionCode();

  // The bound implementation (null only after a failed binding).
  BaseSdk* Sdk() const { return _sdk.get(); }
  const std::shared_ptr<BaskSdkListener>& SdkListener() const { return _sdkListener; }

  // --- events raised on behalf of others ---
  static void InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent.Invoke(); }
  static void InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent.Invoke(); }
  static void InvokeIOSPauseEvent(bool isPause) { OnIOSPauseGameEvent.Invoke(isPause); }

  // --- start-up ---
  void InitSdk(Action success, Action fail = {});
  void LoginGoogle(Callback<std::string, std::string> success = {}, Action fail = {});
  void Login(Action success = {}, Action fail = {});

  // --- delayed callbacks, in game time (frozen while the time scale is 0) ---
  void StartDelayedCallback(float delay, Action callback);
  engine::Routine DelayedExecutionTask(float delay, Action callback);
  void WaitTo(float time, Action callback);
  engine::Routine IeWaitTo(float time, Action callback);

  // --- advertising ---
  void ShowVideo(const std::string& sceneName, Action success, Action fail = {});
  bool HasVideo();  // deprecated: GetVideoFlag
  bool GetVideoFlag();
  bool IsClickTriggerVideo();
  void OnRewardVideoCallBack(bool success);
  void InvokeVideoSuccess();
  void InvokeVideoFail();
  bool HasInters();  // deprecated: GetIntersFlag
  bool GetIntersFlag();
  void ShowInters(const std::string& sceneName = "unknown", Action onClose = {});
  void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose = {});
  void OnExtraCallBack(CallBackCode code, const std::string& data);
  // These three and the others marked "throws" call without asking: unbound, SdkNotBoundError.
  void ShowRewardInters(const std::string& sceneName, Action success, Action fail = {});
  bool GetRewardIntersFlag();
  bool HasRewardInters();
  void ShowBanner(BannerType bannerType);
  void HideBanner();
  bool GetNativeFlag();
  void ShowNativeAd(const std::string& scene);
  void HideNative();
  bool HasBigNative();  // deprecated: GetBigNativeFlag
  bool GetBigNativeFlag();
  void ShowBigNative();
  void ShowBigNative(const std::string& scene);
  void HideBigNative();
  void ShowFloatIconAd(float posX, float posY);
  void HideFloatIcon();
  void ShowCustomAd(int32_t type, float x, float y);
  void HideCustomAd(int32_t type);
  void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
  // Throws std::invalid_argument "未处理的类型:<pivot>" for a value outside the nine members.
  void ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y);
  void HideCustomAdPos(const std::string& sceneId);
  bool GetTemplateAdFlag();
  void ShowTemplateAd(const std::string& scene);
  void HideTemplateAd();
  bool GetNativeIconFlag();
  void ShowNativeIcon(const std::string& scene, float spx, float spy);
  void HideNativeIcon();
  bool GetNativeIcon2Flag();
  void ShowNativeIcon2(const std::string& scene, float spx, float spy);
  void HideNativeIcon2();
  bool GetBlockFlag();
  void ShowBlock(const std::string& scene);
  void HideBlock();
  bool GetNavigateBoxBannerFlag();
  void ShowNavigateBoxBanner(const std::string& scene);
  void HideNavigateBoxBanner();
  bool GetPatchAdFlag();
  void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                   float widthNormalize, float heightNormalize);
  void HidePatchAd();
  void SetADLoadingState(bool isOn);

  // --- analytics (kestro_sdk_analytics.cpp): every form reaches the
  // implementation's Track or TrackUserProperty ---
  void DotEvent(const std::string& eventName, const std::string& field,
                const std::string& value = "", EventLevel level = EventLevel::Level_0);
  void DotEvent(const std::string& eventName, const std::string& field, int32_t value,
                EventLevel level = EventLevel::Level_0);
  void DotEvent(const std::string& eventName, const std::string& field, float value,
                EventLevel level = EventLevel::Level_0);
  // A missing value is sent as the 32-bit integer 1.
  void Track(const std::string& eventName, const std::string& field, ZAny value = {},
             EventLevel level = EventLevel::Level_0);
  void Track(const std::string& eventName, const KVItems& items,
             EventLevel level = EventLevel::Level_0);
  void DoEventMultiple(const std::string& eventName, const ObjectList& keyValues);
  void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                const ObjectList& keyValues);
  void DoEventMultiple(const std::string& eventName, const KVItems& items,
                       EventLevel level = EventLevel::Level_0);
  // Dropped while UserPropertyIsEnable is false (the bag forms say so in the SDK log).
  void SetUserProperty(const ObjectList& data);
  void SetUserProperty(const KVItems& items);
  void TrackUserProperty(const std::string& property, ZAny value);
  void TrackUserProperty(const KVItems& items);
  void TrackSpecial(SpecialEventName eventName, const std::optional<KVItems>& items = std::nullopt,
                    EventLevel level = EventLevel::Level_0);
  void UmaTrackEvent(const std::string& eventId);
  void UmaTrackEvent(const std::string& eventId, const ObjectList& keyValues);
  // Alternating keys and values into a bag: a lone last key is dropped, pairs
  // with an empty or missing key are skipped, keys are the elements' text
  // forms. A repeated key throws std::invalid_argument.
  static KVItems ObjectsToKvItems(const ObjectList& keyValues);

  // --- payments (kestro_sdk_pay.cpp); outcomes travel through SdkListener ---
  void Pay(int32_t price, const std::string& productId, const std::string& productName,
           const std::string& productDesc);
  // Unbound: these two answer complete(true, {}) at once; the restore answers fail("no support").
  void RequestProductInfo(RequestProductInfoResult complete);
  void RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew = true);
  virtual void RestoreCompletedPayInfo(Action success = {}, Callback<std::string> fail = {});
  void Gift(const std::string& giftCode);
  bool CanGift();

  // --- platform features (kestro_sdk_platform.cpp) ---
  bool HasExit();
  void Exit();
  bool IsSupportExitRetention();
  void PopUpExitRetention();
  bool HasGameCounsel();
  void OpenReview();
  void OpenNativeReview();
  void OpenStore(const std::string& pkm);
  bool HasMoreGame();
  void OpenMoreGame();
  bool GetSpecialGameSwitch();
  std::string GetNetWorkCountryIso();
  DeviceType GetDeviceType();
  // Unbound: NetworkType::UnKnown.
  NetworkType GetNetworkType();
  // With nothing bound: the engine's device identifier.
  std::string GetSDKUserID();
  std::string GetSdkUID();
  std::string GetDeviceUniqueID();
  // Unbound: the screen size; the device info carries only GAID, the device identifier.
  FloatPair GetMiniGameScreenSize();
  DeviceInfo GetDeviceInfo();
  // Unbound: throws SdkNotBoundError.
  SafeRect GetSafeArea();
  void PhoneVibrate(const std::string& type);
  // Unbound: these two throw SdkNotBoundError.
  void OpenWifiSettings();
  void OpenPhoneSettings();
  bool CanRecord();
  bool StartRecord();
  // Unbound: true (nothing was recording).
  bool StopRecord();
  float GetRecordDuration();
  bool CanShareRecord();
  void ShareRecord(Action success, Callback<std::string> fail, Action cancel,
                   const std::string& title, const std::vector<std::string>& topics);
  void ClearRecord();
  // Unbound: both customer-service openers call fail().
  void OpenCustomerServiceConversation(Action success = {}, Action fail = {});
  bool HasCustomerServiceConversation();
  void OpenCustomerService(Action success = {}, Action fail = {});
  bool HasCustomerService();
  bool IsSupportShortcut();
  void CreateShortcut(Action success, Action fail = {});
  bool IsSupportCommonUse();
  void AddCommonUse(Action success, Action fail = {});
  void ShowPrivacy();
  bool IsEURegion();
  bool IsSupportPrivacyBtn();
  void Share(Action success, Callback<int32_t, std::string> fail);
  void Share(const std::optional<KVItems>& dictionary, Action success,
             Callback<int32_t, std::string> fail);
  void ShareApp(const std::string& title, const std::string& imageUrl, Action success);
  void ShareApp(const std::string& title, const std::string& imageUrl,
                const std::string& imageUrlId, Action result);
  void SetShareStyle(const std::string& title, const std::string& imageUrl,
                     const std::string& imageUrlId);
  void ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                         const std::string& imageUrlId, const std::string& query, Action success);
  void ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                        const std::string& imageUrlId, const std::string& taskId,
                        const std::string& ext, Action success);
  // Unbound: these two answer fail("not support"); the game-club data answers fail("no support").
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid,
                               const std::string& ext, Action success, Callback<std::string> fail);
  virtual void GetShareTaskDetail(const std::string& taskId,
                                  Callback<std::vector<ShareTaskDetailInfo>> success,
                                  Callback<std::string> fail);
  // Never null: a button that does nothing when the channel has none.
  std::shared_ptr<IWXGameClubBtn> CreateWXGameClubButton(
      int32_t left, int32_t top, int32_t width, int32_t height,
      const std::string& imageUrl = "images/game_club_btn.png");
  void GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                         Callback<std::vector<GameClubDataByType>> success,
                         Callback<std::string> fail);
  void GetWxGameClubDataJoinTime(Callback<int64_t> success, Callback<std::string> fail);
  void GetWxGameClubDataPostLikeNumber(Callback<int64_t> success, Callback<std::string> fail);
  void GetWxGameClubDataPostPublishNumber(Callback<int64_t> success, Callback<std::string> fail);
  void GetRankData(const RankData& rankData, Callback<std::vector<RankResponseInfo>> success,
                   Callback<std::string> fail);
  static std::vector<RankResponseInfo> ConvertToRankData(const std::vector<RankResponseInfo>& list);
  void UploadUserRankData(const UpScore& upScore, Action success, Callback<std::string> fail);
  // Unbound: these two throw SdkNotBoundError.
  void SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action);
  void ShowImRankList(const ImRankListInfo& imRankListInfo, Callback<bool, std::string> action);
  bool IsEnterFromSidebar();
  bool IsSupportSidebar();
  void NavigateToSidebar(Action success, Callback<std::string> fail);
  bool CanShareVideoToRank();
  void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                        const std::vector<std::string>& topics,
                        Callback<ShareAppSuccessResult> success, Callback<std::string> fail,
                        Action cancel);
  void RequestVideoLikeRank(const std::string& tag, Callback<KestroHttpModel::VideoRankRsp> success,
                            Callback<std::string> fail, int32_t numOfTop = 100,
                            KestroHttpModel::RankType rankType = KestroHttpModel::RankType::Month,
                            bool showToast = true);
  void RequestVideoTimeRank(const std::string& tag, Callback<KestroHttpModel::VideoRankRsp> success,
                            Callback<std::string> fail, int32_t numOfTop = 100,
                            bool showToast = true);
  void NavigateToVideoView(const std::string& videoId, Action success, Action fail,
                           Action complete);
  void SkipSubscribePage();
  void PlayMiniGameBgm(const std::string& url);
  void StopMiniGameBgm();
  void MPush_ReqItems(const std::string& planId, int32_t count, Callback<MPushReqItemsData> success,
                      Callback<std::string> fail);
  void MPush_ClickItem(const MPushContent& content, Action success, Callback<std::string> fail);
  void KTRApi_User(const std::string& route, const ZAny& body, Callback<KTRApiResponse<>> response,
                   Callback<std::string> fail);
  // Unbound: everything from here to StartUpdateNewVersion throws SdkNotBoundError.
  void GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived);
  void GetFeatureWhitelist(Callback<std::vector<std::string>> success, Action fail);
  void RequestAssetDelivery(const std::string& packName, Callback<std::string, std::string> action);
  std::string GetAssetPath(const std::string& packName);
  void RemovePack(const std::string& packName);
  void CancelPack(const std::string& packName);
  void GetSubsidyInfo(Callback<SubsidyInfoResult> success, Callback<std::string> fail);
  void StartSnapshot(Callback<SnapshotPlayerInfo> success, Callback<std::string> fail);
  void LoadSnapshot(Callback<std::string> success, Callback<std::string> fail);
  void SaveSnapshot(const std::string& data, Action success, Callback<std::string> fail);
  bool IsRequirePushPermission();
  void OpenPush();
  std::string GetPushRewardMessage(const std::string& key = "REWARD_PUSH_DATA");
  std::vector<CrossInfo> GetCrossList(const std::string& type, int32_t count);
  void CrossAction(CrossActionType action, const CrossInfo& crossInfo, const std::string& sceneId);
  std::string GetCrossRewardMessage(const std::string& key = "REWARD_CROSS_DATA");
  bool IsAvailableNewVersion();
  void StartUpdateNewVersion();
  // With nothing bound the facade lists the assets itself, as the default does.
  std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  std::vector<std::string> GetAAAndroidBundleFiles();

  // --- remote and CDN configuration (kestro_sdk_config.cpp) ---
  // Answers within timeOut seconds of game time: the channel's text, or ""
  // when it is late (a late reply is dropped).
  // Unbound: complete("") at once.
  void RequestRemoteConfig(Callback<std::string> complete, float timeOut = 8);
  // No map for a document that is the JSON text null; an empty map after an
  // HTTP or network error ("load config error" in the SDK log).
  using CdnConfigResult = Callback<std::optional<ZJsonObject>>;
  // GETs GetUrl(url) through the engine's HTTP; timeOut >= 1 limits the
  // request to that many seconds, anything less sets no limit.
  void LoadCdnConfig(const std::string& url, CdnConfigResult complete, int32_t timeOut = -1);
  engine::Routine IeLoadCdnConfig(std::string url, CdnConfigResult complete, int32_t timeOut);
  // url + "?=" + the current Unix seconds (defeats caches; appended even
  // when url already has a query).
  std::string GetUrl(const std::string& url);
  static int64_t TimeStampNow();

  // --- platform features used by the configuration ---
  // Unbound: ChannelName::Unknown.
  ChannelName GetChannelName();

  // --- network services and cloud archive (defined in sdk/services/) ---
// Unbound: CommonTool::IsSeaApp.
  bool IsSeaApp();
  // Unbound: the time, IP and area come from the SDK's own endpoint chains (HttpApi; an empty IP reads "127.0.0.1"), and HTTP goes straight through ZHttpClient.
  void GetNTP(Callback<int64_t> success, Callback<std::string> fail);
  void GetIp(Callback<std::string> success, Callback<std::string> fail);
  void GetArea(Callback<AreaData> success, Callback<std::string> fail);
  void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success, HttpFail fail,
                const std::optional<HttpHeaderMap>& header = std::nullopt, int32_t timeOut = 60);
  void HttpGet(const std::string& url, HttpGetSuccess success, HttpFail fail,
               const std::optional<HttpHeaderMap>& header = std::nullopt, int32_t timeOut = 60);
  // Created on first use and kept across scene loads.
  Kestro::ZHttpClient& ZHttpClient();
  bool UseLocalHostCloudArchiveServer();
  // What the default archive starter runs at start-up.
  void StartLocalHostCloudArchiveServer();
  // Without an archive in the channel binding (or unbound) these use the local archive server; initialise succeeds at once.
  void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  void CloudArchive_GetKeys(ArchiveKeysSuccess success, ArchiveFail fail);
  void CloudArchive_GetData(const std::string& key, ArchiveDataSuccess success, ArchiveFail fail);
  void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  void CloudArchive_UploadSync();

  ~KestroSdk() override;

 protected:
  // The forwarding rule, the one mechanism behind every forwarded operation:
  // call the bound implementation with the caller's arguments and return
  // its answer unchanged; with none bound, answer the zero of the result
  // type and call no callback. No logging, checks or catching around it.
  //
  //   bool HasNative() { return Forward([&](BaseSdk& s) { return s.HasNative(); }); }
  //
  // The per-operation exceptions are arguments on top of it: an answer of
  // the facade's own when nothing is bound (ForwardOr), or no check at all
  // (ForwardUnchecked). Lines that come before the call (a stored callback,
  // a deprecation line) are the operation's own body.
  template <class F>
  auto Forward(F&& call) -> decltype(call(std::declval<BaseSdk&>())) {
    using R = decltype(call(std::declval<BaseSdk&>()));
    if (!_sdk) return R();
    return call(*_sdk);
  }
  template <class F, class U>
  auto ForwardOr(F&& call, U&& unbound) -> decltype(call(std::declval<BaseSdk&>())) {
    if (!_sdk) return unbound();
    return call(*_sdk);
  }
  // Calls without asking; with nothing bound this is an SdkNotBoundError
  // rather than a call through nothing.
  template <class F>
  auto ForwardUnchecked(F&& call) -> decltype(call(std::declval<BaseSdk&>())) {
    return call(Bound());
  }
  BaseSdk& Bound();

 private:
  static inline std::atomic<KestroSdk*> _instance{nullptr};
  static inline std::recursive_mutex _lock;

  std::unique_ptr<BaseSdk> _sdk;
  std::shared_ptr<BaskSdkListener> _sdkListener;
  Action _videoSuccess, _videoFail, _interOnShow, _intersClose;
  engine::Ref<Kestro::ZHttpClient> _httpClient;
  engine::Ref<LocalHostCloudArchiveServer> _localHostCloudArchiveServer;
};

template <class T>
std::shared_ptr<T> KestroSdk::CreateInstance(const std::string& className) {
  std::unique_ptr<SdkObject> obj = ClassRegistry::Create(className);
  if (T* t = dynamic_cast<T*>(obj.get())) {
    obj.release();
    return std::shared_ptr<T>(t);
  }
  throw SdkClassError(className + " 不可转为 " + engine::ShortTypeName(typeid(T)) +
                      ",请检查是否引入" + className);
}

// The class-wide toast entry.
class SdkToast {
 public:
  static int32_t Toast(const std::string& text, bool blocksRaycasts = false,
                       float duration = 1.5f) {
    return KestroSdk::Instance().ShowToast(text, blocksRaycasts, duration);
  }
};

}  // namespace Kestro
