// UiToggle: an on/off switch. A click flips it and fires onValueChanged
// with the new value (a bool); SetIsOn from code changes it silently.
//
// checkmark (optional) is an object shown while the toggle is on. A toggle
// with a group name is one of a set of radio buttons: switching one on by
// a click switches the others of that group (under the same canvas) off,
// and clicking the one that is on leaves it on.
#pragma once

#include <string>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class SceneObject;

class UiToggle : public UiSelectable {
 public:
  UiEvent onValueChanged;
  Ref<SceneObject> checkmark;
  std::string group;

  bool IsOn() const { return isOn_; }
  // Silent: no onValueChanged.
  void SetIsOn(bool on);
  // As a person's click would set it: fires onValueChanged when it changed.
  void SetIsOnByUser(bool on);

  const Operations* GetOperations() const override;
  void OnEnabled() override;

 protected:
  void DoClick(Vec2 pos) override;

 private:
  void Apply(bool on, bool notify);
  bool isOn_ = false;
};

}  // namespace engine
