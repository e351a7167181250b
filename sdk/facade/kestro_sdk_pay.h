// Records of the payment protocol and of the publisher platform's users and
// orders. Nothing in the SDK builds or reads them yet; they fix the JSON
// member names for the channels that will.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/core/zrsp.h"

namespace Kestro {

struct PayRsp : ZRsp<PayRsp> {
  bool success = false;
  std::string productId;
  std::string orderId;
};
inline void to_json(ZNode& j, const PayRsp& r) {
  to_json(j, static_cast<const ZRsp<PayRsp>&>(r));
  j["success"] = r.success;
  j["productId"] = r.productId;
  j["orderId"] = r.orderId;
}
inline void from_json(const ZNode& j, PayRsp& r) {
  from_json(j, static_cast<ZRsp<PayRsp>&>(r));
  r.success = j.value("success", false);
  r.productId = j.value("productId", std::string());
  r.orderId = j.value("orderId", std::string());
}

}  // namespace Kestro

namespace KTR::Model {

// `token` is a credential issued at login: never log or store it in the clear.
struct User {
  int64_t last_login_time = 0;
  int64_t user_id = 0;
  std::string name;
  std::string token;
};
KESTRO_JSON_RECORD(User, last_login_time, user_id, name, token)

struct Account {};
inline void to_json(::Kestro::ZNode& j, const Account&) {
  j = ::Kestro::ZNode::object();
}
inline void from_json(const ::Kestro::ZNode&, Account&) {}

struct Product {
  int32_t product_id = 0;
  std::string product_no;
  int32_t price = 0;
  std::string name;
};
KESTRO_JSON_RECORD(Product, product_id, product_no, price, name)

struct OrderInfo {
  int32_t order_id = 0;
  Product product;
};
KESTRO_JSON_RECORD(OrderInfo, order_id, product)

struct PayOrders {
  int32_t orders_num = 0;
  std::vector<OrderInfo> orders;
};
KESTRO_JSON_RECORD(PayOrders, orders_num, orders)

struct OrderInfoIOS {
  int32_t order_id = 0;
  Product product;
  std::string pay_url;
};
KESTRO_JSON_RECORD(OrderInfoIOS, order_id, product, pay_url)

}  // namespace KTR::Model
