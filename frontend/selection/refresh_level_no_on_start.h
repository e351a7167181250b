// RefreshLevelNoOnStart: writes LevelPrefix followed by the stored
// "SelectedLevel" into its own object's label when it starts (the first
// level reads "Level 0": the number is the stored index, unchanged).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

class RefreshLevelNoOnStart : public engine::Component {
 public:
  std::string LevelPrefix = "Level ";
  engine::Ref<engine::UiText> Label;

  void OnFirstFrame() override;
};
