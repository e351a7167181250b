// UiButton: click, pointer down and pointer up, each a list of bindings.
//
//   auto& b = o.Add<UiButton>();
//   b.onClick.Add(&screens, "PauseButtonPressed");
//   // a hold button: flag set on down, cleared on up
//   b.onPointerDown.Add(&heli, "ForwardPressedPointerDown");
//   b.onPointerUp.Add(&heli, "ForwardPressedPointerUp");
//   // or press a named virtual button while held
//   b.virtualButton = "ResetObject";
//
// Not interactable: no event fires. The renderer draws the graphics on the
// same object tinted by CurrentTint().
#pragma once

#include <string>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class UiButton : public UiSelectable {
 public:
  UiEvent onClick;
  UiEvent onPointerDown;
  UiEvent onPointerUp;
  // When set, Input::FeedButton(name, true) on down and (name, false) on up
  // (or when the button goes away while held).
  std::string virtualButton;
  // The OK of its dialog: a game controller's A button presses it (the
  // topmost one shown and not covered).
  bool submit = false;

  const Operations* GetOperations() const override;

 protected:
  void DoPointerDown(Vec2 pos) override;
  void DoPointerUp(Vec2 pos) override;
  void DoClick(Vec2 pos) override;
  void DoCancel() override;

 private:
  bool buttonHeld_ = false;
};

}  // namespace engine
