// Test support for the SDK and its users: a headless world with the SDK's
// class-wide state reset, the configuration asset registered, and a private
// data directory (so the debug switch never sees a real one).
//
//   SdkTestWorld s;                      // channel Pel, debug log off
//   s.SetConfig({{"CHANNEL", 21}, {"BUILD_TYPE", 2}});
//   s.Register<MySdk>("Kestro.PelSdk");
//
// Header-only and used by tests alone.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "engine/platform/resources.h"
#include "engine/testing/test_world.h"
#include "sdk/config/app_config.h"
#include "sdk/config/ktr_channels.h"
#include "sdk/default/toast_gui.h"
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/zjson.h"

namespace Kestro::testing {

// A channel implementation that records what reaches it. Behaviour for the
// next instance is set through `script` (reset by SdkTestWorld).
struct RecordingScript {
  bool initSucceeds = true;
  bool loginSucceeds = true;
  bool intersReady = false;
  ChannelName channelName = ChannelName::Unknown;
};

class RecordingSdk : public BaseSdk {
 public:
  static inline RecordingScript script;
  static inline RecordingSdk* last = nullptr;

  std::vector<std::string> calls;
  int onCreateCount = 0;
  bool listenerSetAtCreate = false;
  KestroSdk* instanceDuringCreate = nullptr;

  RecordingSdk() { last = this; }
  ~RecordingSdk() override {
    if (last == this) last = nullptr;
  }

  void InitSdk(Action success, Action fail) override {
    calls.push_back("InitSdk");
    if (script.initSucceeds && success) success();
    if (!script.initSucceeds && fail) fail();
  }
  void Login(Action success, Action fail) override {
    calls.push_back("Login");
    if (script.loginSucceeds && success) success();
    if (!script.loginSucceeds && fail) fail();
  }
  bool HasInters() override {
    calls.push_back("HasInters");
    return script.intersReady;
  }
  void ShowInters(const std::string& scene, Action onClose) override {
    calls.push_back("ShowInters(" + scene + (onClose ? ", onClose)" : ")"));
  }
  void ShowBanner(BannerType t) override {
    calls.push_back("ShowBanner(" + std::string(EnumName(t)) + ")");
  }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowCustomAdPos(const std::string& sceneId, float px, float py, float x, float y) override {
    calls.push_back("ShowCustomAdPos(" + sceneId + "," + engine::ToText(px) + "," +
                    engine::ToText(py) + "," + engine::ToText(x) + "," + engine::ToText(y) + ")");
  }
  ChannelName GetChannelName() override { return script.channelName; }

 protected:
  void OnCreate() override {
    ++onCreateCount;
    listenerSetAtCreate = SdkListener != nullptr;
    instanceDuringCreate = &KestroSdk::Instance();
  }
};

class SdkTestWorld {
 public:
  engine::TestWorld w;
  std::filesystem::path root;     // removed at the end
  std::filesystem::path dataDir;  // four levels below root

  SdkTestWorld() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("kestro_sdk_test_" + std::to_string(rd()));
    dataDir = root / "a" / "b" / "c" / "d";
    std::filesystem::create_directories(dataDir);
    engine::Platform::SetDataDir(dataDir.string());
    ResetClassWideState();
    RecordingSdk::script = RecordingScript{};
    SetConfig(ZNode::object());
  }
  ~SdkTestWorld() {
    for (const std::string& name : registered_) ClassRegistry::Unregister(name);
    RegisterSdkCoreClasses();
    for (const std::string& name : resources_) engine::Resources::RemoveAdded(name);
    ResetClassWideState();
    engine::HostBridge::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The configuration asset: the shipped defaults with these members replaced.
  void SetConfig(const ZNode& overrides) {
    ZNode config = ZNode::object();
    if (auto text = ShippedConfig()) config = ZJson::Parse(*text);
    for (auto it = overrides.begin(); it != overrides.end(); ++it) config[it.key()] = it.value();
    AddResource(AppConfigAsset::RESOURCE_NAME, "json", ZJson::Dump(config));
  }
  void SetChannel(AppChannel c) { SetConfig({{"CHANNEL", static_cast<int>(c)}}); }

  void AddResource(const std::string& name, const std::string& ext, const std::string& text) {
    engine::Resources::AddText(name, ext, text);
    resources_.push_back(name);
  }

  // The recording implementation bound to the shipped channel (Pel).
  void BindRecording() { Register<RecordingSdk>("Kestro.PelSdk"); }

  // Registers T under a class name for this test only.
  template <class T>
  void Register(const std::string& fullName) {
    ClassRegistry::Register(fullName, [] { return std::unique_ptr<SdkObject>(new T()); });
    registered_.push_back(fullName);
  }
  void Register(const std::string& fullName, ClassRegistry::Factory f) {
    ClassRegistry::Register(fullName, std::move(f));
    registered_.push_back(fullName);
  }

  static void ResetClassWideState() {
    KestroSdk::SetInstanceNull();
    KestroSdk::InstallFacadeCalls();
    KestroSdk::LOG_MODE = false;
    KestroSdk::UserPropertyIsEnable = true;
    KestroSdk::OnVideoRewardSuccessEvent.Clear();
    KestroSdk::OnIOSPauseGameEvent.Clear();
    KestroSdk::OnRecordCompleteEvent.Clear();
    KestroSdk::OnCloudArchiveSyncBeginEvent.Clear();
    KestroSdk::OnCloudArchiveSyncEndEvent.Clear();
    KTRChannels::Reset();
    engine::Http::SetNetworkReachable(true);
    ToastGUI::SetTextMeasure(nullptr);
    engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::Android);
  }

 private:
  // The bundled asset when the build embeds one (our additions removed).
  std::optional<std::string> ShippedConfig() {
    engine::Resources::RemoveAdded(AppConfigAsset::RESOURCE_NAME);
    return engine::Resources::LoadText(AppConfigAsset::RESOURCE_NAME);
  }

  std::vector<std::string> registered_;
  std::vector<std::string> resources_;
};

}  // namespace Kestro::testing
