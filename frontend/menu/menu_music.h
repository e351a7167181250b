// MenuMusic: the music loop of the menus. One object carries it across the
// menu scenes (so going from the main menu to the level selection does not
// restart it); it removes itself once a gameplay scene is loaded, and the
// next menu scene starts it again from the top. It plays on the music
// channel and applies the stored sound settings every frame, so the
// settings' volume and "SoundOFF" take effect at once.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Engine;
class Sound;
}  // namespace engine

class MenuMusic : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;

  // The one in the engine, created (and started) when there is none.
  static MenuMusic& Ensure(engine::Engine& e);
  // The loop itself: a few bars of chords, bass and an arpeggio.
  static std::shared_ptr<engine::Sound> Loop();

  void OnFrame() override;
};
