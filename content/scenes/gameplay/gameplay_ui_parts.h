// What the gameplay scene's screens are made of, shared by gameplay_ui.cpp
// (the in-game canvas and its controls) and gameplay_ui_screens.cpp (the
// modal screens over it): nodes, labels, buttons, the modal screen, and the
// sections the second file builds for BuildGameplayUi.
#pragma once

#include <string>

#include "content/scenes/gameplay/gameplay_ui.h"
#include "content/scenes/gameplay/gameplay_ui_style.h"
#include "engine/ui/ui_button.h"

namespace content::gameplay_ui {

// A node placed by anchor (anchor = pivot), position and size.
engine::SceneObject& Node(engine::Engine& e, const std::string& name, engine::SceneObject* parent,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A node that covers its parent.
engine::SceneObject& FullScreen(engine::Engine& e, const std::string& name, engine::SceneObject& parent);
// A root canvas over the whole screen, drawn at order among the others.
engine::SceneObject& Canvas(engine::Engine& e, const std::string& name, int order);
// A label filling parent (less the style's margin).
engine::UiText& Label(engine::Engine& e, engine::SceneObject& parent, const std::string& text, float size,
                      engine::Color color = kStyle.text);
// A coloured button with its label; a tall one gets the big label.
engine::UiButton& Button(engine::Engine& e, const std::string& name, engine::SceneObject& parent,
                         const std::string& label, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color = kStyle.button);

// Ranks of the modal screens: a result is never covered by a pause or the
// exit question, which replace each other.
inline constexpr int kDialogRank = 1;
inline constexpr int kResultRank = 2;

// A modal screen, hidden: a backdrop over the whole screen dims the game and
// takes every touch meant for the controls below; the panel and its title
// sit on it. Its buttons are placed from the screen's centre.
engine::SceneObject& Screen(engine::Engine& e, engine::SceneObject& canvas, const std::string& name,
                            const std::string& title, engine::Color titleColor, int rank);
// "RestartButton" and "HomeButton" side by side on screen, at height row
// from its centre; returns the restart button.
engine::UiButton& RestartAndHome(engine::Engine& e, engine::SceneObject& screen, GameplayScreensHandler& screens,
                                 float row, engine::Color restartColor = kStyle.button);

// Sections of BuildGameplayUi that live in gameplay_ui_screens.cpp.
void BuildEndScreens(engine::Engine& e, GameplayScreensHandler& screens, GameplayUi& ui);
void BuildObjectiveDialog(engine::Engine& e, GamePlayController& c, GameplayUi& ui);
void BuildBlackOut(engine::Engine& e, GameplayUi& ui);

}  // namespace content::gameplay_ui
