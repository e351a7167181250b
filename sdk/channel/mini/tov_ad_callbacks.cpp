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
  PelSDKInterface& iface = PelSDKManager::Interface();
  switch (adType) {
    case AdParams::AD_TYPE_SPLASH: Raise(iface.OnSplashResult, p); break;
    case AdParams::AD_TYPE_BANNER: Raise(iface.OnBannerResult, p); break;
    case AdParams::AD_TYPE_INTERSTITIAL: Raise(iface.OnIntersResult, p); break;
    case AdParams::AD_TYPE_VIDEO: Raise(iface.OnVideoResult, p); break;
    case AdParams::AD_TYPE_NATIVEBIG: Raise(iface.OnNativeResult, p); break;
    case AdParams::AD_TYPE_FLOAT_ICON: Raise(iface.OnFloatIconResult, p); break;
    case AdParams::AD_TYPE_NATIVE_LUCENCY: Raise(iface.OnNativeLucencyResult, p); break;
    default: break;
  }
  AnalyticsManager::Instance().TrackAdEvent(p);
}

void TovAdInterface::RewardCallBack(const std::string& code) {
  Raise(PelSDKManager::Interface().OnRewardVideo, code);
}

}  // namespace PelSDK
