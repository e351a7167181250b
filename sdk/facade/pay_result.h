// The default receivers of payment and gift results, created by class name
// ("Kestro.KestroSdkPayResult", "Kestro.KestroSdkGiftResult"). A project
// that wants to act on purchases registers its own classes under these names.
#pragma once

#include "sdk/default/bask_sdk_listener.h"

namespace Kestro {

class KestroSdkPayResult : public IOnPayResult {
 public:
  // Success writes "支付成功：<productId>" to the engine log; failure nothing.
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                   const std::string& failedCode, const std::string& failedMsg) override;
};

class KestroSdkGiftResult : public IOnGiftResult {
 public:
  void OnGiftResult(bool, int32_t, const std::string&) override {}
};

}  // namespace Kestro
