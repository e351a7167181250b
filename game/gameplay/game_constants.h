// GameConstants: small helpers shared by the game's components.
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/core/scene_object.h"

class GameConstants {
 public:
  // Adds a stopped, non-looping source for clip to owner, one that does not
  // play when activated; sound effects play it on demand. Distance roll-off
  // is linear (the engine's only roll-off).
  static engine::AudioSource& CreateAudioSource(std::shared_ptr<engine::Sound> clip,
                                                engine::SceneObject& owner);
};
