/*
 * Decides on the menu's first frame whether the rating dialog opens, and handles the buttons that
 * leave the menu. The decision rests on a counter that outlives the scene, so it depends on how
 * often the menu was shown in this run. The store and product handlers save the menu's scene name
 * as the way back before they ask for the new scene.
 */
#include "frontend/menu/main_menu_buttons.h"

#include "ads/ad_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "frontend/menu/main_menu.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"

void MainMenuButtons::OnFirstFrame() {
  // The search includes inactive objects because the dialog may be switched off in the scene.
  if (!RateusDialogue) RateusDialogue = GetEngine().FindByNameIncludingInactive(kRateUsDialogueName);
  CloseRateUs();
  int& c = QARNApplication::MainMenuDisplayCount;
  // c counts the earlier displays. On the first it is 0, which also divides by 3, so c >= 1 is
  // needed to keep the dialog closed. 1 opens it on the second display, and 3, 6 and 9 on the
  // fourth, seventh and tenth.
  if (c >= 1 && (c == 1 || c % 3 == 0) && RateusDialogue) RateusDialogue->SetActive(true);
  ++c;
}

void MainMenuButtons::StartButtonPressed() {
  // The ad is optional: without an AdManager the scene change goes ahead.
  if (AdManager* ads = AdManager::Instance().Get()) ads->ShowInterstitial();
  StartRoutine(WaitHalfASecond());
  QARNApplication::LoadLevel(kLevelSelectionSceneName);
}

// Only logs; the scene change above does not wait for it.
engine::Routine MainMenuButtons::WaitHalfASecond() {
  engine::Log::Info("Waiting for 1 second...");
  co_await engine::GameSeconds(0.5);
  engine::Log::Info("1 second has passed!");
}

void MainMenuButtons::StoreButtonPressed() {
  engine::Prefs::SetString(keys::StoreBackScene, kMainMenuSceneName);
  QARNApplication::LoadLevel("Store");
}

void MainMenuButtons::ProductsPurchaseButtonPressed() {
  engine::Prefs::SetString(keys::ProductBackScene, kMainMenuSceneName);
  QARNApplication::LoadLevel("ProductPurchase");
}

void MainMenuButtons::CloseRateUs() {
  if (RateusDialogue) RateusDialogue->SetActive(false);
}

const engine::Operations* MainMenuButtons::GetOperations() const {
  using B = MainMenuButtons;
  static const engine::OpTable<B> ops{
      {"StartButtonPressed", &B::StartButtonPressed},
      {"StoreButtonPressed", &B::StoreButtonPressed},
      {"ProductsPurchaseButtonPressed", &B::ProductsPurchaseButtonPressed},
      {"CloseRateUs", &B::CloseRateUs},
      {"MoreAppsButtonClick", &B::MoreAppsButtonClick},
      {"RateUsButtonClick", &B::RateUsButtonClick},
      {"PrivacyPolicyButtonPress", &B::PrivacyPolicyButtonPress},
      {"MoreAppsCBButtonClick", &B::MoreAppsCBButtonClick},
      {"FBButtonClick", &B::FBButtonClick},
      {"TwitterButtonClick", &B::TwitterButtonClick},
      {"GPlusButtonClick", &B::GPlusButtonClick},
      {"ShowGameCompleteAd", &B::ShowGameCompleteAd}};
  return &ops;
}
