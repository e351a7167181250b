// ExitButtonGameplayHandler: on the gameplay exit dialog. While the dialog
// is up the world runs at 0.01; No closes it, Yes leaves for the main menu
// through the loading scene.
#pragma once

#include <string>

#include "engine/core/component.h"

class ExitButtonGameplayHandler : public engine::Component {
 public:
  std::string GameplayExitSceneName;

  void OnFirstFrame() override;
  void ExitGameplayYesPressed();
  void ExitGameplayNoPressed();

  const engine::Operations* GetOperations() const override;
};
