// PelSDKInterfaceNoAd: the bridge's interface for builds without ads. It
// answers on its own: login and logout at once, every rewarded video
// earned, every ad "available" but never shown.
#pragma once

#include "sdk/channel/pel_sdk_interface_default.h"

namespace PelSDK {

class PelSDKInterfaceNoAd : public PelSDKInterfaceDefault {
 public:
  void Login() override;
  void Logout() override;
  void ShowReward() override;
  void submitExtraData(const PELUserExtraData& data) override;
  bool getIntersFlag() override { return true; }
  bool getVideoFlag() override { return true; }
  bool getHiddenVideoFlag() override { return true; }
  bool getBigNativeFlag() override { return true; }
  bool isSupportExit() override { return true; }
  bool isSingleGame() override { return true; }
  bool getFloatIconFlag() override { return false; }
  bool getNativeLucencyFlag() override { return false; }
  bool getCustomSwitch() override { return false; }
  int32_t requestChannelValue() override { return 0; }
  // Not offered without ads: a log line and 0 / nothing.
  int64_t getNewTime() override;
  void CrossPushAction(int32_t type) override;
};

}  // namespace PelSDK
