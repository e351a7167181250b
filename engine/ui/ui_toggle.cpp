/*
 * Keeps an on/off state, its checkmark and its radio group in step through one routine, Apply.
 * Clicks reach it with notification on, SetIsOn with it off. Turning a grouped toggle on turns off
 * those under the same canvas that share its group name.
 */
#include "engine/ui/ui_toggle.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_canvas.h"

namespace engine {

void UiToggle::SetIsOn(bool on) { Apply(on, false); }
void UiToggle::SetIsOnByUser(bool on) { Apply(on, true); }

void UiToggle::Apply(bool on, bool notify) {
  const bool changed = on != isOn_;
  // Stored before the loop below, so handlers fired by the toggles switched off there already read
  // the new value.
  isOn_ = on;
  if (SceneObject* mark = checkmark.Get()) mark->SetActive(on);
  if (on && !group.empty()) {
    UiCanvas* canvas = Object().GetInParent<UiCanvas>();
    for (UiToggle* t : GetEngine().FindAll<UiToggle>()) {
      if (t == this || t->group != group || !t->isOn_) continue;
      if (t->Object().GetInParent<UiCanvas>() != canvas) continue;
      // Passing false skips the group loop, so the recursion is one level deep.
      t->Apply(false, notify);
    }
  }
  if (changed && notify) onValueChanged.Invoke(*this, isOn_);
}

void UiToggle::DoClick(Vec2) {
  // A radio button that is on stays on; only another one of its group turns it off.
  if (isOn_ && !group.empty()) return;
  SetIsOnByUser(!isOn_);
}

void UiToggle::OnEnabled() {
  if (SceneObject* mark = checkmark.Get()) mark->SetActive(isOn_);
}

const Operations* UiToggle::GetOperations() const {
  static const OpTable<UiToggle> ops{{"SetIsOn", &UiToggle::SetIsOn},
                                     {"SetInteractable", &UiToggle::SetInteractable}};
  return &ops;
}

}  // namespace engine
