/*
 * Keeps the player's graphics and sound choices in the preferences and shows them on a settings
 * panel. A button stores its new value first, then graphics choices go through
 * ApplyGraphicsSettings, which reads everything back from the preferences, and Refresh rewrites
 * the labels from the same source. Volume buttons only store and refresh.
 */
#include "content/scenes/graphics_settings.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/platform/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_text.h"
#include "flow/progress/pref_keys.h"

namespace content {

namespace {
// -1 until settings first reach a renderer, then 0 for a window or 1 for full screen.
int g_fullscreenApplied = -1;  // what the window was last set to in this run

// The caps a player can choose, lowest first; 0 is unlimited.
constexpr int kFrameCaps[] = {30, 60, 0};

// Returns a position in kFrameCaps, not a frame rate: a stored 30 gives 0, a stored 0 gives 2, and
// an unlisted 45 gives 1, meaning 60.
int FrameCapChoice() {
  const int stored = engine::Prefs::GetInt(keys::FrameRateCap, keys::kFrameRateCapAbsent);
  for (int i = 0; i < int(std::size(kFrameCaps)); ++i)
    if (kFrameCaps[i] == stored) return i;
  return 1;  // anything else stored reads as the default
}
}

void ApplyGraphicsSettings(engine::Engine& e) {
  auto* r = e.FindSystem<engine::RenderSystem>();
  // Leaving before g_fullscreenApplied changes lets a later call, once there is a GL renderer,
  // still apply full screen.
  if (!r || !r->HasGl()) return;
  const int q = engine::Prefs::GetInt(keys::GraphicsQuality, keys::kGraphicsQualityAbsent);
  r->SetQuality(q <= 0 ? engine::RenderQuality::Low : engine::RenderQuality::High);
  r->SetFrameRateCap(kFrameCaps[FrameCapChoice()]);
  // Reduced to 0 or 1 so that it compares directly with g_fullscreenApplied.
  const int fs = engine::Prefs::GetInt(keys::Fullscreen) != 0 ? 1 : 0;
  // A window that was never made full screen needs no call to stay a window.
  if (fs != g_fullscreenApplied && (fs == 1 || g_fullscreenApplied == 1)) r->SetFullscreen(fs == 1);
  // Recorded even when the call was skipped: a first run in a window moves -1 to 0, and a later
  // switch to 1 still counts as a change.
  g_fullscreenApplied = fs;
}

// Preferences may have changed while the panel was disabled, so the labels are read afresh.
void GraphicsSettingsPanel::OnEnabled() { Refresh(); }

// Every label is optional; one that is not set is skipped.
void GraphicsSettingsPanel::Refresh() {
  using engine::Prefs;
  if (QualityValue)
    QualityValue->text =
        Prefs::GetInt(keys::GraphicsQuality, keys::kGraphicsQualityAbsent) <= 0 ? "Low" : "High";
  if (MusicValue) MusicValue->text = std::to_string(Prefs::GetInt(keys::MusicVolume, keys::kVolumeAbsent)) + "%";
  if (EffectsValue)
    EffectsValue->text = std::to_string(Prefs::GetInt(keys::EffectsVolume, keys::kVolumeAbsent)) + "%";
  if (FullscreenValue) FullscreenValue->text = Prefs::GetInt(keys::Fullscreen) ? "On" : "Off";
  if (FrameCapValue) {
    const int cap = kFrameCaps[FrameCapChoice()];
    FrameCapValue->text = cap ? std::to_string(cap) : "Unlimited";
  }
}

// Steps from the stored volume, or from kVolumeAbsent when none is stored, and stays within 0 to
// 100: 95 plus 10 stores 100, and the next step down gives 90.
void GraphicsSettingsPanel::Step(const char* key, int delta) {
  const int v = engine::Prefs::GetInt(key, keys::kVolumeAbsent);
  engine::Prefs::SetInt(key, std::clamp(v + delta, 0, 100));
  Refresh();
}

void GraphicsSettingsPanel::QualityLow() {
  engine::Prefs::SetInt(keys::GraphicsQuality, 0);
  ApplyGraphicsSettings(GetEngine());
  Refresh();
}

void GraphicsSettingsPanel::QualityHigh() {
  engine::Prefs::SetInt(keys::GraphicsQuality, 1);
  ApplyGraphicsSettings(GetEngine());
  Refresh();
}

void GraphicsSettingsPanel::MusicDown() { Step(keys::MusicVolume, -10); }
void GraphicsSettingsPanel::MusicUp() { Step(keys::MusicVolume, 10); }
void GraphicsSettingsPanel::EffectsDown() { Step(keys::EffectsVolume, -10); }
void GraphicsSettingsPanel::EffectsUp() { Step(keys::EffectsVolume, 10); }

void GraphicsSettingsPanel::FullscreenOn() {
  engine::Prefs::SetInt(keys::Fullscreen, 1);
  ApplyGraphicsSettings(GetEngine());
  Refresh();
}

void GraphicsSettingsPanel::FullscreenOff() {
  engine::Prefs::SetInt(keys::Fullscreen, 0);
  ApplyGraphicsSettings(GetEngine());
  Refresh();
}

// Moves by position in the list, since unlimited is stored as 0 yet ranks above 60. Up from 60
// stores 0, and another Up stays there; an unlisted 45 counts as 60, so Down stores 30.
void GraphicsSettingsPanel::StepFrameCap(int delta) {
  const int i = std::clamp(FrameCapChoice() + delta, 0, int(std::size(kFrameCaps)) - 1);
  engine::Prefs::SetInt(keys::FrameRateCap, kFrameCaps[i]);
  ApplyGraphicsSettings(GetEngine());
  Refresh();
}

void GraphicsSettingsPanel::FrameCapDown() { StepFrameCap(-1); }
void GraphicsSettingsPanel::FrameCapUp() { StepFrameCap(1); }

// Maps operation names to the button methods. The table is static, so the returned pointer stays
// valid and all panels share it.
const engine::Operations* GraphicsSettingsPanel::GetOperations() const {
  using P = GraphicsSettingsPanel;
  static const engine::OpTable<P> ops{{"QualityLow", &P::QualityLow},   {"QualityHigh", &P::QualityHigh},
                                      {"MusicDown", &P::MusicDown},     {"MusicUp", &P::MusicUp},
                                      {"EffectsDown", &P::EffectsDown}, {"EffectsUp", &P::EffectsUp},
                                      {"FullscreenOn", &P::FullscreenOn}, {"FullscreenOff", &P::FullscreenOff},
                                      {"FrameCapDown", &P::FrameCapDown}, {"FrameCapUp", &P::FrameCapUp}};
  return &ops;
}

}  // namespace content
