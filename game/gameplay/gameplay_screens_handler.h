// GameplayScreensHandler: the pause, level-complete, level-failed and
// gift-card overlays of the gameplay scene.
//
// While an overlay is up the world runs at time scale 0.01 (slowed, not
// stopped); leaving through a button sets 1. Opening an overlay asks the ad
// manager for an interstitial, once per opening: a second pause or a second
// complete/failed request while it is up neither reopens it nor asks again.
// Every way out (restart, next level, home) loads a scene, so nothing of
// the overlays survives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

inline constexpr float kOverlayTimeScale = 0.01f;

class GameplayScreensHandler : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> PauseScreen;
  engine::Ref<engine::SceneObject> GCScreen;
  engine::Ref<engine::SceneObject> GFScreen;
  engine::Ref<engine::SceneObject> RandomCardScreen;
  // The handler of the most recently started gameplay scene; the static
  // operations act on it.
  static inline engine::Ref<GameplayScreensHandler> Instance;
  bool GiveCardOnLevelComplete = false;

  void OnFirstFrame() override;

  void PauseButtonPressed();
  void ResumeButtonPressed();
  static void LevelDidCompleted();
  static void ShowLevelCompleteScreen();
  void LevelDidCompletedNonStatic();
  void GiftDidGivenNonStatic();
  static void LevelDidFailed();
  void LevelDidFailedNonStatic();
  void RestartButtonPressed();
  void HomeButtonPressed();
  void NextLevelButtonPressed();

  const engine::Operations* GetOperations() const override;
};
