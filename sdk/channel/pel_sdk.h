// PelSdk: the channel implementation "Kestro.PelSdk" that the facade binds
// for the Pel channel. It never talks to the publisher's native SDK itself:
// every operation goes through the bridge (PelSDK::PelSDKManager), and the
// answers come back through the result callbacks registered by OnCreate.
//
//   Kestro::RegisterChannelClasses();   // before the first KestroSdk::Instance()
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/channel/android_host_activity.h"
#include "sdk/default/base_sdk.h"
#include "sdk/core/action_handler.h"

namespace Kestro {

class PelSdk : public BaseSdk {
 public:
  void InitSdk(Action success, Action fail = {}) override;
  void Login(Action success = {}, Action fail = {}) override;

  void ShowVideo(const std::string& sceneName, Action success, Action fail = {}) override;
  bool HasVideo() override;
  bool HasInters() override;
  void ShowInters(const std::string& scene = "unknown", Action onClose = {}) override;
  void ShowBanner(BannerType bannerType) override;
  void HideBanner() override;
  bool HasBigNative() override;
  void ShowBigNative(const std::string& scene) override;
  void HideBigNative() override;
  void ShowFloatIconAd(float posX, float posY) override;
  void HideFloatIcon() override;

  bool IsSupportExitRetention() override;
  void PopUpExitRetention() override;
  bool HasExit() override;
  void Exit() override;
  ChannelName GetChannelName() override;
  bool HasGameCounsel() override;
  bool HasMoreGame() override;
  void OpenMoreGame() override;
  bool GetSpecialGameSwitch() override;

  void Pay(int32_t price, const std::string& productId, const std::string& productName,
           const std::string& productDesc) override;
  bool CanGift() override;
  void Gift(const std::string& giftCode) override;

  void Track(const std::string& eventName, const KVItems& items,
             EventLevel level = EventLevel::Level_0) override;
  void TrackUserProperty(const KVItems& items) override;

  // --- results registered by OnCreate ---
  void OnLoginResult(bool ok);
  void OnLoginOut();
  void OnPayCallback(int32_t code, const std::string& productId, const std::string& orderId);
  void OnGiftCallBack(int32_t propNumber, const std::string& propType, const std::string& msg);

  const AndroidHostActivity* HostActivity() const { return _hostActivity.get(); }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<ActionHandler<>> _loginSuccess;
  std::shared_ptr<ActionHandler<>> _loginFail;
  std::unique_ptr<AndroidHostActivity> _hostActivity;
};

// Registers the channel implementations of this build ("Kestro.PelSdk").
void RegisterChannelClasses();

}  // namespace Kestro
