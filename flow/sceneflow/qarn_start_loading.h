// QARNStartLoading: the splash timer. When it starts it schedules
// StartLoading after AnimationTime + 0.2 seconds of game time, which loads
// SceneToLoad directly (not through the loading scene).
#pragma once

#include <string>

#include "engine/core/component.h"

class QARNStartLoading : public engine::Component {
 public:
  std::string SceneToLoad = "MainMenu";
  float AnimationTime = 1.0f;

  void OnFirstFrame() override;
  void StartLoading();

  const engine::Operations* GetOperations() const override;
};
