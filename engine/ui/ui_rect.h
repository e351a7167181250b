// UiRect: the rectangle of a UI object, laid out against its parent's rect.
//
// Every UI object carries one; objects without a UiCanvas above them are
// not laid out (Laid() is false) and neither drawn nor hit.
//
// Fractions (anchors, pivot) run from the top left (0, 0) to the bottom
// right (1, 1) of the parent rect / of this rect. Offsets are reference
// pixels, y down.
//
//   - anchorMin/anchorMax pick the part of the parent the rect hangs on:
//     equal anchors are a point, different anchors a span that stretches
//     with the parent.
//   - size is added to that span: with equal anchors it is simply the
//     width and height; with full-stretch anchors (0,0)-(1,1) and size
//     (0,0) the rect fills the parent; (-20,-20) leaves a 10 px margin.
//   - position moves the pivot away from its anchored place.
//   - pivot is the point of this rect that sits there, and the centre of
//     its transform's local scale (scale x/y of the object's Transform
//     shrinks or grows the rect and everything under it; rotation is not
//     applied to UI).
//
// Layout (UiSystem: at the input stage for hit-testing, at the GUI stage for
// drawing, and before each scripted pointer action) writes the results
// below, which the renderer and hit-testing read.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class UiCanvas;

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};

  // Handy set-ups.
  void SetCentered(Vec2 pos, Vec2 sz);  // anchored to the parent's centre
  void SetAnchored(Vec2 anchor, Vec2 pos, Vec2 sz);  // anchor = pivot = the given fraction
  void SetStretch(float margin = 0);    // fill the parent, margin px on every side

  // --- layout results (valid once laid out; read-only for others) ---
  bool Laid() const { return laid_; }
  // Screen pixels.
  const ScreenRect& ScreenRectPx() const { return screen_; }
  Vec2 ScreenCenter() const { return {screen_.x + screen_.width * 0.5f, screen_.y + screen_.height * 0.5f}; }
  // Screen pixels per reference pixel here (canvas scale x transform scales).
  Vec2 PixelScale() const { return pixelScale_; }
  // Position in draw order over all canvases: 0 is drawn first (bottom).
  int DrawIndex() const { return drawIndex_; }
  UiCanvas* Canvas() const { return canvas_.Get(); }
  // Input::FramesPresented() of the draw pass that first showed this rect
  // since it was last hidden (the largest value while it was never drawn).
  uint64_t ShownSince() const { return shownSince_; }

  void OnCreated() override;

 private:
  friend class UiSystem;
  bool laid_ = false;
  ScreenRect screen_{};
  Vec2 pixelScale_{1, 1};
  int drawIndex_ = -1;
  Ref<UiCanvas> canvas_;
  uint64_t shownSince_ = ~uint64_t{0};
  bool drawn_ = false;
};

}  // namespace engine
