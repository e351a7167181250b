// PassengerHandler: picks which passenger group of a stop is in use. Its
// three parallel arrays hold, per group, the drop-off and pickup objects and
// the group's picture; when PFlag is raised, group Pcount is switched on and
// the others off.
//
// Nothing in the game raises PFlag or moves Pcount yet: what should drive
// the choice of group is still open, so the selector stays idle in play.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class PassengerHandler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> Drop;
  std::vector<engine::Ref<engine::SceneObject>> Pick;
  std::vector<engine::Ref<engine::SceneObject>> Images;

  // Shared by every selector of the scene.
  static inline int Pcount = 0;
  static inline bool PFlag = false;

  void OnFrame() override;
};
