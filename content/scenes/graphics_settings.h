// The settings screen's graphics, volume and window rows, and applying the
// stored choices ("GraphicsQuality", "FrameRateCap", "MusicVolume",
// "EffectsVolume", "Fullscreen" of flow/progress/pref_keys.h) to the renderer and window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/operations.h"

#include "engine/ui/ui_types.h"

namespace engine {
class UiText;
class UiImage;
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
  engine::UiText* SteeringValue = nullptr;
  // The buttons of the two-way choices: the one in force is drawn in
  // `chosen`, the other in `other`, so the screen shows which is on.
  struct Choice {
    engine::UiImage* button;
    std::function<bool()> inForce;
  };
  std::vector<Choice> choices;
  engine::Color chosen{0.2f, 0.45f, 0.8f, 1};
  engine::Color other{0.3f, 0.33f, 0.4f, 1};
  engine::UiText* GhostValue = nullptr;  // the best run's ghost in the levels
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
  void SteeringDown();
  void SteeringUp();
  void Refresh();
  void GhostOn();
  void GhostOff();
  // The frame-rate cap steps through 30, 60 and unlimited.
  void FrameCapDown();
  void FrameCapUp();
  const engine::Operations* GetOperations() const override;

 private:
  void Step(const char* key, int delta);
  void StepFrameCap(int delta);
};

}  // namespace content
