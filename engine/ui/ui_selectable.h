// UiSelectable: the base of everything a person can press (buttons,
// toggles, scrollbars, text inputs).
//
// The event system finds the topmost raycast graphic under the pointer and
// hands the event to the nearest selectable on that object or above it, so
// a click on a button's label or icon presses the button. A selectable
// that is not interactable swallows the event without acting.
//
// Down goes to the element under the pointer; up always goes to the
// element that took the down (so a hold is released even when the finger
// slid off); a click is a down and an up on the same element.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class UiRect;

class UiSelectable : public Component {
 public:
  bool interactable = true;
  // Multiplied into the colour of the graphics on this object.
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  bool Pressed() const { return pressed_; }
  Color CurrentTint() const;
  UiRect* Rect() const;

  // --- called by the event system (UiSystem) for a person's input ---
  void PointerDown(Vec2 screenPos);
  void PointerUp(Vec2 screenPos);
  void Click(Vec2 screenPos);
  // Every frame while this element holds the pointer.
  virtual void PointerDrag(Vec2 /*screenPos*/) {}

  void OnCreated() override;
  void OnDisabled() override;

 protected:
  virtual void DoPointerDown(Vec2 /*screenPos*/) {}
  virtual void DoPointerUp(Vec2 /*screenPos*/) {}
  virtual void DoClick(Vec2 /*screenPos*/) {}
  // The element lost the pointer without an up (deactivated, removed):
  // anything held by it must let go.
  virtual void DoCancel() {}

 private:
  bool pressed_ = false;
};

}  // namespace engine
