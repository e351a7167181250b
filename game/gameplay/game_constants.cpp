/*
 * Sets up a silent audio source on the owner; the returned reference is to the component added
 * there.
 */
#include "game/gameplay/game_constants.h"

engine::AudioSource& GameConstants::CreateAudioSource(std::shared_ptr<engine::Sound> clip,
                                                      engine::SceneObject& owner) {
  auto& source = owner.Add<engine::AudioSource>();
  source.clip = std::move(clip);
  source.playOnStart = false;
  source.loop = false;
  source.Stop();
  return source;
}
