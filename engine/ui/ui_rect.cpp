/*
 * Fills in the anchors, pivot, offset and size that layout later reads, so a change here shows on
 * screen after the next UpdateLayout.
 */
#include "engine/ui/ui_rect.h"

#include "engine/ui/ui_system.h"

namespace engine {

void UiRect::SetCentered(Vec2 pos, Vec2 sz) { SetAnchored({0.5f, 0.5f}, pos, sz); }

void UiRect::SetAnchored(Vec2 anchor, Vec2 pos, Vec2 sz) {
  anchorMin = anchorMax = pivot = anchor;
  position = pos;
  size = sz;
}

void UiRect::SetStretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  position = {0, 0};
  size = {-2 * margin, -2 * margin};
}

void UiRect::OnCreated() { UiSystem::Of(GetEngine()); }

}  // namespace engine
