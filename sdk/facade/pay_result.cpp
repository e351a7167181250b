/*
 * Logs the product id of a successful payment and drops the order id and failure details unread.
 */
#include "sdk/facade/pay_result.h"

#include "engine/core/log.h"

namespace Kestro {

void KestroSdkPayResult::OnPayResult(bool success, const std::string& productId, const std::string&,
                                     const std::string&, const std::string&) {
  if (success) engine::Log::Info("支付成功：" + productId);
}

}  // namespace Kestro
