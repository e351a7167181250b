/*
 * Draws a gift from a tier's lists, stores it in Prefs and builds the message for the player.
 * GiveRandomGift picks the kind and GiveGiftOfKind draws the value; coins and diamonds are added
 * to their balance, while a product goes through GiveProduct and ProductInfo. The tier itself is
 * not changed by a gift, as the results live in Prefs.
 */
#include "frontend/rewards/random_card_tier.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

std::string CoinGiftMessage(int amount) {
  return "Congratulations You Have Recieved " + engine::ToText(amount) + " Coins";
}

std::string DiamondGiftMessage(int amount) {
  return "Congratulations You Have Recieved " + engine::ToText(amount) + " Diamonds";
}

std::string ProductGiftMessage(const std::string& productName) {
  return "Congratulations You Have Recieved " + productName;
}

std::string OwnedProductGiftMessage(const std::string& productName, int coins) {
  return productName + " 已拥有 already yours: " + CoinGiftMessage(coins);
}

namespace {

// An entry drawn uniformly; false when the list is empty.
bool Draw(const std::vector<int>& list, const char* what, int& out) {
  // Checked first because an empty list has no index to draw; out then keeps the caller's value.
  if (list.empty()) {
    engine::Log::Error(std::string("Gift tier has no ") + what + " to draw from");
    return false;
  }
  out = list[engine::Random::Range(0, static_cast<int>(list.size()))];
  return true;
}

}  // namespace

std::string RandomCardTier::GiveRandomGift(const std::vector<ProductInfo>& catalogue) const {
  // The upper bound is exclusive, so the draw gives 0, 1 or 2, the values of GiftKind. A new kind
  // needs a higher bound here.
  return GiveGiftOfKind(static_cast<GiftKind>(engine::Random::Range(0, 3)), catalogue);
}

namespace {

// The drawn product, granted exactly as a purchase would grant it.
std::string GiveProduct(int id, const std::vector<int>& coins, const std::vector<ProductInfo>& catalogue) {
  // These defaults serve an id the catalogue lacks: Consumeable starts true, so such a product is
  // counted on each gift and never turned into coins.
  ProductInfo product;
  product.ProductId = id;
  product.ProductName = "Product " + engine::ToText(id);
  bool known = false;
  for (const ProductInfo& p : catalogue)
    if (p.ProductId == id) {
      product = p;
      known = true;
      break;
    }
  if (!known) engine::Log::Warning("Gift product " + engine::ToText(id) + " is not in the store's catalogue");
  product.DoesContainsUI = false;  // no store screen is showing it
  // Loads the stored count into this copy. Without it UpdatePurchase would count from the
  // catalogue's possibly stale number: a stored 2 must become 3.
  product.Init();
  if (!product.Consumeable && product.PurchasedCount != 0) {
    if (coins.empty()) {
      engine::Log::Error("Gift tier has no coins to pay for an owned product");
      return "";
    }
    // The substitute is the first coin amount, not a draw: {75, 150} pays 75.
    Prefs::SetInt(keys::TotalCoins, Prefs::GetInt(keys::TotalCoins) + coins.front());
    return OwnedProductGiftMessage(product.ProductName, coins.front());
  }
  product.UpdatePurchase();
  return ProductGiftMessage(product.ProductName);
}

}  // namespace

std::string RandomCardTier::GiveGiftOfKind(GiftKind kind, const std::vector<ProductInfo>& catalogue) const {
  std::string message;
  int value = 0;
  switch (kind) {
    case GiftKind::Diamonds:
      if (Draw(Diamonds, "diamonds", value)) {
        Prefs::SetInt(keys::TotalDiamonds, Prefs::GetInt(keys::TotalDiamonds) + value);
        message = DiamondGiftMessage(value);
      }
      break;
    case GiftKind::Coins:
      if (Draw(Coins, "coins", value)) {
        Prefs::SetInt(keys::TotalCoins, Prefs::GetInt(keys::TotalCoins) + value);
        message = CoinGiftMessage(value);
      }
      break;
    case GiftKind::Product:
      if (Draw(ProductIds, "products", value)) message = GiveProduct(value, Coins, catalogue);
      break;
  }
  // An empty message is logged too, after the error that explains it.
  engine::Log::Info(message);
  return message;
}
