/*
 * Runs the gift-card screen from the drawn card to the done message. A card gives a gift from a
 * fixed tier or from one scaled by the level; both paths end in GiveRandomGiftFromTier, which
 * shows the message, hides the cards and reveals the done button. GiftMessage then sends Message
 * to the receiver.
 */
#include "frontend/rewards/random_card_gift_generator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

void RandomCardGiftGenerator::OnFirstFrame() {
  if (DoneButton) DoneButton->SetActive(false);
  // A text found by this name, even on an inactive object, replaces the one wired in the scene.
  if (engine::SceneObject* result = GetEngine().FindByNameIncludingInactive(kRandomCardResultName))
    if (auto* text = result->Get<engine::UiText>()) CardResultShowText = text;
}

void RandomCardGiftGenerator::GiveRandomGiftFromTier(int index) {
  engine::Log::Info("Tier " + engine::ToText(index));
  // Tiers is indexed unchecked below, so a bad index stops here, with the cards still up and the
  // done button hidden.
  if (index < 0 || index >= GetTotalTiersCount()) {
    engine::Log::Error("Gift tier " + engine::ToText(index) + " does not exist (" +
                       engine::ToText(GetTotalTiersCount()) + " tiers)");
    return;
  }
  const std::string message = Tiers[index].GiveRandomGift(Products);
  if (CardResultShowText) CardResultShowText->SetText(message);
  if (HideButtonsOnGiftGive)
    for (auto& b : Buttons)
      if (b) b->SetActive(false);
  engine::Log::Info("Gift Message 1");
  if (DoneButton) DoneButton->SetActive(true);
}

int RandomCardGiftGenerator::TierIndexForSelectedLevel() const {
  const int s = Prefs::GetInt(keys::SelectedLevel);
  int t = Prefs::GetInt(keys::TotalLevels);
  if (t <= 0) t = keys::kTotalLevelsAbsentInGameplay;
  const int n = GetTotalTiersCount();
  // The division is done in float, since integer division would give 0 for any level below the
  // total. Level 6 of 17 with 3 tiers gives 1.06, so tier 1.
  const int index = static_cast<int>(static_cast<float>(s) / static_cast<float>(t) *
                                     static_cast<float>(n));
  // With no tiers the upper bound is held at 0, which keeps clamp's range valid;
  // GiveRandomGiftFromTier then rejects index 0.
  return std::clamp(index, 0, std::max(0, n - 1));
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
  engine::Log::Info("Selected Tier is " + engine::ToText(Prefs::GetInt(keys::SelectedLevel)) +
                    "  Tier " + engine::ToText(Prefs::GetInt(keys::TotalLevels)));
  GiveRandomGiftFromTier(TierIndexForSelectedLevel());
}

void RandomCardGiftGenerator::GiftMessage() {
  engine::Log::Info("Gift Message 2");
  if (GiftMessageReceiver) GetEngine().Send(GiftMessageReceiver.Get(), Message);
}

const engine::Operations* RandomCardGiftGenerator::GetOperations() const {
  using G = RandomCardGiftGenerator;
  static const engine::OpTable<G> ops{
      {"GiveRandomGiftFromTier", &G::GiveRandomGiftFromTier},
      {"GiveRandomGiftWithSelectedLevel", &G::GiveRandomGiftWithSelectedLevel},
      {"GiftMessage", &G::GiftMessage}};
  return &ops;
}
