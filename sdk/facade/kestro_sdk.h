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
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "sdk/config/app_channel.h"
#include "sdk/default/base_sdk.h"
#include "sdk/facade/class_registry.h"
#include "sdk/facade/sdk_bindings.h"
#include "sdk/facade/sdk_event.h"
#include "sdk/facade/sdk_types.h"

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
  static inline std::atomic<bool> LOG_MODE{false};
  static inline std::atomic<bool> UserPropertyIsEnable{true};
  static inline SdkEvent<> OnVideoRewardSuccessEvent;
  static inline SdkEvent<bool> OnIOSPauseGameEvent;
  static inline SdkEvent<> OnRecordCompleteEvent;
  static inline SdkEvent<> OnCloudArchiveSyncBeginEvent;
  static inline SdkEvent<> OnCloudArchiveSyncEndEvent;

  // --- entry and lifecycle ---
  static KestroSdk& Instance();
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

  // --- platform features used by the configuration ---
  ChannelName GetChannelName();

  // --- network services and cloud archive (defined in sdk/services/) ---
  bool IsSeaApp();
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
