// MainMenuButtons: start, store and product buttons of the main menu, and
// the rate-us dialog's display rule.
//
// Each time the menu starts it counts a display of this run
// (QARNApplication::MainMenuDisplayCount, never stored); the rate-us
// dialog opens on displays 2, 4, 7, 10, 13... of a run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

inline constexpr const char* kRateUsDialogueName = "RateUsDialogue";

class MainMenuButtons : public engine::Component {
 public:
  // Looked up by the name "RateUsDialogue" when not wired.
  engine::Ref<engine::SceneObject> RateusDialogue;

  void OnFirstFrame() override;

  void StartButtonPressed();
  void StoreButtonPressed();
  void ProductsPurchaseButtonPressed();
  void CloseRateUs();
  // Kept for the scene's social and promotion buttons; they do nothing.
  void MoreAppsButtonClick() {}
  void RateUsButtonClick() {}
  void PrivacyPolicyButtonPress() {}
  void MoreAppsCBButtonClick() {}
  void FBButtonClick() {}
  void TwitterButtonClick() {}
  void GPlusButtonClick() {}
  void ShowGameCompleteAd() {}

  const engine::Operations* GetOperations() const override;

 private:
  engine::Routine WaitHalfASecond();
};
