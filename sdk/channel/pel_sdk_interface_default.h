// PelSDKInterfaceDefault: an implementation whose every operation does
// nothing and whose every question answers false or 0 (the inner
// interface of a build without a platform to talk to).
#pragma once

#include "sdk/channel/pel_sdk_interface.h"

namespace PelSDK {

// The do-nothing base for interfaces that answer on their own: PelSDKInterfaceNoAd derives from it
// and overrides just what it needs. PelSDKManager also falls back to it when the mini-game class
// can't be created. No operation here raises a result callback, so a request that reaches it gets
// no answer. OpenMoreGame, isSupportExit, setVibrator and the achievement and leaderboard calls
// are not overridden, so they keep the behaviour of PelSDKInterface.
class PelSDKInterfaceDefault : public PelSDKInterface {
 public:
  void Login() override {}
  void Logout() override {}
  void switchAccount() override {}
  void submitExtraData(const PELUserExtraData&) override {}
  void Exit() override {}
  void Pay(const PELPayParams*) override {}
  void SetPropDeliveredComplete(const std::string&) override {}
  void Gift(const std::string&) override {}
  void ShowSplash() override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  bool getIntersFlag() override { return false; }
  void ShowInters() override {}
  // False matters here: PelSDKManager::ShowReward then reports failure at once, instead of
  // stopping game time for an answer that the empty ShowReward would never raise.
  bool getVideoFlag() override { return false; }
  void ShowReward() override {}
  bool getHiddenVideoFlag() override { return false; }
  void ShowHiddenVideo() override {}
  bool getBigNativeFlag() override { return false; }
  void showBigNative() override {}
  void hideBigNative() override {}
  bool getFloatIconFlag() override { return false; }
  void ShowFloatIcon(float, float) override {}
  void HideFloatIcon() override {}
  bool getNativeLucencyFlag() override { return false; }
  void ShowNativeLucency(float, float) override {}
  void HideNativeLucency() override {}
  void CentermutualPush(int32_t) override {}
  void CrossPushAction(int32_t) override {}
  void setGameArchive(int32_t, const std::string&) override {}
  void getGameArchive(int32_t) override {}
  void ClearGameArchive(int32_t) override {}
  void UmCustomEvent(const std::string&, const std::string&) override {}
  void UmRegisterEvent(const std::string&) override {}
  void setUserProperty(const std::string&) override {}
  void showProtocol() override {}
  void showUserAgreement() override {}
  void getGameObbRes(const std::string&) override {}
  void getBlockedWords(const std::string&) override {}
  int32_t requestChannelValue() override { return 0; }
  bool isSingleGame() override { return false; }
  bool getCustomSwitch() override { return false; }
  void Openforum() override {}
  // 0 means that no time is offered; it is not a clock reading.
  int64_t getNewTime() override { return 0; }
};

}  // namespace PelSDK
