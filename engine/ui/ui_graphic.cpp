/*
 * Looks up a graphic's rect and tint on its own object at each call, caching neither.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {

UiRect* UiGraphic::Rect() const { return Object().Get<UiRect>(); }

Color UiGraphic::DrawColor() const {
  // Channels multiply: red 1 under a 0.78 tint draws as 0.78.
  if (auto* s = Object().Get<UiSelectable>()) return color * s->CurrentTint();
  return color;
}

void UiGraphic::OnCreated() { UiSystem::Of(GetEngine()); }

}  // namespace engine
