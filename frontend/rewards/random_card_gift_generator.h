// RandomCardGiftGenerator: the gift-card screen shown before the
// level-complete screen. A card button draws a gift from one tier (or from
// a tier that grows with the level played); the done button then tells
// GiftMessageReceiver by the message named Message (the gameplay screens
// answer "GiftDidGivenNonStatic").
//
// The level-scaled tier is ("SelectedLevel" / "TotalLevels") x tiers,
// truncated. "TotalLevels" has no writer; read as 0 it is taken as the
// shipped catalogue's 17 levels, and an index past the last tier is the
// last tier, so every level gets a gift.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"
#include "frontend/rewards/random_card_tier.h"

inline constexpr const char* kRandomCardResultName = "RandomCardResult";

class RandomCardGiftGenerator : public engine::Component {
 public:
  engine::Ref<engine::UiText> CardResultShowText;
  std::vector<engine::Ref<engine::SceneObject>> Buttons;
  bool HideButtonsOnGiftGive = true;
  std::vector<RandomCardTier> Tiers;
  // The store's products, by which a product gift is named and granted.
  std::vector<ProductInfo> Products;
  engine::Ref<engine::SceneObject> GiftMessageReceiver;
  std::string Message;
  engine::Ref<engine::SceneObject> DoneButton;

  void OnFirstFrame() override;

  void GiveRandomGiftFromTier(int index);
  void GiveRandomGiftWithSelectedLevel();
  void GiftMessage();
  int GetTotalTiersCount() const { return static_cast<int>(Tiers.size()); }
  // The tier the level-scaled gift draws from (see above).
  int TierIndexForSelectedLevel() const;

  const engine::Operations* GetOperations() const override;
};
