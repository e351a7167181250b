/*
 * Decides on the first frame whether the gate is needed, and otherwise leaves the next step to the
 * button handlers. Skipping and continuing both go through LoadNextInBuildOrder, so they share the
 * rule for finding the next scene.
 */
#include "flow/sceneflow/privacy_policy_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void PrivacyPolicyController::OnFirstFrame() {
  // A stored value of 2 is not agreement, and neither is an absent key.
  if (engine::Prefs::GetInt(keys::PolicyAgreed) != 1) return;
  Object().SetActive(false);
  LoadNextInBuildOrder();
}

void PrivacyPolicyController::OnClickContinueButton() {
  LoadNextInBuildOrder();
  // Reached even when LoadNextInBuildOrder found no next scene and only logged an error, so the
  // agreement is kept in that case too.
  engine::Prefs::SetInt(keys::PolicyAgreed, 1);
  Object().SetActive(false);
}

void PrivacyPolicyController::OnClickQuitButton() {
  engine::Platform::Quit();
}

void PrivacyPolicyController::OnClickPrivayButton() {
  engine::Platform::OpenUrl(PrivacyPolicyLink);
}

void PrivacyPolicyController::LoadNextInBuildOrder() {
  engine::Engine& e = GetEngine();
  const int here = e.SceneBuildIndex();
  // Outside the build order there is no next scene; position 0 would be a
  // guess that may well be this gate again, reloading it every frame.
  if (here < 0) {
    engine::Log::Error("Scene \"" + e.SceneName() +
                       "\" is not in the build order; the privacy gate has no next scene");
    return;
  }
  // With the gate at position 0, this requests position 1.
  e.LoadSceneAt(here + 1);
}

const engine::Operations* PrivacyPolicyController::GetOperations() const {
  static const engine::OpTable<PrivacyPolicyController> ops{
      {"OnClickContinueButton", &PrivacyPolicyController::OnClickContinueButton},
      {"OnClickQuitButton", &PrivacyPolicyController::OnClickQuitButton},
      {"OnClickPrivayButton", &PrivacyPolicyController::OnClickPrivayButton}};
  return &ops;
}
