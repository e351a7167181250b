// The screens and controls of the gameplay scene: the in-game canvas (help
// text, pause button, parking indicator, door buttons, steering switch, the
// three control sets), the objective dialog, the end screens, the black-out
// overlay and the exit dialog template.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"

class GamePlayController;
class GameplayScreensHandler;
class HelicopterController;
namespace engine {
class DrivingControls;
}

class DoubleCoinsOffer;

namespace content {

struct GameplayUi {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* parking = nullptr;
  engine::SceneObject* pickDoorButton = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* dropDoorButton = nullptr;
  engine::SceneObject* blackOut = nullptr;
  engine::SceneObject* objectiveDialog = nullptr;
  engine::UiText* objectiveText = nullptr;
  engine::UiText* helpText = nullptr;
  engine::UiToggle* landSwitch = nullptr;
  engine::SceneObject* landControls = nullptr;
  engine::SceneObject* cargoControls = nullptr;
  engine::SceneObject* passengerControls = nullptr;
  engine::SceneObject* pauseScreen = nullptr;
  engine::SceneObject* completeScreen = nullptr;
  engine::SceneObject* failScreen = nullptr;
  engine::SceneObject* cardScreen = nullptr;
  engine::UiText* earnedText = nullptr;  // on the complete screen: what the level paid
  engine::UiText* balanceText = nullptr;  // ... and the balances after it
  ::DoubleCoinsOffer* doubleCoins = nullptr;  // ... and the offer to double it
  engine::DrivingControls* driving = nullptr;
  class GameplayHud* hud = nullptr;
  class MinimapFrame* minimapFrame = nullptr;
};

// Builds everything and binds the buttons to the controller, the screens,
// the driving controls and the two helicopters.
GameplayUi BuildGameplayUi(engine::Engine& e, GamePlayController& controller, GameplayScreensHandler& screens,
                           HelicopterController& cargo, HelicopterController& passenger);

engine::Template GameplayExitDialogTemplate();

}  // namespace content
