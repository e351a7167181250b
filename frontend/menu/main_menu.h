// MainMenu: the hub screen's panels, the sound setting and the play buttons.
//
// When it starts it closes its panels, applies the stored sound setting
// (any non-zero "SoundOFF" mutes) and sends a player who has never seen
// the level selection ("NewUser" absent) straight on to it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_toggle.h"

class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> EnvSelection;
  engine::Ref<engine::SceneObject> LevelSelection;
  engine::Ref<engine::SceneObject> blackOut;
  engine::Ref<engine::SceneObject> Loading;
  engine::Ref<engine::SceneObject> SettingController;
  engine::Ref<engine::SceneObject> EnvironmentSelection;
  engine::Ref<engine::SceneObject> LoadingSpine;
  // The object carrying the SoundController.
  engine::Ref<engine::SceneObject> GameSounds;
  // Wired in the scene for the settings panel; the code does not use them.
  engine::Ref<engine::UiToggle> SoundOnBtn;
  engine::Ref<engine::UiToggle> SoundOffBtn;
  // The real address is scene configuration.
  std::string PrivacyPolicyLink = "Privacy Link";

  void OnFirstFrame() override;

  void EnvSelectionButtonOnClick();
  void FreeClick();
  void PlayClick();
  void SettingClick();
  void CloseSettings();
  void SoundON();
  void SoundOFF();
  void OpenPrivacyPolicy();

  const engine::Operations* GetOperations() const override;

 private:
  void ClickSound();
};

inline constexpr const char* kMainMenuSceneName = "MainMenu";
