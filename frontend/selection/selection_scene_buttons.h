// SelectionSceneButtons: the single-list level selection, and the
// selection screen's next, back, store and product buttons.
//
// The list works from "UnlockedLevelsCount" (initialised to 1) and
// "TotalLevels" (provisioned; absent it reads 0 and no button is handled).
// The layout shown is the configuration's ButtonsTypeInLevelSelectionIndex
// among LevelButtonStyleParents; with every parent empty the list is not
// in use and only the buttons' operations serve.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class SelectionSceneButtons : public engine::Component {
 public:
  int sLevelNo = 0;
  int TotalLevels = 10;
  engine::Ref<engine::SceneObject> LevelButtonsParent;
  std::vector<engine::Ref<engine::SceneObject>> LevelButtons;
  int UnlockedLevelsCount = 0;
  std::vector<engine::Ref<engine::SceneObject>> LevelButtonStyleParents;
  int SelectedLevelButtonStyle = 0;
  bool NotUsed = false;

  void OnFirstFrame() override;

  void LevelDidSelected(int n);
  void NextButtonPressed();
  void BackButtonPress();
  void StoreButtonPressed();
  void ProductsPurchaseButtonPressed();

  const engine::Operations* GetOperations() const override;
};
