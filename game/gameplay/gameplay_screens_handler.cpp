/*
 * Turns level outcomes and button operations into overlay visibility, time-scale changes and ad
 * requests. The first frame publishes the handler in Instance, and the static completion and
 * failure functions work through it, so they need a started gameplay scene. With the gift card
 * configured, completion stops at the card, and the unlock and the ad wait until the complete
 * screen opens.
 */
#include "game/gameplay/gameplay_screens_handler.h"

#include "ads/ad_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "flow/progress/level_unlocks.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"

namespace {

void RequestInterstitial() {
  if (AdManager* ads = AdManager::Instance().Get()) ads->ShowInterstitial();
}

bool IsUp(const engine::Ref<engine::SceneObject>& screen) {
  return screen && screen->ActiveSelf();
}

void FindIfUnwired(engine::Ref<engine::SceneObject>& screen, const char* name) {
  if (!screen) screen = engine::FindByName(name);
}

}  // namespace

void GameplayScreensHandler::OnFirstFrame() {
  Instance = this;
  FindIfUnwired(PauseScreen, "PauseScreen");
  FindIfUnwired(GCScreen, "GameCompleteScreen");
  FindIfUnwired(GFScreen, "GameFailScreen");
  // The gift-card screen is not in this list: it starts in whatever state the scene gave it.
  for (auto* screen : {&PauseScreen, &GCScreen, &GFScreen})
    if (*screen) (*screen)->SetActive(false);
  if (AdManager* ads = AdManager::Instance().Get()) ads->Register(this);
}

void GameplayScreensHandler::PauseButtonPressed() {
  // Set before the check, so a repeated pause slows the world again although it opens nothing.
  // LevelDidFailed checks first and then leaves the scale alone.
  engine::Time::scale = kOverlayTimeScale;
  if (IsUp(PauseScreen)) return;
  PauseScreen->SetActive(true);
  RequestInterstitial();
}

void GameplayScreensHandler::ResumeButtonPressed() {
  engine::Time::scale = 1.0f;
  if (IsUp(PauseScreen)) PauseScreen->SetActive(false);
}

void GameplayScreensHandler::LevelDidCompleted() {
  engine::Time::scale = kOverlayTimeScale;
  if (Instance->GiveCardOnLevelComplete) {
    // The complete screen follows once the card screen reports its gift.
    Instance->RandomCardScreen->SetActive(true);
    return;
  }
  ShowLevelCompleteScreen();
}

void GameplayScreensHandler::ShowLevelCompleteScreen() {
  // Guards the unlock as well as the ad, so a repeated completion raises neither again.
  if (IsUp(Instance->GCScreen)) return;
  RaiseSingleListUnlock();
  Instance->GCScreen->SetActive(true);
  RequestInterstitial();
}

void GameplayScreensHandler::LevelDidCompletedNonStatic() {
  LevelDidCompleted();
}

void GameplayScreensHandler::GiftDidGivenNonStatic() {
  engine::Log::Info("Gift Did Given Non Static");
  if (RandomCardScreen) RandomCardScreen->SetActive(false);
  ShowLevelCompleteScreen();
}

void GameplayScreensHandler::LevelDidFailed() {
  if (IsUp(Instance->GFScreen)) return;
  Instance->GFScreen->SetActive(true);
  engine::Time::scale = kOverlayTimeScale;
  RequestInterstitial();
}

void GameplayScreensHandler::LevelDidFailedNonStatic() {
  LevelDidFailed();
}

void GameplayScreensHandler::RestartButtonPressed() {
  engine::Time::scale = 1.0f;
  QARNApplication::LoadLevel(kGameplaySceneName);
}

void GameplayScreensHandler::HomeButtonPressed() {
  engine::Time::scale = 1.0f;
  QARNApplication::LoadLevel(kLevelSelectionSceneName);
  RequestInterstitial();
}

void GameplayScreensHandler::NextLevelButtonPressed() {
  // The new selection must be stored before the load, because the fresh gameplay scene picks its
  // level from it.
  AdvanceSelectedLevel();
  RestartButtonPressed();
}

const engine::Operations* GameplayScreensHandler::GetOperations() const {
  using H = GameplayScreensHandler;
  // Built on the first call and shared by all handlers. Buttons and messages name operations by
  // these strings, so renaming an entry breaks its callers.
  static const engine::OpTable<H> ops{
      {"PauseButtonPressed", &H::PauseButtonPressed},
      {"ResumeButtonPressed", &H::ResumeButtonPressed},
      {"LevelDidCompletedNonStatic", &H::LevelDidCompletedNonStatic},
      {"GiftDidGivenNonStatic", &H::GiftDidGivenNonStatic},
      {"LevelDidFailedNonStatic", &H::LevelDidFailedNonStatic},
      {"RestartButtonPressed", &H::RestartButtonPressed},
      {"HomeButtonPressed", &H::HomeButtonPressed},
      {"NextLevelButtonPressed", &H::NextLevelButtonPressed}};
  return &ops;
}
