// QARNInGameLoading: the loading scene's component. When the scene starts
// it loads the scene named by "QARNSceneToLoadName"; with the key empty it
// warns once and the player stays on the loading screen.
//
// The spinner and the progress bar are only what the player sees while the
// next scene builds; the bar shows the request as made.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"

class QARNInGameLoading : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Spinner;
  // Degrees per second about each axis.
  engine::Vec3 SpinnerSpeed{0, 0, -270};
  engine::Ref<engine::UiImage> ProgressBar;

  void OnFirstFrame() override;
  void OnFrame() override;
};
