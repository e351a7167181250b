#include "sdk/channel/pel_sdk_interface.h"

#include "engine/core/log.h"

namespace PelSDK {

bool PelSDKInterface::checkPayParams(const PELPayParams& payParams) {
  const char* complaint = nullptr;
  if (payParams.productId.empty()) complaint = "支付失败，产品id为空";
  else if (payParams.productName.empty()) complaint = "支付失败，产品名称为空";
  else if (payParams.productDesc.empty()) complaint = "支付失败，产品描述为空";
  if (!complaint) return true;
  engine::Log::Info(complaint);
  Raise(OnPayResult, 1, payParams.productId, payParams.extension);
  return false;
}

}  // namespace PelSDK
