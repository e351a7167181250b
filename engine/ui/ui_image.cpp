/*
 * Holds the fill fraction and cuts the laid-out rect down to the part it shows.
 */
#include "engine/ui/ui_image.h"

#include <cmath>

#include "engine/ui/ui_rect.h"

namespace engine {

// NaN is caught first because comparisons cannot clamp it.
void UiImage::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v); }

ScreenRect UiImage::FilledRectPx() const {
  UiRect* rect = Rect();
  if (!rect) return {};
  ScreenRect r = rect->ScreenRectPx();
  const float f = fillAmount_;
  if (fillMode == UiFillMode::Horizontal) {
    const float w = r.width * f;
    // At x 100, width 200 and fill 0.5, w is 100, and a Right origin moves x to 200.
    if (fillOrigin == UiFillOrigin::Right) r.x += r.width - w;
    r.width = w;
  } else if (fillMode == UiFillMode::Vertical) {
    const float h = r.height * f;
    if (fillOrigin != UiFillOrigin::Top) r.y += r.height - h;  // bars grow upwards by default
    r.height = h;
  }
  return r;
}

const Operations* UiImage::GetOperations() const {
  static const OpTable<UiImage> ops{{"SetFillAmount", &UiImage::SetFillAmount}};
  return &ops;
}

}  // namespace engine
