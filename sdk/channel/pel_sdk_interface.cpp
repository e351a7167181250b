/*
 * Holds the logic shared by implementations of the interface: routing an ad result to the slot for
 * its type, and checking a purchase record before it is sent.
 */
#include "sdk/channel/pel_sdk_interface.h"

#include "engine/core/log.h"

namespace PelSDK {

void PelSDKInterface::RaiseAdResult(const AdParams& p) const {
  switch (p.adType) {
    case AdParams::AD_TYPE_SPLASH: Raise(OnSplashResult, p); break;
    case AdParams::AD_TYPE_BANNER: Raise(OnBannerResult, p); break;
    case AdParams::AD_TYPE_INTERSTITIAL: Raise(OnIntersResult, p); break;
    case AdParams::AD_TYPE_VIDEO: Raise(OnVideoResult, p); break;
    case AdParams::AD_TYPE_NATIVEBIG: Raise(OnNativeResult, p); break;
    case AdParams::AD_TYPE_FLOAT_ICON: Raise(OnFloatIconResult, p); break;
    case AdParams::AD_TYPE_NATIVE_LUCENCY: Raise(OnNativeLucencyResult, p); break;
    default: break;
  }
}

bool PelSDKInterface::checkPayParams(const PELPayParams& payParams) {
  const char* complaint = nullptr;
  // The chain stops at the first empty field, so one call logs one complaint. Only emptiness is
  // tested; a single blank passes.
  if (payParams.productId.empty()) complaint = "支付失败，产品id为空";
  else if (payParams.productName.empty()) complaint = "支付失败，产品名称为空";
  else if (payParams.productDesc.empty()) complaint = "支付失败，产品描述为空";
  if (!complaint) return true;
  engine::Log::Info(complaint);
  // The callback's orderId position carries the request's extension here.
  Raise(OnPayResult, 1, payParams.productId, payParams.extension);
  return false;
}

}  // namespace PelSDK
