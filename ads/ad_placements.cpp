/*
 * Turns each named placement into an engine message sent to the object that holds the relay
 * component. The static methods pass their own name with NonStatic appended to Relay, which reads
 * the target from CurrentSceneObject. The test buttons reach the same methods through their
 * operations table, and the video button only queries the mediation service.
 */
#include "ads/ad_placements.h"

#include "ads/ads_mediation.h"
#include "engine/core/engine.h"

namespace {
// Static placements have no component to ask for an engine, so the current one is used. Until an
// AdInitializerJS has been created, the target passed on is null.
void Relay(const char* message) {
  engine::Engine::Current().SendRequired(AdInitializerJS::CurrentSceneObject.Get(), message);
}
}  // namespace

void AdInitializerJS::OnCreated() {
  // A later relay replaces an earlier one, so messages go to the most recently created.
  CurrentSceneObject = &Object();
}

void AdInitializerJS::ShowStartButtonPressAdd() {
  Relay("ShowStartButtonPressAddNonStatic");
}
void AdInitializerJS::ShowGamePlayStartAdd() {
  Relay("ShowGamePlayStartAddNonStatic");
}
void AdInitializerJS::ShowGamePausedAdd() {
  Relay("ShowGamePausedAddNonStatic");
}
void AdInitializerJS::ShowGameCompleteScreenAdd() {
  Relay("ShowGameCompleteScreenAddNonStatic");
}
void AdInitializerJS::ShowGameFaillScreenAdd() {
  Relay("ShowGameFaillScreenAddNonStatic");
}
void AdInitializerJS::ShowBackToMainMenuScreenAdd() {
  Relay("ShowBackToMainMenuScreenAddNonStatic");
}
void AdInitializerJS::ShowSelectionScreenEntredAd() {
  Relay("ShowSelectionScreenEntredAdNonStatic");
}
void AdInitializerJS::ShowGameStartedAdd() {
  Relay("ShowGameStartedAddNonStatic");
}

const engine::Operations* AdCallingTestJS::GetOperations() const {
  // Built on the first call and shared by all instances, so the returned pointer stays valid after
  // the call.
  static const engine::OpTable<AdCallingTestJS> ops{
      {"ShowStartButtonPressAdd", &AdCallingTestJS::ShowStartButtonPressAdd},
      {"ShowGamePlayStartAdd", &AdCallingTestJS::ShowGamePlayStartAdd},
      {"ShowGamePausedAdd", &AdCallingTestJS::ShowGamePausedAdd},
      {"ShowGameCompleteScreenAdd", &AdCallingTestJS::ShowGameCompleteScreenAdd},
      {"ShowGameFaillScreenAdd", &AdCallingTestJS::ShowGameFaillScreenAdd},
      {"ShowBackToMainMenuScreenAdd", &AdCallingTestJS::ShowBackToMainMenuScreenAdd},
      {"ShowSelectionScreenEntredAd", &AdCallingTestJS::ShowSelectionScreenEntredAd},
      {"ShowGameStartedAdd", &AdCallingTestJS::ShowGameStartedAdd},
  };
  return &ops;
}

void RewardedVideoButton::OnGuiPass() {
  // An empty zone means the default zone.
  (void)AdsMediation::Get().IsRewardedVideoAvailable(zoneId);
}

const engine::Operations* WatchVideoGetCoins::GetOperations() const {
  static const engine::OpTable<WatchVideoGetCoins> ops{
      {"WatchVideoAndGetCoins", &WatchVideoGetCoins::WatchVideoAndGetCoins}};
  return &ops;
}
