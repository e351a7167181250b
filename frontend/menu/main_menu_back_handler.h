// The main menu's back key and quit dialog.
//
// The back key closes the quit dialog when one is up; on a panel of the
// menu (vehicles, settings, keys, rate us) it presses that panel's own
// close button, as a player expects of the device's back key; otherwise it
// opens the quit dialog. The on-screen exit button is not guarded: pressed
// twice it opens two dialogs, and the back key then closes the one opened
// last.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

inline constexpr float kExitDialogueTimeScale = 0.01f;

class MainMenuBackHandler : public engine::Component {
 public:
  engine::Template ExitDialogue;
  engine::Ref<engine::SceneObject> ExitDialogueInstance;
  // Names of the buttons that close a panel: back presses the one inside
  // the modal screen on top.
  std::vector<std::string> PanelCloseButtons;

  void OnFrame() override;
  void GameExitButtonPressed();
  const engine::Operations* GetOperations() const override;
};

// On the quit dialog itself.
class ExitButtonMainMenuHandler : public engine::Component {
 public:
  void OnFirstFrame() override;
  void ExitGameplayNoPressed();
  void ExitGameplayYesPressed();
  const engine::Operations* GetOperations() const override;
};
