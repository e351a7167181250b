#include "engine/ui/ui_text.h"

#include "engine/ui/ui_rect.h"

namespace engine {

float UiText::PixelFontSize() const {
  UiRect* r = Rect();
  return r ? fontSize * r->PixelScale().y : fontSize;
}

const Operations* UiText::GetOperations() const {
  static const OpTable<UiText> ops{{"SetText", &UiText::SetText}};
  return &ops;
}

}  // namespace engine
