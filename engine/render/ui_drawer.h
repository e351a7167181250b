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

// The skin every plain panel, image and button is drawn in: rounded
// corners, a soft drop shadow, a light top edge, pressed buttons sunk into
// their shadow and toggles that are on ringed in the accent colour. Sizes
// in pixels of the 720-pixel-high reference screen. Rects that cover the
// screen (dimmers, black-outs) and partial fills stay square and flat.
struct UiSkin {
  float cornerRadius = 14.0f;
  float shadowOffset = 4.0f;
  float shadowAlpha = 0.32f;    // of the graphic's own alpha
  float highlightAlpha = 0.10f; // the top half's light
  float borderAlpha = 0.16f;
  float borderWidth = 1.5f;
  float pressedSink = 3.0f;     // how far a held button moves down
  float selectedWidth = 3.0f;
  float accent[4] = {1.0f, 0.82f, 0.2f, 1.0f};
};
UiSkin& CurrentUiSkin();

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
