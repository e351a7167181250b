/*
 * Handles the main menu's back key and the dialog that asks whether to quit. A back press does the
 * first thing that applies: remove the open dialog, press the close button of the top modal panel,
 * or spawn the dialog. The dialog's own handler slows game time on its first frame; both its
 * answers and the back key set the scale to 1 again, so the two classes share that global state.
 */
#include "frontend/menu/main_menu_back_handler.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_system.h"

void MainMenuBackHandler::OnFrame() {
  if (!engine::Input::KeyDown(engine::Key::Back)) return;
  engine::Log::Info("Escape Button Pressed");
  if (ExitDialogueInstance) {
    // This path bypasses ExitGameplayNoPressed, so it has to undo the dialog's slowdown itself.
    engine::Time::scale = 1.0f;
    GetEngine().Remove(ExitDialogueInstance.Get());
    ExitDialogueInstance.Reset();
    engine::Log::Info("Destroy Exit Dialogue");
    return;
  }
  if (engine::UiModal* top = engine::UiSystem::Of(GetEngine()).TopModal()) {
    for (const std::string& name : PanelCloseButtons) {
      engine::SceneObject* b = top->Object().FindInChildren(name);
      // A name that is absent, inactive or without a UiButton is passed over. The first usable one
      // in list order wins; with none, the key falls through to the quit dialog.
      engine::UiButton* close = b && b->ActiveInHierarchy() ? b->Get<engine::UiButton>() : nullptr;
      if (!close) continue;
      close->onClick.Invoke(*close);
      return;
    }
  }
  GameExitButtonPressed();
}

void MainMenuBackHandler::GameExitButtonPressed() {
  engine::Log::Info("Instantiating Exit Dialogue");
  if (!ExitDialogue) return;
  ExitDialogueInstance = &GetEngine().Spawn(ExitDialogue);
}

const engine::Operations* MainMenuBackHandler::GetOperations() const {
  static const engine::OpTable<MainMenuBackHandler> ops{
      {"GameExitButtonPressed", &MainMenuBackHandler::GameExitButtonPressed}};
  return &ops;
}

void ExitButtonMainMenuHandler::OnFirstFrame() {
  engine::Time::scale = kExitDialogueTimeScale;
  engine::Log::Info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
  engine::Time::scale = 1.0f;
  GetEngine().Remove(&Object());
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
  engine::Time::scale = 1.0f;
  engine::Log::Info("Quting Application");
  engine::Platform::Quit();
}

const engine::Operations* ExitButtonMainMenuHandler::GetOperations() const {
  using H = ExitButtonMainMenuHandler;
  static const engine::OpTable<H> ops{{"ExitGameplayNoPressed", &H::ExitGameplayNoPressed},
                                      {"ExitGameplayYesPressed", &H::ExitGameplayYesPressed}};
  return &ops;
}
