/*
 * Synthesises the menu tune in memory and hands it to a single looping audio source that outlives
 * scene changes. Compose builds a note list that the synthesiser renders once; Loop keeps the
 * result, so later starts reuse it. Ensure returns the running object or builds one, and OnFrame
 * ends it in a gameplay scene, after which the next Ensure call starts afresh.
 */
#include "frontend/menu/menu_music.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "flow/progress/sound_settings.h"

using engine::SynthNote;
using engine::Waveform;

namespace {

// Each 12 semitones double the frequency: 0 gives 440 Hz, -12 gives 220 Hz, and -9 about 261.6 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

std::vector<unsigned char> Compose() {
  // 8 bars at 100 beats per minute: C, Am, F, G, C, Am, F, G.
  const float beat = 0.6f, bar = 4 * beat;
  // Chord roots and triads as semitones from A4.
  const int roots[8] = {-9, -12, -16, -14, -9, -12, -16, -14};
  const int thirds[8] = {4, 3, 4, 4, 4, 3, 4, 4};
  std::vector<SynthNote> notes;
  for (int b = 0; b < 8; ++b) {
    const float t0 = b * bar;
    const int r = roots[b];
    // Bass on beats 1 and 3.
    for (int k : {0, 2}) notes.push_back({t0 + k * beat, beat * 1.8f, Note(r - 24), 0.28f, Waveform::Triangle, 1.5f});
    // A soft pad holding the chord.
    for (int iv : {0, thirds[b], 7})
      notes.push_back({t0, bar, Note(r - 12 + iv), 0.06f, Waveform::Sine, 0.4f});
    // An eighth-note arpeggio over two octaves, up then down.
    const int pattern[8] = {0, thirds[b], 7, 12, 7 + 12, 12, 7, thirds[b]};
    for (int k = 0; k < 8; ++k)
      notes.push_back({t0 + k * beat * 0.5f, beat * 0.45f, Note(r + pattern[k]), 0.08f, Waveform::Triangle, 5.0f});
  }
  // The length is 8 * 2.4 = 19.2 seconds; the note lengths fit inside it, the last pad ending
  // exactly there.
  return engine::SoundSynth::Sequence(notes, 8 * bar, true);
}

// Searching back from position 0 accepts a match only at the very start: "Gameplay2" passes,
// "MainGameplay" does not.
bool IsGameplayScene(const std::string& name) { return name.rfind("Gameplay", 0) == 0; }

}  // namespace

std::shared_ptr<engine::Sound> MenuMusic::Loop() {
  static std::shared_ptr<engine::Sound> loop = engine::Sound::FromWav(Compose(), "MenuMusic");
  return loop;
}

MenuMusic& MenuMusic::Ensure(engine::Engine& e) {
  if (MenuMusic* m = e.FindFirst<MenuMusic>()) return *m;
  auto& o = e.CreateObject("MenuMusic");
  e.KeepAcrossScenes(&o);
  auto& src = o.Add<engine::AudioSource>();
  src.clip = Loop();
  src.loop = true;
  src.playOnStart = true;
  src.volume = 0.6f;
  src.channel = engine::AudioChannel::Music;
  auto& m = o.Add<MenuMusic>();
  m.source = &src;
  return m;
}

void MenuMusic::OnFrame() {
  sound_settings::ApplySoundSettings();
  if (IsGameplayScene(GetEngine().SceneName())) GetEngine().Remove(&Object());
}
