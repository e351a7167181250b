/*
 * Decides whether a label is worth drawing and at what pixel size, both from its rect's current
 * scale and layout.
 */
#include "engine/ui/ui_text.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

float UiText::PixelFontSize() const {
  UiRect* r = Rect();
  return r ? fontSize * r->PixelScale().y : fontSize;
}

bool UiText::Visible() const {
  if (!IsActiveAndEnabled() || text.empty()) return false;
  UiRect* r = Rect();
  if (!r || !r->Laid() || !Object().ActiveInHierarchy()) return false;
  const ScreenRect& px = r->ScreenRectPx();
  // A 24-pixel font at a vertical scale of 0.02 comes to 0.48 and is not drawn.
  return PixelFontSize() >= 0.5f && px.width > 0.0f && px.height > 0.0f;
}

const Operations* UiText::GetOperations() const {
  static const OpTable<UiText> ops{{"SetText", &UiText::SetText}};
  return &ops;
}

}  // namespace engine
