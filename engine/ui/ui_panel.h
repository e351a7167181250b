// UiPanel: a container for a group of UI objects (a dialog, a screen), with
// an optional background. By default it is invisible and lets the pointer
// through; give it a colour and raycastTarget = true to make a modal
// backdrop that swallows clicks meant for what lies below.
#pragma once

#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class UiPanel : public UiGraphic {
 public:
  UiPanel() {
    color = Color::Clear();
    raycastTarget = false;
  }
  std::string sprite;  // optional background sprite
};

}  // namespace engine
