/*
 * Sets up the hub screen on the first frame, then lets the button handlers open panels, change the
 * sound or leave for another scene. The SoundOFF preference and the listener volume are kept in
 * step: the sound handlers write both, and the next start derives the volume from the preference.
 * The play handlers ask the engine for their scene directly, while the first-run jump goes through
 * QARNApplication::LoadLevel and its loading scene.
 */
#include "frontend/menu/main_menu.h"

#include "engine/audio/listener.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"

using engine::Prefs;

namespace {

// An empty reference is skipped, so a scene may leave any of these panels unwired.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}

}  // namespace

void MainMenu::OnFirstFrame() {
  SetActive(EnvironmentSelection, false);
  SetActive(SettingController, false);
  SetActive(EnvSelection, false);
  SetActive(LevelSelection, false);
  SetActive(Loading, false);
  // A missing entry reads as 0, so the sound is on until the player turns it off.
  engine::Listener::SetVolume(Prefs::GetInt(keys::SoundOFF) != 0 ? 0.0f : 1.0f);
  // A first-time player never stays here; the level selection marks the visit.
  if (!Prefs::Has(keys::NewUser)) QARNApplication::LoadLevel(kLevelSelectionSceneName);
}

// The click is sent by message name, so the menu needs no knowledge of the component that plays
// it; without GameSounds the buttons are silent.
void MainMenu::ClickSound() {
  if (GameSounds) GetEngine().Send(GameSounds.Get(), "ButtonClick");
}

void MainMenu::EnvSelectionButtonOnClick() { SetActive(EnvironmentSelection, true); }

void MainMenu::FreeClick() {
  ClickSound();
  SetActive(blackOut, true);
  Prefs::SetInt(keys::FreeMode, 1);
  SetActive(LoadingSpine, true);
  GetEngine().LoadScene("GamePlay");
}

void MainMenu::PlayClick() {
  ClickSound();
  SetActive(blackOut, true);
  // FreeMode persists, so a 1 left by an earlier FreeClick has to be overwritten before the next
  // scene loads.
  Prefs::SetInt(keys::FreeMode, 0);
  SetActive(LoadingSpine, true);
  GetEngine().LoadScene(kLevelSelectionSceneName);
}

void MainMenu::SettingClick() {
  ClickSound();
  SetActive(SettingController, true);
  SetActive(blackOut, true);
}

void MainMenu::CloseSettings() { SetActive(SettingController, false); }

void MainMenu::SoundON() {
  Prefs::SetInt(keys::SoundOFF, 0);
  engine::Listener::SetVolume(1.0f);
}

void MainMenu::SoundOFF() {
  Prefs::SetInt(keys::SoundOFF, 1);
  engine::Listener::SetVolume(0.0f);
}

void MainMenu::OpenPrivacyPolicy() { engine::Platform::OpenUrl(PrivacyPolicyLink); }

const engine::Operations* MainMenu::GetOperations() const {
  using M = MainMenu;
  static const engine::OpTable<M> ops{{"EnvSelectionButtonOnClick", &M::EnvSelectionButtonOnClick},
                                      {"FreeClick", &M::FreeClick},
                                      {"PlayClick", &M::PlayClick},
                                      {"SettingClick", &M::SettingClick},
                                      {"CloseSettings", &M::CloseSettings},
                                      {"SoundON", &M::SoundON},
                                      {"SoundOFF", &M::SoundOFF},
                                      {"OpenPrivacyPolicy", &M::OpenPrivacyPolicy}};
  return &ops;
}
