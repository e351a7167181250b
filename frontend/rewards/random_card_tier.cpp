/*
 * Draws a kind of gift, then an entry from that kind's list, adds it to the matching stored value
 * and builds the message that is both logged and returned. The message stays empty when nothing
 * was granted, so a caller can tell the two outcomes apart by it.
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

std::string ProductGiftMessage(int productId) {
  return "Congratulations You Have Recieved Product " + engine::ToText(productId);
}

namespace {

// An entry drawn uniformly; false when the list is empty.
bool Draw(const std::vector<int>& list, const char* what, int& out) {
  if (list.empty()) {
    engine::Log::Error(std::string("Gift tier has no ") + what + " to draw from");
    return false;
  }
  // The upper bound is exclusive, so the list size is the right limit. A value listed twice is
  // twice as likely as one listed once.
  out = list[engine::Random::Range(0, static_cast<int>(list.size()))];
  return true;
}

}  // namespace

std::string RandomCardTier::GiveRandomGift() const {
  // The kind is picked before the lists are looked at, so a longer list does not make its kind
  // likelier and an empty one is not swapped for another. The cast relies on GiftKind running from
  // 0 to 2.
  return GiveGiftOfKind(static_cast<GiftKind>(engine::Random::Range(0, 3)));
}

std::string RandomCardTier::GiveGiftOfKind(GiftKind kind) const {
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
      if (Draw(ProductIds, "products", value)) {
        const std::string key = keys::Product(value);
        Prefs::SetInt(key, Prefs::GetInt(key) + 1);
        message = ProductGiftMessage(value);
      }
      break;
  }
  engine::Log::Info(message);
  return message;
}
