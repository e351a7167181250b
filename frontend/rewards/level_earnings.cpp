/*
 * Keeps the first-frame balances as a baseline and, while the text is visible, writes the stored
 * balances minus that baseline into it. With 120 coins at the start and 270 now, it shows +150.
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
}

int LevelEarnings::CoinsEarned() const { return Prefs::GetInt(keys::TotalCoins) - CoinsAtStart; }

int LevelEarnings::DiamondsEarned() const { return Prefs::GetInt(keys::TotalDiamonds) - DiamondsAtStart; }

std::string LevelEarnings::Describe(int coins, int diamonds) {
  return "+" + engine::ToText(coins) + " 金币 Coins   +" + engine::ToText(diamonds) + " 钻石 Diamonds";
}

void LevelEarnings::OnFrame() {
  engine::UiText* text = EarnedText.Get();
  if (!text || !text->Object().ActiveInHierarchy()) return;
  std::string now = Describe(CoinsEarned(), DiamondsEarned());
  // Sets the text only when the string differs, so an unchanged payout costs no label update.
  if (now != text->text) text->SetText(std::move(now));
}
