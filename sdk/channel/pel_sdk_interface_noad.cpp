/*
 * Serves the bridge without a channel SDK, raising results inside the request itself, so callers
 * must register their handlers beforehand.
 */
#include "sdk/channel/pel_sdk_interface_noad.h"

#include "engine/core/log.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"

namespace PelSDK {

void PelSDKInterfaceNoAd::Login() {
  engine::Log::Info("登录");
  // Set before the event, so a login handler already reads IsLogin as true.
  PelSDKManager::IsLogin = true;
  Raise(OnLoginSuccess, std::string());
}

void PelSDKInterfaceNoAd::Logout() {
  engine::Log::Info("登出");
  PelSDKManager::IsLogin = false;
  Raise(OnLoginOut);
}

void PelSDKInterfaceNoAd::ShowReward() {
  // "1" is the code PelSDKManager's handlers count as earned.
  Raise(OnRewardVideo, std::string("1"));
}

void PelSDKInterfaceNoAd::submitExtraData(const PELUserExtraData& data) {
  // The role data passes through MaskSecrets before it reaches the log.
  engine::Log::Info("提交游戏中角色数据：" + Kestro::MaskSecrets(Kestro::ZJson::ToJson(data)));
}

int64_t PelSDKInterfaceNoAd::getNewTime() {
  engine::Log::Warning("[PelSDKInterfaceNoAd] getNewTime is not offered without ads; answering 0");
  return 0;
}

void PelSDKInterfaceNoAd::CrossPushAction(int32_t type) {
  engine::Log::Warning("[PelSDKInterfaceNoAd] CrossPushAction " + std::to_string(type) +
                       " is not offered without ads; nothing done");
}

}  // namespace PelSDK
