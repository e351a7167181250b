// LevelSelectionController: the per-family level selection.
//
// LevelButtons holds one button per level in the global numbering (bus,
// trailer truck, cargo truck, jeep). When the screen starts every family's
// stored unlock count is read (a count of 0 is set to the family's first
// level + 1) and each family's buttons are locked or unlocked by it. The
// first visit also marks "NewUser" and hides the way back; later visits
// ask for a banner instead.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class LevelSelectionController : public engine::Component {
 public:
  int sLevelNo = 0;  // not used
  engine::Ref<engine::SceneObject> back;
  std::vector<engine::Ref<engine::SceneObject>> LevelButtons;
  // Family sizes as the scene gives them; the last three hold cumulative
  // ends once the screen has started.
  int TotalBusLevels = 0;
  int TotalTrailerTruckLevels = 0;
  int TotalCargoTruckLevels = 0;
  int TotalJeepLevels = 0;
  int UnlockedBusLevelsCount = 0;
  int UnlockedTrailerTruckLevelsCount = 0;
  int UnlockedCargoTruckLevelsCount = 0;
  int UnlockedJeepLevelsCount = 0;

  void OnFirstFrame() override;

 private:
  void ApplyRange(int from, int to, int count);
};
