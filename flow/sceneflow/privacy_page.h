// The privacy policy inside the game. The policy's address is scene
// configuration; a build whose address is no web page (the default
// "Privacy Link") shows this page instead, so the privacy buttons of the
// gate and of Settings always show the player the policy.
//
//   auto& page = BuildPrivacyPage(canvas, 1);   // hidden until shown
//   button.onClick.Add([&] { if (!IsWebAddress(link)) page.SetActive(true); });
#pragma once

#include <string>

#include "engine/core/scene_object.h"

namespace engine {
class UiButton;
}

// A full-screen page over parent's layout, a dialog of that rank in the
// screen's one stack of dialogs (UiModal), so it takes every touch while up:
// the policy and a Back button that hides it. Starts hidden; returns its root.
engine::SceneObject& BuildPrivacyPage(engine::SceneObject& parent, int rank);
// The page's Back button, for a screen that gives something back on close.
engine::UiButton& PrivacyPageBackButton(engine::SceneObject& page);
// The device's back key closes the page too, as its Back button does: for a
// screen with no back handler of its own (the gate; the main menu's handler
// presses the page's Back button).
void CloseOnBackKey(engine::SceneObject& page);
// Whether the system's browser can open link (http or https).
bool IsWebAddress(const std::string& link);
