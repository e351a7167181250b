// UiCanvas: the root of a screen layout.
//
// Put one on the root object of a UI tree (with a UiRect). The tree is laid
// out in reference pixels (1280x720 by default) and scaled to the real
// screen, Platform::ScreenWidth() x ScreenHeight(). The canvas rect itself
// always covers the whole screen (or its safe area), whatever its UiRect
// fields say.
//
// Scale: with fit (the default) the smaller of the width and height
// ratios, so the whole reference layout fits on any screen shape: a 4:3
// screen shows it at its full width, a 21:9 one at its full height, and
// what is anchored to the edges and corners moves out with them. Without
// fit, the geometric blend of width ratio and height ratio, weighted by
// heightWeight (0 follows the width, 1 the height, 0.5 both evenly). On a
// 16:9 screen every setting gives the same scale.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiCanvas : public Component {
 public:
  Vec2 referenceSize{1280, 720};
  bool fit = true;
  float heightWeight = 0.5f;
  // Canvases draw in ascending sortOrder (equal: creation order); a higher
  // one is on top and gets the pointer first.
  int sortOrder = 0;
  // Lay the tree out inside Platform::SafeArea() (clear of notches and
  // rounded corners) instead of the whole screen.
  bool fitSafeArea = false;

  // Screen pixels per reference pixel for the current screen size.
  float Scale() const;
  static float ScaleFor(Vec2 referenceSize, float heightWeight, int screenW, int screenH);
  static float FitScaleFor(Vec2 referenceSize, int screenW, int screenH);

  void OnCreated() override;
};

}  // namespace engine
