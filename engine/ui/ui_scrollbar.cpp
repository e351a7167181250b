/*
 * Converts between a pointer position, a value 0..1 and the handle's anchors. SetValue and
 * SetValueByUser meet in Apply, which snaps, stores and optionally notifies. ValueAt and OnFrame
 * reserve the same share of the bar for the handle, so dragging and drawing agree.
 */
#include "engine/ui/ui_scrollbar.h"

#include <cmath>

#include "engine/ui/ui_rect.h"

namespace engine {

float UiScrollbar::Snap(float v) const {
  v = std::isnan(v) ? 0.0f : Clamp01(v);
  // With steps = 5, 0.6 becomes round(2.4) / 4 = 0.5.
  if (steps > 1) v = std::round(v * (steps - 1)) / (steps - 1);
  return v;
}

void UiScrollbar::SetValue(float v) { Apply(v, false); }
void UiScrollbar::SetValueByUser(float v) { Apply(v, true); }

void UiScrollbar::Apply(float v, bool notify) {
  v = Snap(v);
  const bool changed = v != value_;
  // Stored before the event, so a listener that reads Value() gets the new one.
  value_ = v;
  if (changed && notify) onValueChanged.Invoke(*this, value_);
}

float UiScrollbar::ValueAt(Vec2 p) const {
  UiRect* rect = Rect();
  if (!rect) return value_;
  const ScreenRect& r = rect->ScreenRectPx();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? r.width : r.height;
  const float start = horizontal ? r.x : r.y;
  const float hs = Clamp01(handleSize);
  const float travel = length * (1 - hs);
  if (travel <= 0) return 0;
  // The pointer holds the handle's centre: on a 200 px bar with hs 0.2, travel is 160 and 100 px
  // in gives (100 - 20) / 160 = 0.5.
  float t = ((horizontal ? p.x : p.y) - start - length * hs * 0.5f) / travel;
  t = Clamp01(t);
  if (direction == Direction::RightToLeft || direction == Direction::BottomToTop) t = 1 - t;
  return t;
}

void UiScrollbar::DoPointerDown(Vec2 pos) { SetValueByUser(ValueAt(pos)); }
void UiScrollbar::PointerDrag(Vec2 pos) {
  if (interactable) SetValueByUser(ValueAt(pos));
}

void UiScrollbar::OnFrame() {
  UiRect* h = handle.Get();
  if (!h) return;
  const float hs = Clamp01(handleSize);
  // Value 0.5 with hs 0.2 puts the handle from 0.4 to 0.6 of the bar.
  float from = value_ * (1 - hs);
  if (direction == Direction::RightToLeft || direction == Direction::BottomToTop)
    from = (1 - value_) * (1 - hs);
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  if (horizontal) {
    h->anchorMin = {from, 0};
    h->anchorMax = {from + hs, 1};
  } else {
    h->anchorMin = {0, from};
    h->anchorMax = {1, from + hs};
  }
  h->position = {0, 0};
  h->size = {0, 0};
}

const Operations* UiScrollbar::GetOperations() const {
  static const OpTable<UiScrollbar> ops{{"SetValue", &UiScrollbar::SetValue},
                                        {"SetInteractable", &UiScrollbar::SetInteractable}};
  return &ops;
}

}  // namespace engine
