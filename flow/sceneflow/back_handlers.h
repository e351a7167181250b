// Back keys of the screens that leave directly for another scene. Both act
// only in the frame in which the device back key goes down. (The gameplay
// scene and the main menu open exit dialogs instead.)
#pragma once

#include <string>

#include "engine/core/component.h"

class BackHandler : public engine::Component {
 public:
  std::string BackSceneName = "MainMenu";
  void OnFrame() override;
};

class SelectionScreenBackHandler : public engine::Component {
 public:
  std::string MainMenuSceneName = "MainMenu";
  void OnFrame() override;
};
