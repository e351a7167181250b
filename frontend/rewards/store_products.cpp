/*
 * Buys products by their index in Products. Counts are loaded on the first frame; after that each
 * purchase looks the product up, lets ProductInfo decide and reports the outcome in the status
 * label.
 */
#include "frontend/rewards/store_products.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void StoreProducts::OnFirstFrame() {
  for (ProductInfo& p : Products) p.Init();
}

// The pointer leads into Products, so it holds only until that vector is resized or replaced.
ProductInfo* StoreProducts::At(int index) {
  if (index >= 0 && index < static_cast<int>(Products.size())) return &Products[index];
  engine::Log::Error("Store has no product at index " + engine::ToText(index));
  return nullptr;
}

// The order of the tests matters. A non-consumable just bought has a nonzero count too, so bought
// comes first; ownership comes before price, so an owned product is not reported as unaffordable.
void StoreProducts::Tell(const ProductInfo& p, bool bought, const char* currency, int price,
                         int balance) {
  if (!Status) return;
  if (bought)
    Status->SetText("Bought " + p.ProductName);
  else if (!p.Consumeable && p.PurchasedCount != 0)
    Status->SetText(p.ProductName + " is already yours");
  else if (price > balance)
    Status->SetText(std::string("Not enough ") + currency);
  else
    Status->SetText(p.ProductName + " cannot be bought with " + currency);
}

void StoreProducts::BuyWithCoins(int index) {
  ProductInfo* p = At(index);
  if (!p) return;
  const int balance = engine::Prefs::GetInt(keys::TotalCoins);
  Tell(*p, p->TryPurchaseWithCoins(), "coins", p->PriceInCoins, balance);
}

void StoreProducts::BuyWithDiamonds(int index) {
  ProductInfo* p = At(index);
  if (!p) return;
  const int balance = engine::Prefs::GetInt(keys::TotalDiamonds);
  Tell(*p, p->TryPurchaseWithDiamonds(), "diamonds", p->PriceInDiamonds, balance);
}

const engine::Operations* StoreProducts::GetOperations() const {
  // Built once and shared by all stores. Callers reach the methods through these strings, so
  // changing one breaks calls made by name.
  static const engine::OpTable<StoreProducts> ops{{"BuyWithCoins", &StoreProducts::BuyWithCoins},
                                                  {"BuyWithDiamonds", &StoreProducts::BuyWithDiamonds}};
  return &ops;
}
