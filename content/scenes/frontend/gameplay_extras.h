// Front-end pieces that live in the gameplay scene: the gift-card screen
// shown before the level-complete screen, and the in-game help panel.
//
//   auto& card = ...;                      // the "RandomCardResult" screen
//   BuildGiftCardScreen(card, screensObject);
//   engine::UiText& help = BuildGameplayHelpPanel(hudCanvas);
//   controller.HelpText = &help;           // the level's help goes in the panel
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"

// Fills screen with three cards, the result text and a Done button, and a
// RandomCardGiftGenerator whose Done tells receiver "GiftDidGivenNonStatic".
// The cards draw from the tier of the level played.
void BuildGiftCardScreen(engine::SceneObject& screen, engine::SceneObject& receiver);

// A help panel on the left of canvas that slides in at start and out after
// six seconds, with its "?" and close buttons; returns the panel's text.
engine::UiText& BuildGameplayHelpPanel(engine::SceneObject& canvas);
