// CoinsDiamondsDisplayCount: balance labels that show "TotalCoins" and
// "TotalDiamonds" every frame. Either label may be left unset.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

class CoinsDiamondsDisplayCount : public engine::Component {
 public:
  engine::Ref<engine::UiText> CoinsCountDisplay;
  engine::Ref<engine::UiText> DiamondsCountDisplay;

  void OnFrame() override;
};
