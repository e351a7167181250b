/*
 * Stores the destination before requesting the loading scene, because that scene reads the key on
 * its first frame.
 */
#include "flow/sceneflow/qarn_application.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void QARNApplication::LoadLevel(const std::string& name) {
  engine::Prefs::SetString(keys::QARNSceneToLoadName, name);
  engine::Engine::Current().LoadScene(kLoadingSceneName);
}
