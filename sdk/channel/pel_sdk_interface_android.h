// PelSDKInterfaceAndroid: the bridge's interface for Android builds. Each
// operation is one numbered request to the host activity
// (ReciveMessageFromCore(type, msg)) or one getter call on it; answers come
// back to the receiver PelSDKCallback.
//
// A host call that throws is caught and logged as an error: the request is
// not delivered (no callback is raised) and a getter answers false or 0.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/host_bridge.h"
#include "sdk/channel/pel_sdk_interface.h"

namespace PelSDK {

class PelSDKInterfaceAndroid : public PelSDKInterface {
 public:
  PelSDKInterfaceAndroid();

  // The host activity.
  engine::HostObject jo;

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
  int64_t getNewTime() override;
  void OpenMoreGame() override;
  bool isSupportExit() override;
  void setVibrator(int64_t vibratorTime) override;

  // One request to the host activity; false when the call failed.
  bool SendMessage(int32_t type, const std::string& msg);

 private:
  bool BoolGetter(const char* method);
  engine::HostValue Getter(const char* method);
};

}  // namespace PelSDK
