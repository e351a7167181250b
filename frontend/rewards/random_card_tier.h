// RandomCardTier: one tier of gift-card prizes. A gift draws its kind
// (product, coins, diamonds) and then an amount or product from the tier's
// lists, adds it to the stored balance and returns the message to show.
//
//   Coins:    "Congratulations You Have Recieved 50 Coins"
//   Diamonds: "Congratulations You Have Recieved 5 Diamonds"
//   Product:  one more of that product ("Product<id>" + 1, the store's own
//             purchase count) and "Congratulations You Have Recieved Product <id>"
//
// A list that a draw needs but that is empty grants nothing, logs an error
// and returns an empty message.
#pragma once

#include <string>
#include <vector>

enum class GiftKind { Product = 0, Coins = 1, Diamonds = 2 };

class RandomCardTier {
 public:
  std::vector<int> ProductIds;
  std::vector<int> Diamonds;
  std::vector<int> Coins;
  int TierId = 0;  // not used by any operation

  std::string GiveRandomGift() const;
  // The same with the kind chosen; the amount or product is still drawn.
  std::string GiveGiftOfKind(GiftKind kind) const;
};

std::string CoinGiftMessage(int amount);
std::string DiamondGiftMessage(int amount);
std::string ProductGiftMessage(int productId);
