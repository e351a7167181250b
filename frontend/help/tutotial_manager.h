// TutotialManager: tutorial help panels shown one at a time, each after
// its own delay of game time, in array order. "HelpToShow" remembers the
// next panel across runs, so a panel once dismissed never comes back.
// Only the panel shown (or waiting) now can be dismissed; a stale or
// repeated dismissal changes nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

struct TutorialHelp {
  engine::Ref<engine::SceneObject> HelpGO;
  float Delay = 0;  // game seconds before the panel is shown
};

class TutotialManager : public engine::Component {
 public:
  std::vector<TutorialHelp> Tutorial;
  int CurrentHelpToShowShownIndex = 0;
  bool EnableTutorial = true;
  engine::Ref<engine::SceneObject> TutorialUIParent;

  void OnFirstFrame() override;

  void TutorialHelpDidCompleted(int ind);
  void ScheduleHelpWithIndex(int ind);
  void ShowHelp();

  const engine::Operations* GetOperations() const override;
};
