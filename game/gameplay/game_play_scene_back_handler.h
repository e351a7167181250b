// GamePlaySceneBackHandler: the back key in the gameplay scene opens the
// exit dialog, and a second press closes it again (time scale back to 1).
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

class GamePlaySceneBackHandler : public engine::Component {
 public:
  engine::Template ExitDialogue;
  engine::Ref<engine::SceneObject> ExitDialogueInstance;

  void OnFrame() override;
};
