#include "flow/sceneflow/store_back_buttons.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"

namespace {
// Where the recorded scene leads; the main menu when nobody recorded one
// (a store opened straight from a script or a link) or it names no scene:
// the loading scene would otherwise wait for ever.
void ReturnTo(const char* key) {
  const std::string recorded = engine::Prefs::GetString(key);
  const bool known = !recorded.empty() && engine::Engine::Current().Scenes().Resolve(recorded).has_value();
  QARNApplication::LoadLevel(known ? recorded : "MainMenu");
}
}  // namespace

void StoreSceneHandler::StoreBackPressed() { ReturnTo(keys::StoreBackScene); }

const engine::Operations* StoreSceneHandler::GetOperations() const {
  static const engine::OpTable<StoreSceneHandler> ops{
      {"StoreBackPressed", &StoreSceneHandler::StoreBackPressed}};
  return &ops;
}

void ProductSceneHandler::StoreBackPressed() { ReturnTo(keys::ProductBackScene); }

const engine::Operations* ProductSceneHandler::GetOperations() const {
  static const engine::OpTable<ProductSceneHandler> ops{
      {"StoreBackPressed", &ProductSceneHandler::StoreBackPressed}};
  return &ops;
}
