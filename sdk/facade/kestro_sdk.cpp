/*
 * Creates the SDK facade, binds the configured channel's implementation to it, and carries its
 * toast, version, login and delayed-callback operations. The first Instance installs the hooks of
 * the lower layers, adds the component to a new scene object, publishes the pointer and then runs
 * Init, which calls the archive starter, looks for the debug file and builds the implementation by
 * class name. After that, operations reach _sdk through Forward or ForwardOr. Classes looked up by
 * name have to be registered before that first Instance.
 */
#include "sdk/facade/kestro_sdk.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/platform.h"
#include "sdk/channel/mini/mini_game_manager.h"
#include "sdk/channel/panels/kestro_test_sdk.h"
#include "sdk/config/app_config.h"
#include "sdk/config/common_tool.h"
#include "sdk/default/demo_sdk.h"
#include "sdk/default/toast_gui.h"
#include "sdk/facade/pay_result.h"
#include "sdk/services/facade_calls.h"
#include "sdk/core/sdk_text.h"
#include "sdk/core/log_mask.h"

namespace Kestro {

// Without the two result classes, BuildSdkInstance throws SdkClassError for a channel that has a
// binding; a missing channel class only leads to the DemoSdk fallback.
void RegisterSdkCoreClasses() {
  ClassRegistry::Register<DemoSdk>();
  ClassRegistry::Register<KestroTestSdk>();
  PelSDK::RegisterMiniGameClasses();
  ClassRegistry::Register<KestroSdkPayResult>();
  ClassRegistry::Register<KestroSdkGiftResult>();
}

namespace {
// A function-local static is built on first use, so a starter can be installed from another file's
// static initialisation whatever the order. The default ignores the binding and always starts the
// server.
KestroSdk::LocalArchiveStarter& ArchiveStarter() {
  static KestroSdk::LocalArchiveStarter s = [](KestroSdk& sdk, const SDKBindingItem*) {
    sdk.StartLocalHostCloudArchiveServer();
  };
  return s;
}
}  // namespace

KestroSdk::~KestroSdk() {
  KestroSdk* self = this;
  // Clears the pointer only if it still names this object. After SetInstanceNull a newer facade
  // may be registered, and destroying the old one must not unregister it.
  _instance.compare_exchange_strong(self, nullptr);
}

// The layers below the facade reach these operations through hooks of their
// own folders, installed when the facade is created; each asks for the
// facade when it is called, as a direct call would.
void KestroSdk::InstallFacadeCalls() {
  CommonTool::BoundChannelName = [] { return Instance().GetChannelName(); };
  FacadeCalls::httpGet = [](const std::string& url, HttpGetSuccess ok, HttpFail fail,
                            const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
    Instance().HttpGet(url, std::move(ok), std::move(fail), header, timeOut);
  };
  FacadeCalls::httpPost = [](const std::string& url, const std::string& data,
                             HttpPostSuccess ok, HttpFail fail,
                             const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
    Instance().HttpPost(url, data, std::move(ok), std::move(fail), header, timeOut);
  };
  FacadeCalls::showToast = [](const std::string& text, float seconds) {
    Instance().ShowToast(text, false, seconds);
  };
}

KestroSdk& KestroSdk::Instance() {
  // Unlocked first look; a facade that exists may be handed to any thread.
  KestroSdk* p = _instance.load(std::memory_order_acquire);
  // Off the main thread an existing pointer is returned without asking IsAlive; on it, a facade
  // whose object was removed is replaced by a new one.
  const bool mainThread = engine::MainThread::IsMainThread();
  if (p && (!mainThread || p->IsAlive())) return *p;
  std::lock_guard<std::recursive_mutex> lock(_lock);
  // Looked up again under the lock: a thread that waited while the main thread was creating the
  // facade finds it here instead of throwing.
  p = _instance.load(std::memory_order_acquire);
  if (p && (!mainThread || p->IsAlive())) return *p;
  if (!mainThread)
    throw std::logic_error(
        "KestroSdk.Instance: the SDK facade does not exist yet and is only created on the main "
        "thread");
  // Installed before Init, so the hooks are in place when the implementation's OnCreate runs.
  InstallFacadeCalls();
  engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
  KestroSdk& sdk = o.Add<KestroSdk>();
  // Stored before Init, so start-up code that asks for Instance (the
  // implementation's OnCreate) gets the facade being started.
  _instance.store(&sdk, std::memory_order_release);
  sdk.Init();
  return sdk;
}

bool KestroSdk::HasInstance() {
  KestroSdk* p = _instance.load(std::memory_order_acquire);
  return p && p->IsAlive();
}

void KestroSdk::SetInstanceNull() {
  _instance.store(nullptr, std::memory_order_release);
}

// The order matters: the debug switch is settled before BuildSdkInstance, so SDK log lines written
// during OnCreate are not lost when the debug file is present.
void KestroSdk::Init() {
  engine::Engine::Current().KeepAcrossScenes(&Object());
  InitializeLocalHostCloudArchiveServer();
  engine::Log::Info("[KestroSdk] Channel:" + ValueText(AppConfig::CHANNEL()));
  TryOpenDebugMode();
  BuildSdkInstance();
}

AppChannel KestroSdk::Channel() const {
  return AppConfig::CHANNEL();
}

void KestroSdk::SetLocalArchiveStarter(LocalArchiveStarter starter) {
  ArchiveStarter() = std::move(starter);
}

void KestroSdk::InitializeLocalHostCloudArchiveServer() {
  // An empty starter means no server is started. The binding passed on is null for a channel
  // without a row, so a starter that reads it must check.
  if (ArchiveStarter()) ArchiveStarter()(*this, FindSdkBinding(AppConfig::CHANNEL()));
}

void KestroSdk::TryOpenDebugMode() {
  if (!engine::Platform::IsAndroid()) return;
  namespace fs = std::filesystem;
  fs::path data = fs::path(engine::Platform::DataDir()).lexically_normal();
  if (!data.has_filename()) data = data.parent_path();  // "dir/" -> "dir"
  fs::path above = data;
  // Climbs four folders: /storage/emulated/0/Android/data/app/files gives /storage/emulated/0. The
  // trailing slash had to go first, or it would use up one of the four steps.
  for (int i = 0; i < 4; ++i) above = above.parent_path();
  const fs::path a = above / DEBUG_FILE_NAME;
  const fs::path b = data / DEBUG_FILE_NAME;
  // With an error code, exists reports a folder that cannot be read as false instead of throwing
  // during start-up.
  std::error_code ec;
  if (fs::exists(a, ec) || fs::exists(b, ec)) {
    engine::Log::Info("发现kestrosdk_debug.bin or kestrosdk_debug.txt 开启动态调试模式");
    LOG_MODE = true;
  }
}

void KestroSdk::BuildSdkInstance() {
  const AppChannel channel = AppConfig::CHANNEL();
  if (const SDKBindingItem* row = FindSdkBinding(channel)) {
    auto payResult = CreateInstance<IOnPayResult>(PAY_RESULT_CLASS_NAME);
    auto giftResult = CreateInstance<IOnGiftResult>(GIFT_RESULT_CLASS_NAME);
    _sdkListener = std::make_shared<BaskSdkListener>(payResult, giftResult);
    if (std::unique_ptr<SdkObject> obj = ClassRegistry::Create(row->ClassFullName)) {
      engine::Log::Info("[KESTRO_CORE_TOOL] 构建sdk实例 " + row->ClassFullName);
      // obj gives up ownership only after the cast succeeds; an object of the wrong type stays
      // with it and is deleted, and _sdk remains null for the fallback below.
      if (auto* sdk = dynamic_cast<BaseSdk*>(obj.get())) {
        obj.release();
        _sdk.reset(sdk);
      }
    }
    if (!_sdk) {
      // The row names a class this build does not contain (or one that is
      // no channel implementation): the game still gets an implementation.
      engine::Log::Error("[KESTRO_CORE_TOOL] 未找到SDK Class " + row->ClassFullName +
                         " Channel:" + ValueText(channel) + " 采用默认实现：DemoSdk");
      _sdk = std::make_unique<DemoSdk>();
    }
  } else {
    engine::Log::Error("未绑定SDK Class Channel:" + ValueText(channel) + " 采用默认实现：DemoSdk");
    _sdk = std::make_unique<DemoSdk>();
  }
  // Called last, with _sdk already set, so an implementation that calls back into the facade from
  // OnCreate reaches itself.
  _sdk->OnCreate(_sdkListener);
}

BaseSdk& KestroSdk::Bound() {
  if (!_sdk) throw SdkNotBoundError("KestroSdk: no channel implementation is bound");
  return *_sdk;
}

void KestroSdk::Log(const std::string& conent) { SdkLog::Write(conent); }

// With nothing bound, the overlay shows the text and blocksRaycasts has no effect. Either way the
// result is the id given by whoever showed the toast.
int32_t KestroSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
  return ForwardOr([&](BaseSdk& s) { return s.ShowToast(text, blocksRaycasts, duration); },
                   [&] { return ToastGUI::Instance().ShowToast(text, duration); });
}

