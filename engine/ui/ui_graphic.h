// UiGraphic: the drawable part shared by images, panels and texts.
//
// The renderer draws every active, enabled graphic of a laid-out UiRect in
// the rect's draw order (UiSystem::DrawList()); on one object a panel or
// image is drawn before a text.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class UiRect;

class UiGraphic : public Component {
 public:
  Color color = Color::White();
  // Whether the pointer can hit this graphic. Hits go to the topmost one
  // under the pointer; they stop there even when nothing handles them, so a
  // full-screen panel shields what lies below it.
  bool raycastTarget = true;

  UiRect* Rect() const;
  // color times the tint of a button, toggle... on the same object
  // (pressed, not interactable). What the renderer should draw with.
  Color DrawColor() const;

  void OnCreated() override;
};

}  // namespace engine
