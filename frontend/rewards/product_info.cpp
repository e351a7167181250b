/*
 * Sells and grants one product, with its count and the player's balances held in Prefs. Init loads
 * the count, the two TryPurchase methods check currency, balance and ownership in that order, and
 * UpdatePurchase records the grant. RefreshUI draws PurchasedCount, so Init has to run before a
 * purchase or the stored count is overwritten from 0. A single hook shared by all products hears
 * of each grant.
 */
#include "frontend/rewards/product_info.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "frontend/menu/rating_system.h"
#include "flow/progress/pref_keys.h"

using engine::Log;
using engine::Prefs;
using engine::ToText;

namespace {

// The hook lives in a function-local static, so it is constructed on first use, whichever code
// sets or reads it first.
std::function<void(const ProductInfo&)>& GrantedHook() {
  static std::function<void(const ProductInfo&)> hook;
  return hook;
}

void SetShown(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void SetTextShown(const engine::Ref<engine::UiText>& t, bool on) {
  if (t) t->Object().SetActive(on);
}

}  // namespace

void ProductInfo::Init() {
  Log::Info("Counstructor");
  PurchasedCount = Prefs::GetInt(keys::Product(ProductId));
  RefreshUI();
}

// This hides labels that do not apply but does not show them again. An unowned non-consumable
// keeps its locked image as the scene set it.
void ProductInfo::RefreshUI() {
  if (!DoesContainsUI) return;
  if (Product.Name) Product.Name->SetText(ProductName);
  if (Consumeable) {
    if (Product.ConsumablePurchasedCount)
      Product.ConsumablePurchasedCount->SetText(ToText(PurchasedCount));
    SetShown(Product.NonConsumableLockedImage, false);
    SetShown(Product.NonConsumablePurchasedImage, false);
  } else {
    SetTextShown(Product.ConsumablePurchasedCount, false);
    if (PurchasedCount != 0) {
      SetShown(Product.NonConsumableLockedImage, false);
      SetShown(Product.NonConsumablePurchasedImage, true);
    } else {
      SetShown(Product.NonConsumablePurchasedImage, false);
    }
  }
  if (PurchaseWithCoins) {
    if (Product.PriceInCoins) Product.PriceInCoins->SetText(ToText(PriceInCoins));
  } else {
    SetTextShown(Product.PriceInCoins, false);
  }
  if (PurchaseWithDiamonds) {
    if (Product.PriceInDiamonds) Product.PriceInDiamonds->SetText(ToText(PriceInDiamonds));
  } else {
    SetTextShown(Product.PriceInDiamonds, false);
  }
}

bool ProductInfo::CanPurchase() const {
  if (Consumeable || PurchasedCount == 0) return true;
  Log::Info("Non-Consumable Already Purchased, Cannot Purchase More");
  return false;
}

// Takes no payment and checks no ownership, so callers do both first; gifts call it directly. The
// count is stored before the hook runs, so the hook reads the new value from Prefs.
void ProductInfo::UpdatePurchase() {
  ++PurchasedCount;
  RefreshUI();
  const std::string key = keys::Product(ProductId);
  Prefs::SetInt(key, PurchasedCount);
  Log::Info("Updating Product " + key + ToText(Prefs::GetInt(key)));
  // Calling an empty std::function throws, hence the test.
  if (GrantedHook()) GrantedHook()(*this);
}

void ProductInfo::SetGrantedHook(std::function<void(const ProductInfo&)> hook) {
  GrantedHook() = std::move(hook);
}

bool ProductInfo::TryPurchaseWithCoins() {
  const int coins = Prefs::GetInt(keys::TotalCoins);
  Log::Info("Trying To Purchase " + ToText(ProductId) + " Price  " + ToText(PriceInCoins) +
            " Total Coins " + ToText(coins));
  if (!PurchaseWithCoins) {
    Log::Info("Out 1");
    return false;
  }
  // Strictly greater, so a price of 100 with 100 coins passes and leaves 0.
  if (PriceInCoins > coins) {
    Log::Info("Out 2");
    return false;
  }
  if (!CanPurchase()) {
    Log::Info("Out 3");
    return false;
  }
  UpdatePurchase();
  Prefs::SetInt(keys::TotalCoins, coins - PriceInCoins);
  RatingSystem::Instance().EventDidOccur(kAnyCoinPurchaseEvent);
  return true;
}

bool ProductInfo::TryPurchaseWithDiamonds() {
  Log::Info("Trying To Purchase " + ToText(ProductId) + " Price  " + ToText(PriceInDiamonds));
  if (!PurchaseWithDiamonds) {
    Log::Info("Out 1");
    return false;
  }
  const int diamonds = Prefs::GetInt(keys::TotalDiamonds);
  if (PriceInDiamonds > diamonds) {
    Log::Info("Out 2");
    return false;
  }
  if (!CanPurchase()) {
    Log::Info("Out 3");
    return false;
  }
  Prefs::SetInt(keys::TotalDiamonds, diamonds - PriceInDiamonds);
  UpdatePurchase();
  return true;
}
