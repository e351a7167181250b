// CamMovement: a slow glide of a cut-scene camera towards newTransform,
// about a tenth of the remaining way per second of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class GamePlayController;

class CamMovement : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> newTransform;
  engine::Ref<GamePlayController> gpController;

  void OnFirstFrame() override;
  void OnFrame() override;
};
