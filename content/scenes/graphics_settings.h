// The settings screen's graphics, volume and window rows, and applying the
// stored choices ("GraphicsQuality", "FrameRateCap", "MusicVolume",
// "EffectsVolume", "Fullscreen" of flow/progress/pref_keys.h) to the renderer and window.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/operations.h"

namespace engine {
class UiText;
}

namespace content {

// The stored quality and window mode, applied to this engine's renderer.
// Scenes that draw 3D call it when they are built; cheap when nothing changed.
void ApplyGraphicsSettings(engine::Engine& e);

// The rows of the settings popup; each button calls one operation.
class GraphicsSettingsPanel : public engine::Component {
 public:
  engine::UiText* QualityValue = nullptr;
  engine::UiText* MusicValue = nullptr;
  engine::UiText* EffectsValue = nullptr;
  engine::UiText* FullscreenValue = nullptr;
  engine::UiText* FrameCapValue = nullptr;

  void OnEnabled() override;
  void QualityLow();
  void QualityHigh();
  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void FullscreenOn();
  void FullscreenOff();
  // The frame-rate cap steps through 30, 60 and unlimited.
  void FrameCapDown();
  void FrameCapUp();
  const engine::Operations* GetOperations() const override;

 private:
  void Refresh();
  void Step(const char* key, int delta);
  void StepFrameCap(int delta);
};

}  // namespace content
