// UiImage: a coloured rectangle, optionally showing a sprite, optionally
// filled only in part (progress bars, dwell timers, radial cooldowns).
//
//   auto& bar = o.Add<UiImage>();
//   bar.fillMode = UiFillMode::Horizontal;
//   bar.SetFillAmount(t * 0.2f);   // clamped to 0..1
#pragma once

#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class UiImage : public UiGraphic {
 public:
  // Texture/sprite name the renderer resolves; empty draws a plain colour.
  std::string sprite;
  bool preserveAspect = false;
  // A plain colour drawn as the ellipse inside the rect (a disc in a square
  // rect: wheels, knobs); the pointer still hits the whole rect.
  bool round = false;
  // Degrees clockwise on screen, round the rect's centre (a steering wheel
  // that turns); the pointer still hits the unturned rect.
  float rotation = 0.0f;
  UiFillMode fillMode = UiFillMode::None;
  UiFillOrigin fillOrigin = UiFillOrigin::Left;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN reads 0).
  void SetFillAmount(float v);

  // The part of the rect a Horizontal or Vertical fill shows, in screen
  // pixels (the whole rect for None and Radial360, which the renderer
  // sweeps itself from FillAmount()).
  ScreenRect FilledRectPx() const;

  const Operations* GetOperations() const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
