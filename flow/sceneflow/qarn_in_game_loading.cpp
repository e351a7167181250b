/*
 * Requests the recorded destination on the first frame, while OnFrame turns the spinner. The
 * request is not repeated, so a failed one leaves the player here. Spinner and bar are optional
 * and are tested before use.
 */
#include "flow/sceneflow/qarn_in_game_loading.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void QARNInGameLoading::OnFirstFrame() {
  if (ProgressBar) ProgressBar->SetFillAmount(0.0f);
  const std::string next = engine::Prefs::GetString(keys::QARNSceneToLoadName);
  if (next.empty()) {
    engine::Log::Warning(std::string("\"") + keys::QARNSceneToLoadName +
                         "\" is not set in the preference store; staying in the loading scene");
    return;
  }
  // The key keeps its value: only the next LoadLevel replaces it.
  if (GetEngine().LoadScene(next) && ProgressBar) ProgressBar->SetFillAmount(1.0f);
}

void QARNInGameLoading::OnFrame() {
  // Scaling by the frame time makes the speed independent of frame rate: at -270 degrees per
  // second, a 1/60 s frame turns -4.5 degrees.
  if (Spinner) Spinner->GetTransform().Rotate(SpinnerSpeed * engine::Time::delta);
}
