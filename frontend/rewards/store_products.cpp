/*
 * Turns a press on a buy button into a purchase attempt and a bilingual status message. Both buy
 * operations look up the record by index, read the stored balance, let the record try the
 * purchase, then hand the outcome to one shared routine that picks the wording. A bad index ends
 * the press with a logged error.
 */
#include "frontend/rewards/store_products.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void StoreProducts::OnFirstFrame() {
  for (ProductInfo& p : Products) p.Init();
}

ProductInfo* StoreProducts::At(int index) {
  // The pointer refers into the vector, so it holds only until Products is resized.
  if (index >= 0 && index < static_cast<int>(Products.size())) return &Products[index];
  engine::Log::Error("Store has no product at index " + engine::ToText(index));
  return nullptr;
}

namespace {

// The status line, also logged (what the player was told).
struct Say {
  engine::UiText& text;
  void operator()(const std::string& s) const {
    engine::Log::Info("Store status: " + s);
    text.SetText(s);
  }
};

// "巴士红漆 Bus Red Paint" -> {"巴士红漆", "Bus Red Paint"}; a name without
// its two halves is used for both.
std::pair<std::string, std::string> Halves(const std::string& name) {
  const size_t cut = name.find(' ');
  // An empty name has no space, so the first test returns before name[0] is read. "Bus Red Paint"
  // starts with an ASCII byte and is used whole for both halves.
  if (cut == std::string::npos || static_cast<unsigned char>(name[0]) < 0x80) return {name, name};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

}  // namespace

void StoreProducts::Tell(const ProductInfo& p, bool bought, const char* currency, int price,
                         int balance) {
  if (!Status) return;
  Say say{*Status};
  const auto [zh, en] = Halves(p.ProductName);
  const bool coins = std::string(currency) == "coins";
  // Success is tested first, so a one-time product just bought is not reported as already owned.
  if (bought)
    say("已购买 " + zh + " Bought " + en);
  else if (!p.Consumeable && p.PurchasedCount != 0)
    say(zh + " 已拥有 " + en + " is already yours");
  else if (price > balance)
    say(std::string(coins ? "金币不足 Not enough coins" : "钻石不足 Not enough diamonds"));
  else
    say(zh + (coins ? " 不能用金币购买 " : " 不能用钻石购买 ") + en + " cannot be bought with " +
                    currency);
}

void StoreProducts::BuyWithCoins(int index) {
  ProductInfo* p = At(index);
  if (!p) return;
  // Read before the attempt, so a refusal is judged against the balance the player had when
  // pressing.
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
  static const engine::OpTable<StoreProducts> ops{{"BuyWithCoins", &StoreProducts::BuyWithCoins},
                                                  {"BuyWithDiamonds", &StoreProducts::BuyWithDiamonds}};
  return &ops;
}
