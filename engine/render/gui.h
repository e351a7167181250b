// Immediate-mode GUI for components' OnGuiPass: raw ImGui calls (windows,
// widgets, draw lists) work inside a GUI pass once the render system is
// installed, windowed or headless; these helpers add what overlays need on
// top: one CJK font drawn at any size, text measurement, pictures stretched
// over rectangles, and a drawing depth.
//
//   void OnGuiPass() override {
//     engine::Vec2 s = engine::Gui::MeasureText("暂时没有广告！", 48);
//     engine::Gui::SetDepth(30000);
//     engine::Gui::DrawImage(bgRect, background);
//     engine::Gui::DrawText(labelRect, "暂时没有广告！", 48, {1, 1, 1, 1});
//   }
//
// Rectangles are screen pixels, origin top left. Overlay drawing is kept in
// order of depth: a lower depth is drawn over a higher one; equal depths
// keep call order. Headless runs record the same commands without drawing,
// so tests read them back through LastFrame().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/texture.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct GuiCommand {
  enum class Kind { Rect, Image, Text } kind;
  ScreenRect rect;
  Vec4 color;
  int depth;
  TexturePtr texture;  // Image
  std::string text;    // Text
  float size = 0;      // Text: pixel height
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
};

class Gui {
 public:
  // Size in pixels of text (UTF-8, '\n' breaks lines) at a pixel height.
  static Vec2 MeasureText(std::string_view utf8, float size);
  static void DrawText(const ScreenRect& r, std::string_view utf8, float size, const Vec4& color,
                       TextAlign align = TextAlign::Center, TextVAlign valign = TextVAlign::Middle);
  // A missing texture draws the rectangle in the tint colour.
  static void DrawImage(const ScreenRect& r, const TexturePtr& texture, const Vec4& tint = {1, 1, 1, 1});
  static void DrawRect(const ScreenRect& r, const Vec4& color);

  static int Depth();
  static void SetDepth(int depth);

  // Whether an ImGui frame is open (inside a GUI pass with the render
  // system installed): raw ImGui calls need one.
  static bool FrameOpen();

  // Screen size in pixels and the safe area, in both windowed and headless runs.
  static Vec2 ScreenSize();
  static ScreenRect SafeArea();

  // The commands of the last finished GUI frame (and of the current one).
  static const std::vector<GuiCommand>& LastFrame();
  static const std::vector<GuiCommand>& ThisFrame();

  // The shared font (WenQuanYi Micro Hei, Chinese included), built on first
  // use; ImGui's own font when the font file is missing.
  static ImFont* Font();
  // Starts building the shared atlas on a worker thread (start-up, while the
  // window opens), with the characters of texts besides the usual ones; the
  // first use waits for it. Resources must be registered.
  static void PrepareFontAtlas(std::vector<std::string> texts = {});
  static ImFontAtlas* FontAtlas();
  static bool HasCjkFont();
  // The pixel height the atlas was rasterised at; other sizes scale it.
  static float FontBaseSize();
  // Makes sure these characters are in the atlas (added at the next frame
  // when a frame is in progress).
  static void RequestGlyphs(std::string_view utf8);
  // Replaces the font file before first use (default: the WenQuanYi Micro
  // Hei collection of the Debian package).
  static void SetFontFile(const std::string& path);
  static const std::string& FontFile();
};

}  // namespace engine
