/*
 * Measures what a level paid by subtraction and writes it to the labels. OnFirstFrame stores the
 * coin, diamond and product counts as a baseline, so it must run before the level pays anything;
 * the earned methods subtract that baseline from the current Prefs values. OnFrame turns the
 * results into text, and Show sets a label when its text differs.
 */
#include "frontend/rewards/level_earnings.h"

#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

void LevelEarnings::OnFirstFrame() {
  CoinsAtStart = Prefs::GetInt(keys::TotalCoins);
  DiamondsAtStart = Prefs::GetInt(keys::TotalDiamonds);
  countsAtStart_.clear();
  for (const ProductInfo& g : Goods) countsAtStart_.push_back(Prefs::GetInt(keys::Product(g.ProductId)));
}

std::string LevelEarnings::GoodsEarned() const {
  std::string out;
  // countsAtStart_ matches Goods by index, so Goods must keep its order after the first frame.
  // Before the baseline exists the second bound ends the loop at once.
  for (size_t i = 0; i < Goods.size() && i < countsAtStart_.size(); ++i) {
    const int gained = Prefs::GetInt(keys::Product(Goods[i].ProductId)) - countsAtStart_[i];
    if (gained <= 0) continue;
    if (!out.empty()) out += "   ";
    out += "+" + engine::ToText(gained) + " " + Goods[i].ProductName;
  }
  return out;
}

int LevelEarnings::CoinsEarned() const { return Prefs::GetInt(keys::TotalCoins) - CoinsAtStart; }

int LevelEarnings::DiamondsEarned() const { return Prefs::GetInt(keys::TotalDiamonds) - DiamondsAtStart; }

std::string LevelEarnings::Describe(int coins, int diamonds) {
  return "+" + engine::ToText(coins) + " 金币 Coins   +" + engine::ToText(diamonds) + " 钻石 Diamonds";
}

std::string LevelEarnings::DescribeBalance(int coins, int diamonds) {
  return "余额 Balance: " + engine::ToText(coins) + " 金币 Coins   " + engine::ToText(diamonds) + " 钻石 Diamonds";
}

namespace {
void Show(engine::UiText* text, std::string now) {
  if (!text || !text->Object().ActiveInHierarchy()) return;
  if (now != text->text) text->SetText(std::move(now));
}
}  // namespace

void LevelEarnings::OnFrame() {
  engine::UiText* earned = EarnedText.Get();
  if (earned && earned->Object().ActiveInHierarchy()) {
    const int coins = CoinsEarned(), diamonds = DiamondsEarned();
    const std::string goods = GoodsEarned();
    // Goods are named when both differences are 0; 75 coins plus a new paint show the coins line.
    Show(earned, goods.empty() || coins != 0 || diamonds != 0 ? Describe(coins, diamonds) : goods);
  }
  Show(BalanceText.Get(), DescribeBalance(Prefs::GetInt(keys::TotalCoins), Prefs::GetInt(keys::TotalDiamonds)));
}