// Joins the parts as version.time_abbreviation_buildtype: "1.0", "T", "x" and Release give
// "1.0.T_x_release".
std::string KestroSdk::GetVersionCode() {
  const SDKBindingItem* row = FindSdkBinding(AppConfig::CHANNEL());
  const std::string abbreviation = row ? row->Abbreviation : "unknown";
  std::string buildType = ValueText(AppConfig::BUILD_TYPE());
  std::transform(buildType.begin(), buildType.end(), buildType.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string result = AppConfig::VERSION() + "." + AppConfig::BUILD_DATE_TIME() + "_" +
                             abbreviation + "_" + buildType;
  Log("[SDK调用成功] GetVersionCode result：" + result);
  return result;
}

// --- start-up ---
void KestroSdk::InitSdk(Action success, Action fail) {
  Forward([&](BaseSdk& s) { s.InitSdk(success, fail); });
}
void KestroSdk::LoginGoogle(Callback<std::string, std::string> success, Action fail) {
  Forward([&](BaseSdk& s) { s.LoginGoogle(success, fail); });
}
void KestroSdk::Login(Action success, Action fail) {
  Forward([&](BaseSdk& s) { s.Login(success, fail); });
}

ChannelName KestroSdk::GetChannelName() {
  return ForwardOr([&](BaseSdk& s) { return s.GetChannelName(); },
                   [] { return ChannelName::Unknown; });
}

// --- delayed callbacks ---
void KestroSdk::StartDelayedCallback(float delay, Action callback) {
  // Refused here because DelayedExecutionTask calls the callback without a check of its own.
  if (!callback) {
    Log("Callback is null. No action will be executed.");
    return;
  }
  StartRoutine(DelayedExecutionTask(delay, std::move(callback)));
}

// The callback is taken by value, so it lives in the coroutine's frame across the wait; a
// reference could outlive the caller's object.
engine::Routine KestroSdk::DelayedExecutionTask(float delay, Action callback) {
  co_await engine::GameSeconds(delay);
  callback();
}

void KestroSdk::WaitTo(float time, Action callback) {
  StartRoutine(IeWaitTo(time, std::move(callback)));
}

engine::Routine KestroSdk::IeWaitTo(float time, Action callback) {
  co_await engine::GameSeconds(time);
  // WaitTo accepts an empty callback: the wait still runs and then nothing is called.
  if (callback) callback();
}

}  // namespace Kestro
