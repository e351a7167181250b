#include "frontend/rewards/level_earnings.h"

#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

void LevelEarnings::OnFirstFrame() {
  CoinsAtStart = Prefs::GetInt(keys::TotalCoins);
  DiamondsAtStart = Prefs::GetInt(keys::TotalDiamonds);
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
  Show(EarnedText.Get(), Describe(CoinsEarned(), DiamondsEarned()));
  Show(BalanceText.Get(), DescribeBalance(Prefs::GetInt(keys::TotalCoins), Prefs::GetInt(keys::TotalDiamonds)));
}
