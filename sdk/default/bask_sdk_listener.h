// The route by which a channel implementation reports purchases and gift
// codes: BaskSdkListener calls the two receivers that the facade created
// by class name at binding time.
#pragma once

#include <memory>
#include <string>

#include "sdk/core/class_registry.h"

namespace Kestro {

class IOnPayResult : public virtual SdkObject {
 public:
  virtual void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                           const std::string& failedCode, const std::string& failedMsg) = 0;
};

class IOnGiftResult : public virtual SdkObject {
 public:
  virtual void OnGiftResult(bool success, int32_t count, const std::string& productName) = 0;
};

class BaskSdkListener {
 public:
  BaskSdkListener(std::shared_ptr<IOnPayResult> payResult,
                  std::shared_ptr<IOnGiftResult> giftResult)
      : _payResult(std::move(payResult)), _giftResult(std::move(giftResult)) {}

  void InvokeOnPayResult(bool success, const std::string& product, const std::string& order,
                         const std::string& failedCode = "", const std::string& failedMsg = "") {
    if (_payResult) _payResult->OnPayResult(success, product, order, failedCode, failedMsg);
  }
  void InvokeOnGiftResult(bool success, int32_t count, const std::string& productName) {
    if (_giftResult) _giftResult->OnGiftResult(success, count, productName);
  }

 private:
  std::shared_ptr<IOnPayResult> _payResult;
  std::shared_ptr<IOnGiftResult> _giftResult;
};

}  // namespace Kestro
