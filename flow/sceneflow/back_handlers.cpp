/*
 * Checks for the back key every frame and, when it goes down, asks the engine for the scene named
 * in the component's public field.
 */
#include "flow/sceneflow/back_handlers.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

void BackHandler::OnFrame() {
  if (!engine::Input::KeyDown(engine::Key::Back)) return;
  engine::Log::Info("Returning to: " + BackSceneName);
  GetEngine().LoadScene(BackSceneName);
}

void SelectionScreenBackHandler::OnFrame() {
  if (!engine::Input::KeyDown(engine::Key::Back)) return;
  engine::Log::Info("selectionscene Back1 ");
  GetEngine().LoadScene(MainMenuSceneName);
  engine::Log::Info("selectionscene Back 2");
}
