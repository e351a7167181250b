/*
 * Guards the virtual hooks: a down or click needs interactable, while an up needs only the pressed
 * flag, so an element made non-interactable during a hold still gets its release.
 */
#include "engine/ui/ui_selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

Color UiSelectable::CurrentTint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return Color::White();
}

UiRect* UiSelectable::Rect() const { return Object().Get<UiRect>(); }

void UiSelectable::PointerDown(Vec2 pos) {
  if (!interactable) return;
  pressed_ = true;
  DoPointerDown(pos);
}

void UiSelectable::PointerUp(Vec2 pos) {
  if (!pressed_) return;
  pressed_ = false;
  DoPointerUp(pos);
}

void UiSelectable::Click(Vec2 pos) {
  if (!interactable) return;
  DoClick(pos);
}

void UiSelectable::OnCreated() { UiSystem::Of(GetEngine()); }

void UiSelectable::OnDisabled() {
  if (!pressed_) return;
  // Cleared first, so a later up can't follow the cancel.
  pressed_ = false;
  DoCancel();
}

}  // namespace engine
