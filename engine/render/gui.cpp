#include "engine/render/gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/render/gui_internal.h"

namespace engine {

namespace {

// Rasterised once at this height; larger text scales it up.
constexpr float kBaseSize = 40.0f;

struct FontState {
  std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  ImFontAtlas* atlas = nullptr;
  ImFont* font = nullptr;
  bool cjk = false;
  // Must stay loaded after a build, as the atlas only points into it; empty selects the built-in
  // font.
  std::vector<char> fileData;
  // Set even when loading fails, so rebuilds don't read and log a missing file again.
  bool fileTried = false;
  std::set<ImWchar> wanted;   // beyond the common set
  std::set<ImWchar> pending;  // wanted but not yet in the atlas
  // A member because ImGui keeps the pointer to the ranges until Build() runs.
  ImVector<ImWchar> ranges;
  uint64_t revision = 0;
};

FontState& State() {
  static FontState s;
  return s;
}

// The first atlas may be built on a worker while the window opens; anyone
// who touches the fonts waits for it.
std::future<void>& Background() {
  static std::future<void> f;
  return f;
}

FontState& Fonts() {
  std::future<void>& f = Background();
  // get() leaves the future invalid, so later calls skip the wait. The worker must use State()
  // instead, or it would wait for itself.
  if (f.valid()) f.get();
  return State();
}

struct CommandState {
  std::vector<GuiCommand> thisFrame, lastFrame;
  int64_t frame = -1;
  int depth = 0;
};

CommandState& Commands() {
  static CommandState s;
  return s;
}

void Rotate() {
  CommandState& c = Commands();
  c.lastFrame.swap(c.thisFrame);
  c.thisFrame.clear();
  c.frame = Time::frame;
}

// The first command under a new frame number rotates the lists, so recording works even without
// BeginFrame.
std::vector<GuiCommand>& Record() {
  CommandState& c = Commands();
  if (c.frame != Time::frame) Rotate();
  return c.thisFrame;
}

// Decodes UTF-8 into the codepoints the atlas can hold (the basic plane).
template <class F>
void ForEachCodepoint(std::string_view s, F&& f) {
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    unsigned int c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    p += n;
    // Drops control characters such as newlines, and anything past U+FFFF: a 16-bit ImWchar would
    // turn U+1F600 into U+F600.
    if (c >= 0x20 && c < 0x10000) f(static_cast<ImWchar>(c));
  }
}

void LoadFontFile(FontState& s) {
  s.fileTried = true;
  std::ifstream in(s.path, std::ios::binary);
  if (!in) {
    Log::Error("Font file not found: " + s.path + "; using the built-in font (no Chinese glyphs)");
    return;
  }
  s.fileData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Clearing the data makes BuildAtlas take the built-in font.
  if (s.fileData.size() < 12) {
    Log::Error("Font file unreadable: " + s.path + "; using the built-in font (no Chinese glyphs)");
    s.fileData.clear();
  }
}

// The characters of the embedded text resources (level texts and the
// like), so they are in the very first atlas.
void WantResourceTexts(FontState& s) {
  for (const std::string& name : Resources::List()) {
    const ResourceEntry* e = Resources::Find(name);
    if (!e || std::string_view(e->extension) != "json") continue;
    // Codepoints below 0x80 are skipped because the common ranges already cover ASCII.
    ForEachCodepoint(std::string_view(reinterpret_cast<const char*>(e->data), e->size),
                     [&](ImWchar c) { if (c >= 0x80) s.wanted.insert(c); });
  }
}

// Rebuilds everything from scratch. Clear() destroys the old fonts, so an ImFont pointer taken
// earlier is dead afterwards, while the atlas object itself is created once and keeps its address.
void BuildAtlas() {
  FontState& s = State();  // callers waited for (or are) the worker
  if (!s.atlas) {
    s.atlas = IM_NEW(ImFontAtlas)();
    WantResourceTexts(s);
  }
  if (!s.fileTried) LoadFontFile(s);
  s.atlas->Clear();
  s.font = nullptr;
  s.cjk = false;
  if (!s.fileData.empty()) {
    ImFontGlyphRangesBuilder b;
    b.AddRanges(s.atlas->GetGlyphRangesChineseSimplifiedCommon());
    for (ImWchar c : s.wanted) b.AddChar(c);
    for (ImWchar c : s.pending) b.AddChar(c);
    s.ranges.clear();
    b.BuildRanges(&s.ranges);
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the bytes stay ours across rebuilds
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    s.font = s.atlas->AddFontFromMemoryTTF(s.fileData.data(), static_cast<int>(s.fileData.size()), kBaseSize,
                                           &cfg, s.ranges.Data);
    s.cjk = s.font != nullptr;
    if (!s.font) Log::Error("Font file unusable: " + s.path + "; using the built-in font (no Chinese glyphs)");
  }
  // Reached with no file data or a rejected font; cjk is then false, which stops NoteMissing from
  // collecting.
  if (!s.font) {
    ImFontConfig cfg;
    cfg.SizePixels = 13.0f;
    s.font = s.atlas->AddFontDefault(&cfg);
  }
  s.atlas->Build();
  // Kept in wanted because the next rebuild starts empty and has to request them again.
  for (ImWchar c : s.pending) s.wanted.insert(c);
  s.pending.clear();
  ++s.revision;
}

void EnsureAtlas() {
  if (!Fonts().atlas || !Fonts().font) BuildAtlas();
}

void NoteMissing(std::string_view utf8) {
  FontState& s = Fonts();
  // The built-in font gets no extra ranges, so its missing characters would still be missing after
  // a rebuild.
  if (!s.cjk) return;
  ForEachCodepoint(utf8, [&](ImWchar c) {
    if (!s.font->FindGlyphNoFallback(c)) s.pending.insert(c);
  });
}

// Outside a frame the atlas may change at once, so measurements right
// after a new text see its real glyphs.
void AddPendingIfUnlocked() {
  FontState& s = Fonts();
  // ImGui locks the atlas while a frame is open; pending glyphs then wait for BeginFrame.
  if (!s.pending.empty() && !s.atlas->Locked) BuildAtlas();
}

}  // namespace

