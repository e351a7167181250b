// The main menu's smaller parts: the ads-test hook, the privacy notice and
// the button click sound.
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

inline constexpr const char* kAdsTestSceneName = "AdsTestScene";

class MainMenuHandler : public engine::Component {
 public:
  void LoadAdsTestSceneWithLoadingScreen();
  const engine::Operations* GetOperations() const override;
};

// Shows the privacy notice until the player accepts it ("Accept" present).
class PrivacyController : public engine::Component {
 public:
  static constexpr const char* AcceptKey = "Accept";
  engine::Ref<engine::SceneObject> privacyContainer;

  void OnFirstFrame() override;
  void Accept();
  // Counts as accepting; opens nothing.
  void Visit();
  const engine::Operations* GetOperations() const override;
};

// The menu's click sound, also reached by the scene message "ButtonClick".
// The photo sound is prepared but nothing plays it.
class SoundController : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> ButtonAudioSource;
  std::shared_ptr<engine::Sound> ButtonAudioClip;
  engine::Ref<engine::AudioSource> photoAudioSource;
  std::shared_ptr<engine::Sound> photoAudioClip;

  void OnFirstFrame() override;
  void ButtonClick();
  const engine::Operations* GetOperations() const override;
};
