// UiScrollbar: a value 0..1 set by dragging along the bar.
//
// Pressing the bar jumps the value to the pointer and dragging follows it;
// each change by a person fires onValueChanged with the new value (a
// float). SetValue from code is silent. handle (optional) is a child with
// a UiRect whose anchors the scrollbar moves, handleSize (0..1) of the bar
// long. steps > 1 snaps the value to that many evenly spaced values.
#pragma once

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class UiScrollbar : public UiSelectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

  UiEvent onValueChanged;
  Ref<UiRect> handle;
  Direction direction = Direction::LeftToRight;
  float handleSize = 0.2f;
  int steps = 0;

  float Value() const { return value_; }
  // Clamped (and snapped); silent.
  void SetValue(float v);
  // As a person's drag would set it: fires onValueChanged when it changed.
  void SetValueByUser(float v);
  // The value the bar gives at a screen point.
  float ValueAt(Vec2 screenPos) const;

  void PointerDrag(Vec2 screenPos) override;
  void OnFrame() override;  // keeps the handle where the value is
  const Operations* GetOperations() const override;

 protected:
  void DoPointerDown(Vec2 pos) override;

 private:
  float Snap(float v) const;
  void Apply(float v, bool notify);
  float value_ = 0;
};

}  // namespace engine
