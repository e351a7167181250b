/*
 * Holds three independent components: one opens the ads test scene through the loading scene, one
 * shows a notice until a preference exists, and one prepares audio sources on its first frame and
 * plays the click on request. Their handlers are listed by name in GetOperations, so they can be
 * called by string.
 */
#include "frontend/menu/main_menu_extras.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "flow/sceneflow/qarn_application.h"

void MainMenuHandler::LoadAdsTestSceneWithLoadingScreen() {
  QARNApplication::LoadLevel(kAdsTestSceneName);
}

const engine::Operations* MainMenuHandler::GetOperations() const {
  static const engine::OpTable<MainMenuHandler> ops{
      {"LoadAdsTestSceneWithLoadingScreen", &MainMenuHandler::LoadAdsTestSceneWithLoadingScreen}};
  return &ops;
}

void PrivacyController::OnFirstFrame() {
  // Only the presence of the key counts, so a stored 0 also keeps the notice hidden.
  if (privacyContainer) privacyContainer->SetActive(!engine::Prefs::Has(AcceptKey));
}

void PrivacyController::Accept() {
  engine::Prefs::SetInt(AcceptKey, 1);
  if (privacyContainer) privacyContainer->SetActive(false);
}

void PrivacyController::Visit() { Accept(); }

const engine::Operations* PrivacyController::GetOperations() const {
  static const engine::OpTable<PrivacyController> ops{{"Accept", &PrivacyController::Accept},
                                                      {"Visit", &PrivacyController::Visit}};
  return &ops;
}

namespace {

// A stopped, non-looping source that does not start when activated.
engine::AudioSource& QuietSource(std::shared_ptr<engine::Sound> clip, engine::SceneObject& owner) {
  auto& source = owner.Add<engine::AudioSource>();
  // This moves the function's own copy of the pointer; the controller's clip member stays set.
  source.clip = std::move(clip);
  source.playOnStart = false;
  source.loop = false;
  source.Stop();
  return source;
}

}  // namespace

void SoundController::OnFirstFrame() {
  // Without a clip no source is made, the reference stays empty and ButtonClick does nothing.
  // Clips must therefore be assigned before the first frame.
  if (ButtonAudioClip) ButtonAudioSource = &QuietSource(ButtonAudioClip, Object());
  if (photoAudioClip) photoAudioSource = &QuietSource(photoAudioClip, Object());
}

void SoundController::ButtonClick() {
  if (ButtonAudioSource) ButtonAudioSource->Play();
}

const engine::Operations* SoundController::GetOperations() const {
  static const engine::OpTable<SoundController> ops{{"ButtonClick", &SoundController::ButtonClick}};
  return &ops;
}
