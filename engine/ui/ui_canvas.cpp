/*
 * Turns the screen size into the canvas's scale factor and registers each new canvas with its
 * engine's UiSystem.
 */
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"

namespace engine {

float UiCanvas::ScaleFor(Vec2 ref, float heightWeight, int screenW, int screenH) {
  if (ref.x <= 0 || ref.y <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
  const float w = std::log2(static_cast<float>(screenW) / ref.x);
  const float h = std::log2(static_cast<float>(screenH) / ref.y);
  const float t = Clamp01(heightWeight);
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at weight 0.5 give
  // 1, where a plain average gives 1.25.
  return std::exp2(w + (h - w) * t);
}

float UiCanvas::FitScaleFor(Vec2 ref, int screenW, int screenH) {
  if (ref.x <= 0 || ref.y <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
  // 1280x720 on a 1024x768 screen: min(0.8, 1.07) = 0.8, so the full width fits.
  return std::min(static_cast<float>(screenW) / ref.x, static_cast<float>(screenH) / ref.y);
}

float UiCanvas::Scale() const {
  if (fit) return FitScaleFor(referenceSize, Platform::ScreenWidth(), Platform::ScreenHeight());
  return ScaleFor(referenceSize, heightWeight, Platform::ScreenWidth(), Platform::ScreenHeight());
}

void UiCanvas::OnCreated() { UiSystem::Of(GetEngine()).AddCanvas(this); }

}  // namespace engine
