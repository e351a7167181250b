// RandomCardTier: one tier of gift-card prizes. A gift draws its kind
// (product, coins, diamonds, each a third of the time) and then an amount
// or product from the tier's lists, adds it to the stored balance and
// returns the message to show.
//
//   Coins:    "Congratulations You Have Recieved 50 Coins"
//   Diamonds: "Congratulations You Have Recieved 5 Diamonds"
//   Product:  granted as a purchase would be, for free ("Product<id>" + 1
//             through ProductInfo::UpdatePurchase, so the good takes
//             effect), and "Congratulations You Have Recieved <name>".
//             A non-consumable the player already owns pays the tier's
//             first coin amount instead: "<name> 已拥有 already yours: ...
//             Coins". The names come from the store's catalogue; a product
//             missing from it is counted and named by its id.
//
// A list that a draw needs but that is empty grants nothing, logs an error
// and returns an empty message.
#pragma once

#include <string>
#include <vector>

#include "frontend/rewards/product_info.h"

enum class GiftKind { Product = 0, Coins = 1, Diamonds = 2 };

class RandomCardTier {
 public:
  std::vector<int> ProductIds;
  std::vector<int> Diamonds;
  std::vector<int> Coins;
  int TierId = 0;  // not used by any operation

  std::string GiveRandomGift(const std::vector<ProductInfo>& catalogue = {}) const;
  // The same with the kind chosen; the amount or product is still drawn.
  std::string GiveGiftOfKind(GiftKind kind, const std::vector<ProductInfo>& catalogue = {}) const;
};

std::string CoinGiftMessage(int amount);
std::string DiamondGiftMessage(int amount);
std::string ProductGiftMessage(const std::string& productName);
std::string OwnedProductGiftMessage(const std::string& productName, int coins);
