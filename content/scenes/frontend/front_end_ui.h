// Building blocks of the front-end screens, on top of the flow screens'
// helpers: panels, dialogs, small buttons and the self-hiding black-out.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_types.h"
#include "flow/sceneflow/flow_ui.h"

namespace fe_ui {

inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.16f, 0.88f};
inline constexpr engine::Color kButton{0.2f, 0.45f, 0.8f, 1};
inline constexpr engine::Color kAccent{0.95f, 0.6f, 0.15f, 1};
inline constexpr engine::Color kQuiet{0.3f, 0.33f, 0.4f, 1};

// A canvas with no backdrop (the 3D view shows through), drawn at sortOrder.
engine::SceneObject& Overlay(const std::string& name, int sortOrder = 0);
// A coloured panel; modal panels swallow clicks meant for what lies below.
engine::SceneObject& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color = kPanel, bool modal = false);
// A full-screen modal canvas with a centred dialog panel; returns the panel.
engine::SceneObject& Dialog(engine::SceneObject& root, engine::Vec2 size);
// A full-screen dimmed layer inside parent (root, named name) with an
// opaque centred panel; returns the panel. Hiding the root hides both.
engine::SceneObject& Popup(engine::SceneObject& parent, const std::string& name, engine::Vec2 size);
engine::UiButton& Button(engine::SceneObject& parent, const std::string& name,
                         const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                         engine::Component* target, const std::string& op,
                         engine::Color color = kButton, float fontSize = 28);
engine::UiText& Text(engine::SceneObject& parent, const std::string& name, const std::string& text,
                     engine::Vec2 pos, engine::Vec2 size, float fontSize = 26,
                     engine::Color color = engine::Color::White());
// Ranks of the menus' modal screens: panels the player opens replace each
// other; prompts the game raises wait for them.
inline constexpr int kPromptRank = 0;
inline constexpr int kDialogRank = 1;
// Makes root (the object shown and hidden) one of the modal screens.
engine::UiModal& Modal(engine::SceneObject& root, int rank);
// A prompt the game raises by itself (rate us): it waits while another
// dialog is up and for the player's finger to rest half a second.
engine::UiModal& Prompt(engine::SceneObject& root);
inline constexpr float kPromptQuietSeconds = 0.5f;

// Coins and diamonds, top right of parent, kept up to date.
void Balances(engine::SceneObject& parent, engine::Vec2 pos);

}  // namespace fe_ui

// Hides its object a moment after it is shown: the black-out that the menu
// raises when it opens a panel or leaves the screen.
class MenuBlackOut : public engine::Component {
 public:
  float Seconds = 0.25f;
  void OnEnabled() override;
  void Hide();
  const engine::Operations* GetOperations() const override;
};
