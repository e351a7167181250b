// LevelSelectionButton: a level button that can be locked. Its object may
// carry a button, a toggle, both or neither; whichever it carries stops
// (or starts) taking presses, and the Lock overlay shows while locked.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"

class LevelSelectionButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Lock;
  engine::Ref<engine::UiText> t;  // not used

  void LockButton();
  void UnlockButton();
  bool Locked() const;

  const engine::Operations* GetOperations() const override;

 private:
  void SetOpen(bool open);
};
