// LevelEarnings: what the level being played has paid out, for the
// level-complete screen. It notes the coin and diamond balances when the
// gameplay scene starts and shows the difference in EarnedText while that
// text is on screen (the gift card pays just before the screen opens). A
// good the gift card granted (a paint, the horn) is what the level paid
// then, and the text names it instead of showing nothing earned.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"
#include "frontend/rewards/product_info.h"

class LevelEarnings : public engine::Component {
 public:
  engine::Ref<engine::UiText> EarnedText;
  // The balances after the level, under what it paid.
  engine::Ref<engine::UiText> BalanceText;
  int CoinsAtStart = 0;
  int DiamondsAtStart = 0;
  // The store's goods, whose purchase counts are noted at the start too.
  std::vector<ProductInfo> Goods;

  void OnFirstFrame() override;
  void OnFrame() override;

  int CoinsEarned() const;
  int DiamondsEarned() const;
  // "+150 金币 Coins   +0 钻石 Diamonds"
  static std::string Describe(int coins, int diamonds);
  // "余额 Balance: 420 金币 Coins   12 钻石 Diamonds"
  static std::string DescribeBalance(int coins, int diamonds);
  // "+1 巴士红漆 Bus Red Paint" for each good granted since the start.
  std::string GoodsEarned() const;

 private:
  std::vector<int> countsAtStart_;
};
