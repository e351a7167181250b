// LevelEarnings: what the level being played has paid out, for the
// level-complete screen. It notes the coin and diamond balances when the
// gameplay scene starts and shows the difference in EarnedText while that
// text is on screen (the gift card pays just before the screen opens).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

class LevelEarnings : public engine::Component {
 public:
  engine::Ref<engine::UiText> EarnedText;
  // The balances after the level, under what it paid.
  engine::Ref<engine::UiText> BalanceText;
  int CoinsAtStart = 0;
  int DiamondsAtStart = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

  int CoinsEarned() const;
  int DiamondsEarned() const;
  // "+150 金币 Coins   +0 钻石 Diamonds"
  static std::string Describe(int coins, int diamonds);
  // "余额 Balance: 420 金币 Coins   12 钻石 Diamonds"
  static std::string DescribeBalance(int coins, int diamonds);
};
