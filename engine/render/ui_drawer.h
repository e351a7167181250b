// Draws the UI canvas (engine/ui widgets) into an ImGui draw list, in the
// UI system's draw order: panels and images first, then texts, per rect.
// Sprite names resolve to textures from the embedded resources (one error
// line per missing name; the flat colour is drawn instead).
#pragma once

#include <string>

#include "engine/render/gui_internal.h"
#include "engine/render/texture.h"

struct ImDrawList;

namespace engine {

class Engine;

// Returns the number of graphics drawn (counted also when dl is null).
int DrawUiCanvas(Engine& engine, ImDrawList* dl, const gui_internal::TextureIdFn& textureId);
// Asks the font atlas for the characters of every label on screen, before
// the GUI frame starts, so new texts draw right in their first frame.
void RequestUiGlyphs(Engine& engine);
// The texture of a UI sprite name, loaded once; nullptr when missing.
TexturePtr UiSprite(const std::string& name);
// Gives a sprite name a picture made in code (it wins over a resource of the same name).
void SetUiSprite(const std::string& name, TexturePtr texture);
bool HasUiSprite(const std::string& name);

}  // namespace engine
