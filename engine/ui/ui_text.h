// UiText: a UTF-8 label (Chinese included) drawn inside its rect.
//
// fontSize is in reference pixels; the renderer draws PixelFontSize(). The
// text is wrapped at the rect's width when wrap is set, else it runs on one
// line per '\n'. Labels do not catch the pointer by default, so a click on
// a button's label reaches the button.
#pragma once

#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class UiText : public UiGraphic {
 public:
  UiText() { raycastTarget = false; }
  std::string text;
  float fontSize = 24;
  UiHAlign hAlign = UiHAlign::Center;
  UiVAlign vAlign = UiVAlign::Middle;
  bool wrap = true;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& Text() const { return text; }
  // fontSize in screen pixels (canvas scale times transform scales).
  float PixelFontSize() const;
  // Whether a renderer should draw it: active, laid out, with text, and at
  // least half a pixel tall after every parent's scale (a panel scaled to
  // nothing by its hide animation takes its labels with it).
  bool Visible() const;

  const Operations* GetOperations() const override;
};

}  // namespace engine
