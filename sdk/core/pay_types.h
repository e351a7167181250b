// Products and subscriptions as the catalogue requests report them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "sdk/core/zjson.h"

namespace Kestro {

enum class ProductInfoType : int32_t { InApp = 1, Subscribe = 2 };

struct ProductInfo {
  std::string id, name, desc;
  std::string price, originalPrice;
  std::vector<std::string> offerTags;
  std::string priceCurrencyCode;
  int32_t type = 0;
  ProductInfoType GetProductInfoType() const { return static_cast<ProductInfoType>(type); }
  // The labelled choices editing tools offer for `type`.
  static inline const std::vector<std::pair<std::string, int32_t>> TypeOptions{{"消耗类商品", 1},
                                                                               {"订阅类商品", 2}};
};
KESTRO_JSON_RECORD(ProductInfo, id, name, desc, price, originalPrice, offerTags, priceCurrencyCode,
                   type)

struct ProductInfoArray {
  std::vector<ProductInfo> Products;
};
KESTRO_JSON_RECORD(ProductInfoArray, Products)

struct SubscribeState {
  std::string productId;
  int64_t expireTime = 0;  // milliseconds since 1970-01-01 00:00 UTC
  bool expireVaild = false;
  // The expiry in the device's local time.
  engine::DateTime GetExpireDateTime() const;
};
KESTRO_JSON_RECORD(SubscribeState, productId, expireTime, expireVaild)

using RequestProductInfoResult = std::function<void(bool, std::vector<ProductInfo>)>;
using RequestSubscribeStatesResult = std::function<void(bool, std::vector<SubscribeState>)>;

}  // namespace Kestro
