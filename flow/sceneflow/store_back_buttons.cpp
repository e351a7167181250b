/*
 * Reads a recorded scene name at the moment of the press and hands it to LoadLevel, which copies
 * it into the loading scene's own key. The two handlers differ only in the key they read.
 */
#include "flow/sceneflow/store_back_buttons.h"

#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/qarn_application.h"

void StoreSceneHandler::StoreBackPressed() {
  QARNApplication::LoadLevel(engine::Prefs::GetString(keys::StoreBackScene));
}

const engine::Operations* StoreSceneHandler::GetOperations() const {
  static const engine::OpTable<StoreSceneHandler> ops{
      {"StoreBackPressed", &StoreSceneHandler::StoreBackPressed}};
  return &ops;
}

// Shares its operation name with StoreSceneHandler, so the component that receives the call
// decides which key is used.
void ProductSceneHandler::StoreBackPressed() {
  QARNApplication::LoadLevel(engine::Prefs::GetString(keys::ProductBackScene));
}

const engine::Operations* ProductSceneHandler::GetOperations() const {
  static const engine::OpTable<ProductSceneHandler> ops{
      {"StoreBackPressed", &ProductSceneHandler::StoreBackPressed}};
  return &ops;
}
