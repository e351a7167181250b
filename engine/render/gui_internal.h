// The render system's side of the GUI helpers: frame boundaries, the font
// atlas revision and turning the recorded overlay commands into draw lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/gui.h"

struct ImDrawList;

namespace engine::gui_internal {

// Start of a GUI frame, before ImGui's NewFrame: the recorded commands move
// to LastFrame and glyphs requested since the last build are added.
// Without the atlas (headless): the shared font atlas is left unbuilt
// unless somebody asked for it already.
void BeginFrame(bool withAtlas = true);
// Somebody asked for the shared atlas (a renderer, or a test measuring texts).
bool AtlasBuilt();
void SetFrameOpen(bool open);
// Notes characters the atlas lacks, for the next rebuild (no rebuild now).
void NoteGlyphs(std::string_view utf8);
// Bumped whenever the atlas was rebuilt (the GL font texture must follow).
uint64_t AtlasRevision();
// Emits this frame's commands in depth order into dl (when not null);
// returns how many were emitted.
using TextureIdFn = std::function<uint32_t(const TexturePtr&)>;
int Flush(ImDrawList* dl, const TextureIdFn& textureId);
// Adds UTF-8 text to a draw list (when not null) at a pixel size, each
// line aligned on its own, wrapped at wrapWidth when above 0; remembers
// glyphs that the atlas lacks. Returns the number of lines.
int AddText(ImDrawList* dl, const ScreenRect& r, std::string_view utf8, float size, uint32_t color,
            TextAlign align, TextVAlign valign, float wrapWidth = 0);
// The lines AddText draws: split at newlines and, when wrapWidth is above 0,
// wrapped at words or between CJK characters, never so that a line starts
// with closing punctuation ("。", "，", "）"...): the character before it
// goes down with it.
std::vector<std::string_view> WrapLines(std::string_view utf8, float size, float wrapWidth);
uint32_t PackColor(const Vec4& c);

}  // namespace engine::gui_internal