// --- public ---

void Gui::PrepareFontAtlas(std::vector<std::string> texts) {
  // The state first: statics go in reverse order, so the worker's future
  // (which waits for it) goes before the state it writes.
  FontState& state = State();
  // valid() is tested first so that atlas is not read while the worker may be writing it.
  if (Background().valid() || state.atlas) return;
  Background() = std::async(std::launch::async, [texts = std::move(texts)] {
    FontState& s = State();
    for (const std::string& t : texts)
      ForEachCodepoint(t, [&](ImWchar c) { if (c >= 0x80) s.wanted.insert(c); });
    BuildAtlas();
    // The renderer uploads the atlas as RGBA: convert it here too.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    s.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  });
}

ImFontAtlas* Gui::FontAtlas() {
  EnsureAtlas();
  return Fonts().atlas;
}
ImFont* Gui::Font() {
  EnsureAtlas();
  return Fonts().font;
}
bool Gui::HasCjkFont() {
  EnsureAtlas();
  return Fonts().cjk;
}
// 40 with the font file, 13 with the built-in font.
float Gui::FontBaseSize() { return Font()->FontSize; }

void Gui::SetFontFile(const std::string& path) {
  FontState& s = Fonts();
  // Ignored during a frame, since a rebuild would destroy the font ImGui is drawing with.
  if (s.atlas && s.atlas->Locked) return;
  s.path = path;
  s.fileData.clear();
  s.fileTried = false;
  // Without an atlas the new path simply waits for the first build.
  if (s.atlas) BuildAtlas();
}
const std::string& Gui::FontFile() { return Fonts().path; }

void Gui::RequestGlyphs(std::string_view utf8) {
  EnsureAtlas();
  NoteMissing(utf8);
  AddPendingIfUnlocked();
}

Vec2 Gui::MeasureText(std::string_view utf8, float size) {
  RequestGlyphs(utf8);
  // Fetched after RequestGlyphs, which may have rebuilt the atlas and replaced the font.
  ImFont* f = Fonts().font;
  ImVec2 v = f->CalcTextSizeA(size, 1e9f, 0.0f, utf8.data(), utf8.data() + utf8.size());
  return {v.x, v.y};
}

void Gui::DrawText(const ScreenRect& r, std::string_view utf8, float size, const Vec4& color, TextAlign align,
                   TextVAlign valign) {
  // Headless runs record texts without building a font atlas for them.
  if (Fonts().atlas) RequestGlyphs(utf8);
  // The text is copied and the depth stamped now, so a later SetDepth leaves this command alone.
  GuiCommand c{GuiCommand::Kind::Text, r, color, Depth(), nullptr, std::string(utf8), size, align, valign};
  Record().push_back(std::move(c));
}

void Gui::DrawImage(const ScreenRect& r, const TexturePtr& texture, const Vec4& tint) {
  Record().push_back({GuiCommand::Kind::Image, r, tint, Depth(), texture, {}, 0});
}

void Gui::DrawRect(const ScreenRect& r, const Vec4& color) {
  Record().push_back({GuiCommand::Kind::Rect, r, color, Depth(), nullptr, {}, 0});
}

namespace {
bool g_frameOpen = false;
}
bool Gui::FrameOpen() { return g_frameOpen; }
void gui_internal::SetFrameOpen(bool open) { g_frameOpen = open; }

int Gui::Depth() { return Commands().depth; }
// Rotate doesn't reset the depth: it carries over into later frames until set again.
void Gui::SetDepth(int depth) { Commands().depth = depth; }

Vec2 Gui::ScreenSize() { return {float(Platform::ScreenWidth()), float(Platform::ScreenHeight())}; }
ScreenRect Gui::SafeArea() { return Platform::SafeArea(); }

const std::vector<GuiCommand>& Gui::LastFrame() {
  // Commands recorded in frame 7 are returned in frame 8; if nothing was recorded in 8, a call in
  // 9 returns an empty list.
  if (Commands().frame != Time::frame) Rotate();
  return Commands().lastFrame;
}
const std::vector<GuiCommand>& Gui::ThisFrame() { return Record(); }

// --- render system side ---

namespace gui_internal {

void BeginFrame(bool withAtlas) {
  // Also stores the frame number, so Record calls in this frame append without rotating again.
  Rotate();
  if (!withAtlas && !Fonts().atlas) return;
  EnsureAtlas();
  AddPendingIfUnlocked();
}

uint64_t AtlasRevision() { return Fonts().revision; }

bool AtlasBuilt() { return Fonts().atlas != nullptr; }

void NoteGlyphs(std::string_view utf8) {
  EnsureAtlas();
  NoteMissing(utf8);
}

// Red goes in the lowest byte, and adding 0.5 rounds to nearest: {1, 0.5, 0, 1} gives 0xFF0080FF.
uint32_t PackColor(const Vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

namespace {
// Closing punctuation of CJK text and its full-width forms: never the first
// character of a line.
bool ClosesText(unsigned int c) {
  static const char32_t kClosing[] = {U'。', U'，', U'、', U'．', U'！', U'？', U'：', U'；', U'）', U'」',
                                      U'』', U'】', U'》', U'〉', U'”', U'’', U'…', U'～'};
  for (char32_t k : kClosing)
    if (c == k) return true;
  return false;
}
// Start of the UTF-8 character that ends just before p (p > from).
const char* PreviousChar(const char* from, const char* p) {
  do --p;
  while (p > from && (static_cast<unsigned char>(*p) & 0xC0) == 0x80);
  return p;
}
}  // namespace

std::vector<std::string_view> WrapLines(std::string_view utf8, float size, float wrapWidth) {
  EnsureAtlas();  // laying text out needs the font, headless too
  ImFont* f = Fonts().font;
  const float scale = size / f->FontSize;
  const char* b = utf8.data();
  const char* e = b + utf8.size();
  std::vector<std::string_view> lines;
  auto add = [&](const char* lb, const char* le) { lines.emplace_back(lb, static_cast<size_t>(le - lb)); };
  for (const char* p = b;;) {
    const char* nl = std::find(p, e, '\n');
    if (wrapWidth > 0 && p < nl) {
      for (const char* s = p; s < nl;) {
        const char* brk = f->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
        if (brk <= s) {  // not even one character fits: take one anyway
          unsigned int c = 0;
          brk = s + std::max(1, ImTextCharFromUtf8(&c, s, nl));
        }
        // A full stop or comma that would open the next line takes the
        // character before it along; where that is all the line holds, the
        // stop stays on this line, past the width.
        if (brk < nl) {
          unsigned int next = 0;
          const int len = ImTextCharFromUtf8(&next, brk, nl);
          if (ClosesText(next)) {
            const char* back = PreviousChar(s, brk);
            if (back > s && *back != ' ') brk = back;
            else brk += std::max(1, len);
          }
        }
        const char* lineEnd = brk;
        while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
        add(s, lineEnd);
        s = brk;
        while (s < nl && *s == ' ') ++s;
      }
    } else {
      add(p, nl);
    }
    if (nl == e) break;
    p = nl + 1;
  }
  return lines;
}

int AddText(ImDrawList* dl, const ScreenRect& r, std::string_view utf8, float size, uint32_t color,
            TextAlign align, TextVAlign valign, float wrapWidth) {
  EnsureAtlas();
  NoteMissing(utf8);
  const std::vector<std::string_view> wrapped = WrapLines(utf8, size, wrapWidth);
  ImFont* f = Fonts().font;
  std::vector<std::pair<const char*, const char*>> lines;
  for (std::string_view l : wrapped) lines.push_back({l.data(), l.data() + l.size()});
  const float totalH = lines.size() * size;
  float y = r.y;
  if (valign == TextVAlign::Middle) y = r.y + (r.height - totalH) * 0.5f;
  if (valign == TextVAlign::Bottom) y = r.y + r.height - totalH;
  for (auto [lb, le] : lines) {
    if (dl && le > lb) {
      const float w = f->CalcTextSizeA(size, 1e9f, 0.0f, lb, le).x;
      float x = r.x;
      if (align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
      if (align == TextAlign::Right) x = r.x + r.width - w;
      dl->AddText(f, size, ImVec2(std::floor(x), std::floor(y)), color, lb, le);
    }
    y += size;
  }
  return static_cast<int>(lines.size());
}

// Leaves the commands in place, so they can still be read until the lists rotate.
int Flush(ImDrawList* dl, const TextureIdFn& textureId) {
  std::vector<GuiCommand>& cmds = Record();
  std::vector<const GuiCommand*> order;
  order.reserve(cmds.size());
  // These pointers reach into the recorded vector, so nothing may record until the loop below
  // ends.
  for (const GuiCommand& c : cmds) order.push_back(&c);
  // Higher depth further back: drawn first.
  std::stable_sort(order.begin(), order.end(), [](const GuiCommand* a, const GuiCommand* b) {
    return a->depth > b->depth;
  });
  if (!dl) return static_cast<int>(order.size());
  for (const GuiCommand* c : order) {
    const ImVec2 p0(c->rect.x, c->rect.y), p1(c->rect.x + c->rect.width, c->rect.y + c->rect.height);
    const uint32_t col = PackColor(c->color);
    switch (c->kind) {
      case GuiCommand::Kind::Rect:
        dl->AddRectFilled(p0, p1, col);
        break;
      case GuiCommand::Kind::Image: {
        // No texture, no resolver or an id of 0 all end in the plain tinted rectangle.
        uint32_t id = c->texture && textureId ? textureId(c->texture) : 0;
        if (id)
          dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), p0, p1, ImVec2(0, 0),
                       ImVec2(1, 1), col);
        else
          dl->AddRectFilled(p0, p1, col);
        break;
      }
      case GuiCommand::Kind::Text:
        AddText(dl, c->rect, c->text, c->size, col, c->align, c->valign);
        break;
    }
  }
  return static_cast<int>(order.size());
}

}  // namespace gui_internal

}  // namespace engine
