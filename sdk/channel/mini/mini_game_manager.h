// MiniGameManager: the bridge's interface for mini-game builds (chosen by
// PelSDKManager when GameSetting.appChannelType is TiKTok). It hands most
// operations to the mini platform's implementation, found by class name
// ("WXInterfaceMini" for WeiXin, "TiTokInterfaceMini" for TiKTok), sends
// analytics to AnalyticsManager, and answers the channel value, the game
// kind and the custom switch from MiniSDKConfig and TovControl.
//
// Without a platform class (none registered, or one that is not a
// PelSDKInterface) it keeps PelSDKInterfaceDefault and says so in an error
// line, so the bridge always has an interface.
#pragma once

#include <memory>

#include "sdk/channel/pel_sdk_interface.h"

namespace PelSDK {

class MiniGameManager : public PelSDKInterface {
 public:
  static constexpr const char* VERSION_LINE = "MiniGameManager.........1.0.4";
  static constexpr const char* WEIXIN_CLASS = "WXInterfaceMini";
  static constexpr const char* TIKTOK_CLASS = "TiTokInterfaceMini";

  MiniGameManager();

  PelSDKInterface& Inner() { return *inner_; }

  void Login() override;
  void Logout() override;
  void switchAccount() override;
  void submitExtraData(const PELUserExtraData& data) override;
  void Exit() override;
  void Pay(const PELPayParams* payParams) override;
  void SetPropDeliveredComplete(const std::string& orderId) override;
  void Gift(const std::string& msg) override;
  void ShowSplash() override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  bool getIntersFlag() override;
  void ShowInters() override;
  bool getVideoFlag() override;
  void ShowReward() override;
  bool getHiddenVideoFlag() override;
  void ShowHiddenVideo() override;
  bool getBigNativeFlag() override;
  void showBigNative() override;
  void hideBigNative() override;
  bool getFloatIconFlag() override;
  void ShowFloatIcon(float posx, float posy) override;
  void HideFloatIcon() override;
  bool getNativeLucencyFlag() override;
  void ShowNativeLucency(float posx, float posy) override;
  void HideNativeLucency() override;
  void CentermutualPush(int32_t valueType) override;
  void CrossPushAction(int32_t type) override;
  void setGameArchive(int32_t GameArchiveVersion, const std::string& data) override;
  void getGameArchive(int32_t GameArchiveVersion) override;
  void ClearGameArchive(int32_t gameArchiveVersion) override;
  void UmCustomEvent(const std::string& eventId, const std::string& eventData) override;
  void UmRegisterEvent(const std::string& eventdata) override;
  void setUserProperty(const std::string& param) override;
  void showProtocol() override;
  void showUserAgreement() override;
  void getGameObbRes(const std::string& version) override;
  void getBlockedWords(const std::string& words) override;
  int32_t requestChannelValue() override;
  bool isSingleGame() override;
  bool getCustomSwitch() override;
  void Openforum() override;
  // Milliseconds since 1970 (UTC).
  int64_t getNewTime() override;

 private:
  std::unique_ptr<PelSDKInterface> inner_;
};

// Registers MiniGameManager under its full name ("PelSDK.MiniGameManager").
void RegisterMiniGameClasses();

}  // namespace PelSDK
