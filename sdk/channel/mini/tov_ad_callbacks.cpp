// The ad objects' reports into the bridge: kept apart from the load
// rotation, which needs nothing of the bridge.
#include "engine/core/text.h"
#include "sdk/channel/mini/analytics_manager.h"
#include "sdk/channel/mini/tov_ad_interface.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/channel/pel_sdk_manager.h"

namespace PelSDK {

void TovAdInterface::AdCallback(const std::string& id, int32_t adStatus, int32_t adType) {
  AdParams p;
  p.platform = "weixin";
  p.adCode = id;
  p.adSource = engine::ToText(adType);
  p.adType = adType;
  p.adStatus = adStatus;
  if (adType == AdParams::AD_TYPE_BANNER && adStatus == AdParams::AD_CLOSE)
    ++TovControl::Instance().bannerCloseNum;
  PelSDKManager::Interface().RaiseAdResult(p);
  AnalyticsManager::Instance().TrackAdEvent(p);
}

void TovAdInterface::RewardCallBack(const std::string& code) {
  Raise(PelSDKManager::Interface().OnRewardVideo, code);
}

}  // namespace PelSDK
