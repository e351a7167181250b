/*
 * Slows the world at the first frame and sets the time scale back to 1 on either answer, before
 * the scene changes or the dialog's object is removed. The buttons reach the two handlers by name
 * through the operation table, so those strings must stay as the scene uses them.
 */
#include "game/gameplay/exit_button_gameplay_handler.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "flow/sceneflow/qarn_application.h"
#include "flow/sceneflow/qarn_gameplay_settings.h"
#include "game/gameplay/gameplay_screens_handler.h"

void ExitButtonGameplayHandler::OnFirstFrame() {
  engine::Time::scale = kOverlayTimeScale;
  GameplayExitSceneName = QARNGameplaySettings::getMAIN_MENU_NAME();
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
  engine::Time::scale = 1.0f;
  QARNApplication::LoadLevel(GameplayExitSceneName);
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
  engine::Time::scale = 1.0f;
  GetEngine().Remove(&Object());
}

const engine::Operations* ExitButtonGameplayHandler::GetOperations() const {
  using H = ExitButtonGameplayHandler;
  static const engine::OpTable<H> ops{{"ExitGameplayYesPressed", &H::ExitGameplayYesPressed},
                                      {"ExitGameplayNoPressed", &H::ExitGameplayNoPressed}};
  return &ops;
}
