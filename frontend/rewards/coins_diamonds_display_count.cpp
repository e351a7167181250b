/*
 * Copies the stored coin and diamond balances into whichever labels are set, rereading them on
 * each frame so no change needs announcing.
 */
#include "frontend/rewards/coins_diamonds_display_count.h"

#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void CoinsDiamondsDisplayCount::OnFrame() {
  if (CoinsCountDisplay)
    CoinsCountDisplay->SetText(engine::ToText(engine::Prefs::GetInt(keys::TotalCoins)));
  if (DiamondsCountDisplay)
    DiamondsCountDisplay->SetText(engine::ToText(engine::Prefs::GetInt(keys::TotalDiamonds)));
}
