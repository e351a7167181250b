// Small placement components around the ad manager: the relay of named
// placements (no component receives its messages, so each ends in the
// engine's missing-receiver report), its test buttons, and the
// rewarded-video button stubs.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class AdInitializerJS : public engine::Component {
 public:
  // The object the relay sits on, set when it starts.
  static inline engine::Ref<engine::SceneObject> CurrentSceneObject;

  void OnCreated() override;

  static void ShowStartButtonPressAdd();
  static void ShowGamePlayStartAdd();
  static void ShowGamePausedAdd();
  static void ShowGameCompleteScreenAdd();
  static void ShowGameFaillScreenAdd();
  static void ShowBackToMainMenuScreenAdd();
  static void ShowSelectionScreenEntredAd();
  static void ShowGameStartedAdd();
};

// One button operation per relay placement.
class AdCallingTestJS : public engine::Component {
 public:
  void ShowStartButtonPressAdd() { AdInitializerJS::ShowStartButtonPressAdd(); }
  void ShowGamePlayStartAdd() { AdInitializerJS::ShowGamePlayStartAdd(); }
  void ShowGamePausedAdd() { AdInitializerJS::ShowGamePausedAdd(); }
  void ShowGameCompleteScreenAdd() { AdInitializerJS::ShowGameCompleteScreenAdd(); }
  void ShowGameFaillScreenAdd() { AdInitializerJS::ShowGameFaillScreenAdd(); }
  void ShowBackToMainMenuScreenAdd() { AdInitializerJS::ShowBackToMainMenuScreenAdd(); }
  void ShowSelectionScreenEntredAd() { AdInitializerJS::ShowSelectionScreenEntredAd(); }
  void ShowGameStartedAdd() { AdInitializerJS::ShowGameStartedAdd(); }
  const engine::Operations* GetOperations() const override;
};

// Queries rewarded-video availability on every GUI pass and does nothing
// with the answer.
class RewardedVideoButton : public engine::Component {
 public:
  std::string zoneId;
  int rewardQty = 250;  // not used
  void OnGuiPass() override;
};

// Does nothing.
class WatchVideoGetCoins : public engine::Component {
 public:
  void WatchVideoAndGetCoins() {}
  const engine::Operations* GetOperations() const override;
};
