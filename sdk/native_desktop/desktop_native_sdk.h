// DesktopNativeSdk: the desktop stand-in of the channel publisher's native
// Android SDK. It is a HostBridge: it takes the bridge's numbered requests
// (ReciveMessageFromCore), answers its getters, and sends its answers as
// JSON text to the scene object "PelReceive", as the Android library does.
//
// In a window it shows real screens (login notice, banner strip,
// interstitial, rewarded video with countdown, big native card, float
// icon, lucency card, payment dialog) and answers when the player presses
// their buttons. Without a window it answers by itself after a short
// real-time delay, with the outcome chosen by Settings:
//
//   auto sdk = Kestro::DesktopNativeSdk::Install({});     // behind the asset host
//   sdk->Configure({"never"}, why);                       // script: native-sdk never
//
// Main thread only (the engine calls the bridge from its frame loop).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/host_bridge.h"

namespace engine {
class SceneObject;
class UiText;
}  // namespace engine

namespace Kestro {

class DesktopNativeScreens;

class DesktopNativeSdk : public engine::HostBridge {
 public:
  enum class Outcome {
    Succeed,  // every request succeeds (the player's choice in a window)
    Fail,     // ads fail to show, purchases and logins fail, videos earn nothing
    Never,    // no answer at all (screens stay up until pressed in a window)
    Cancel,   // the player cancels: purchases cancelled, videos skipped
  };
  struct Settings {
    Outcome outcome = Outcome::Succeed;
    double answerDelay = 0.5;  // real seconds before a headless answer
    double adLoadSeconds = 1.0;  // real seconds after start until ads are "loaded"
    double videoSeconds = 5.0;   // the rewarded video's countdown in a window
    // Sub-channel number: none of the special ones (1006, 1007, 1182, 2019, 2037).
    int32_t channel = 1041;
  };

  explicit DesktopNativeSdk(Settings settings, std::shared_ptr<engine::HostBridge> next = nullptr);
  ~DesktopNativeSdk() override;

  // Installs a stand-in behind the desktop asset listing; answers it.
  static std::shared_ptr<DesktopNativeSdk> Install(Settings settings);
  // The installed stand-in, or null.
  static DesktopNativeSdk* Installed();
  // The login notice's own words, in front of the channel's greeting. It
  // shows in the first frames of every windowed start, so the app puts its
  // characters into the first font atlas (one missing glyph rebuilds it).
  static constexpr const char* kLoginNoticePrefix = "渠道账号  ";

  static bool ParseOutcome(const std::string& text, Outcome& out);
  static const char* OutcomeName(Outcome o);
  // "success|fail|never|cancel", "delay S", "channel N", "video S",
  // "watchdog S" (the bridge's rewarded-video limit). False with why when
  // the words make no setting.
  bool Configure(const std::vector<std::string>& words, std::string& why);

  Settings settings;

  engine::HostValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<engine::HostValue>& args) override;
  engine::HostValue Call(engine::HostObject target, const std::string& method,
                         const std::vector<engine::HostValue>& args) override;
  engine::HostValue GetStaticField(const std::string& className, const std::string& field) override;

  // True when a player answers the screens (a window is open); false when
  // the stand-in answers by itself.
  bool Interactive() const;
  // One answer to "PelReceive", sent after delay real seconds.
  void Answer(int32_t type, const std::string& msg, double delay = 0);
  void AnswerAd(int32_t adType, int32_t adStatus, double delay = 0);
  // The screens and the answer queue (made on first use).
  DesktopNativeScreens& Screens();
  // Requests seen so far (type, payload), for tests and logs.
  const std::vector<std::pair<int32_t, std::string>>& Requests() const { return _requests; }

 private:
  friend class DesktopNativeScreens;
  void Request(int32_t type, const std::string& msg);
  bool AdsLoaded() const;

  std::shared_ptr<engine::HostBridge> _next;
  std::vector<std::pair<int32_t, std::string>> _requests;
  std::map<std::string, std::string> _archives;
  int _orders = 0;
  double _startRealTime = 0;
};

// The screens and the answer queue: a persistent scene object
// "NativeSdkStandIn" with its own canvas above the game's.
class DesktopNativeScreens : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "NativeSdkStandIn";

  // A call after seconds of real time (whatever the game's time scale).
  void After(double seconds, std::function<void()> fn);
  void Deliver(const std::string& json);

  void ShowLoginNotice(const std::string& text);
  void ShowBanner(bool top);
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void ShowBigNative();
  void HideBigNative();
  void ShowFloatIcon(float x, float y);
  void HideFloatIcon();
  void ShowLucency(float x, float y);
  void HideLucency();
  void ShowSplash();
  void ShowPayDialog(const std::string& productName, const std::string& productDesc,
                     int32_t price, std::function<void(bool paid)> done);

  // The open screens' button presses (the screens' own buttons call these).
  void CloseInterstitial();
  void FinishVideo(bool rewarded);
  void CloseBigNative();
  void ClosePay(bool paid);

  bool InterstitialOpen() const { return IsOpen(_inters); }
  bool VideoOpen() const { return IsOpen(_video); }
  bool PayOpen() const { return IsOpen(_pay); }

  DesktopNativeSdk* sdk = nullptr;

  void OnFrame() override;

 private:
  engine::SceneObject& Root();
  engine::SceneObject& Screen(const std::string& name, bool fullScreen);
  void Close(engine::Ref<engine::SceneObject>& screen);
  void Discard(engine::Ref<engine::SceneObject>& screen);
  static bool IsOpen(const engine::Ref<engine::SceneObject>& screen);

  struct Timed {
    double due;
    std::function<void()> fn;
  };
  std::vector<Timed> _timed;
  bool _initSent = false;
  engine::Ref<engine::SceneObject> _root, _login, _banner, _inters, _video, _bigNative, _float,
      _lucency, _splash, _pay;
  engine::Ref<engine::UiText> _videoCountdown;
  engine::Ref<engine::SceneObject> _videoClose;
  double _videoEnds = 0;
  std::function<void(bool)> _payDone;
};

}  // namespace Kestro
