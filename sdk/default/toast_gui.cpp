#include "sdk/default/toast_gui.h"

#include <imgui.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/platform/resources.h"
#if KESTRO_HAVE_ENGINE_UI
#include "engine/ui/ui_system.h"
#endif

#if KESTRO_HAVE_ENGINE_GUI
#include "engine/render/gui.h"
#endif

namespace Kestro {

namespace {
ToastGUI::TextMeasure& Measure() {
  static ToastGUI::TextMeasure m;
  return m;
}

// Headless estimate: narrow glyphs half the font size wide, wide (CJK)
// glyphs a full size, one line a little taller than the size.
FloatPair EstimateText(const std::string& text, int32_t fontSize) {
  float width = 0;
  int lines = 1;
  float lineWidth = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length, and a length past the end of the text just ends the
    // loop. For example "a领" at size 24 is 12 + 24 = 36 wide and 28.8 high.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    if (c == '\n') {
      width = std::max(width, lineWidth);
      lineWidth = 0;
      ++lines;
    } else {
      lineWidth += (len == 1 ? 0.5f : 1.0f) * static_cast<float>(fontSize);
    }
    i += len;
  }
  // The last line has no newline after it, so its width is counted here.
  width = std::max(width, lineWidth);
  return {width, static_cast<float>(lines) * static_cast<float>(fontSize) * 1.2f};
}
}  // namespace

void ToastGUI::SetTextMeasure(TextMeasure m) {
  Measure() = std::move(m);
}

// The replaced measure wins, then the GUI's font, and the estimate serves when no font is
// available.
FloatPair ToastGUI::MeasureText(const std::string& text, int32_t fontSize) {
  if (Measure()) return Measure()(text, fontSize);
#if KESTRO_HAVE_ENGINE_GUI
  engine::Vec2 v = engine::Gui::MeasureText(text, static_cast<float>(fontSize));
  return {v.x, v.y};
#endif
  if (ImGui::GetCurrentContext() && ImGui::GetFont()) {
    // The huge width limit and the zero wrap width keep lines from wrapping; only a newline breaks
    // them.
    ImVec2 s =
        ImGui::GetFont()->CalcTextSizeA(static_cast<float>(fontSize), 1e9f, 0.0f, text.c_str());
    return {s.x, s.y};
  }
  return EstimateText(text, fontSize);
}

bool ToastGUI::HasInstance() {
  ToastGUI* t = _instance.load(std::memory_order_acquire);
  return t && t->IsAlive();
}

ToastGUI::~ToastGUI() {
  ToastGUI* self = this;
  // Clears the pointer only if it still names this object, so destroying an old overlay does not
  // drop its replacement.
  _instance.compare_exchange_strong(self, nullptr);
}

ToastGUI& ToastGUI::Instance() {
  const bool mainThread = engine::MainThread::IsMainThread();
  ToastGUI* t = _instance.load(std::memory_order_acquire);
  if (t && (!mainThread || t->IsAlive())) return *t;
  std::lock_guard<std::recursive_mutex> lock(_lock);
  // Looked up again under the lock: a thread that waited while the main thread was creating the
  // overlay finds it here instead of throwing.
  t = _instance.load(std::memory_order_acquire);
  if (t && (!mainThread || t->IsAlive())) return *t;
  if (!mainThread)
    throw std::logic_error(
        "ToastGUI.Instance: the toast overlay can only be created on the main thread");
  engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
  ToastGUI& created = o.Add<ToastGUI>();
  // The release store pairs with the acquire loads, so a thread that sees the pointer also sees
  // the constructed component.
  _instance.store(&created, std::memory_order_release);
  created.Initialise();
  return created;
}

void ToastGUI::Initialise() {
  engine::Engine::Current().KeepAcrossScenes(&Object());
#if KESTRO_HAVE_ENGINE_GUI
  if (engine::Resources::Exists(BACKGROUND_RESOURCE))
    TextureBg = engine::Texture::FromResource(BACKGROUND_RESOURCE);
#else
  if (auto bytes = engine::Resources::LoadBytes(BACKGROUND_RESOURCE)) TextureBg = std::move(*bytes);
#endif
}

int32_t ToastGUI::ShowToast(const std::string& content, float duration) {
  TxtContent = content;
  Layout();
  IsPlaying = true;
  PlayingTime = 0;
  // A toast is a glance, never a wait: at most MaxSeconds whatever was asked.
  Duration = std::min(duration, MaxSeconds);
  return ++popUpId_;
}

void ToastGUI::Layout() {
  const float screenW = static_cast<float>(engine::Platform::ScreenWidth());
  const float screenH = static_cast<float>(engine::Platform::ScreenHeight());
  // As large as reads well on this screen, and no wider than the text: a
  // plate over the whole width would cover the screen's titles and buttons.
  const float maxWidth = screenW * 0.8f;
  const float largest = MaxFontShare * screenH;
  FloatPair size;
  for (int32_t fontSize : FontSizeOptions) {
    _labelStyle.fontSize = fontSize;
    size = MeasureText(TxtContent, fontSize);
    if (static_cast<float>(fontSize) <= largest && size.first < maxWidth - 2 * Padding) break;
  }
  const float bgWidth = std::min(maxWidth, std::max(size.first + 2 * Padding, MinWidth));
  // The room above and below the text grows and shrinks with the screen, as
  // the type does: at 960x540 the plate keeps to the room a screen keeps for
  // notices (a UiNoticeSlot, laid out at the same scale).
  const float bgHeight = size.second + 44.0f * screenH / 720.0f;
  // Where it covers nothing that can be pressed or read (centred when no UI is laid out).
  engine::ScreenRect at{(screenW - bgWidth) * 0.5f, (screenH - bgHeight) * 0.5f, bgWidth, bgHeight};
#if KESTRO_HAVE_ENGINE_UI
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    if (engine::UiSystem* ui = engine::UiSystem::Find(*e)) at = ui->ClearSpot({bgWidth, bgHeight}, Spots);
#endif
  RectBg = {at.x, at.y, bgWidth, bgHeight};
  RectLabel = {at.x + (bgWidth - size.first) * 0.5f, at.y + (bgHeight - size.second) * 0.5f, size.first,
               size.second};
}

void ToastGUI::OnFrame() {
  if (!IsPlaying) return;
  PlayingTime += engine::Time::realDelta;
  if (PlayingTime > Duration) IsPlaying = false;
}

void ToastGUI::OnGuiPass() {
  if (!IsPlaying) return;
  Layout();  // the screen under it may have changed since it was shown
#if KESTRO_HAVE_ENGINE_GUI
  const int depth = engine::Gui::Depth();
  engine::Gui::SetDepth(30000);
  // Without the picture the background falls back to a dark plate, so the
  // white label stays readable.
  const engine::Vec4 tint = TextureBg ? engine::Vec4{1, 1, 1, 1} : engine::Vec4{0, 0, 0, 0.75f};
  engine::Gui::DrawImage({RectBg.x, RectBg.y, RectBg.width, RectBg.height}, TextureBg, tint);
  engine::Gui::DrawText({RectLabel.x, RectLabel.y, RectLabel.width, RectLabel.height}, TxtContent,
                        static_cast<float>(_labelStyle.fontSize), {1, 1, 1, 1});
  engine::Gui::SetDepth(depth);
  return;
#endif
  if (!ImGui::GetCurrentContext()) return;
  // The foreground list draws above every window: the overlay's high depth.
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const ImVec2 bgMin(RectBg.x, RectBg.y), bgMax(RectBg.x + RectBg.width, RectBg.y + RectBg.height);
  dl->AddRectFilled(bgMin, bgMax, IM_COL32(0, 0, 0, 190), 12.0f);
  dl->AddText(ImGui::GetFont(), static_cast<float>(_labelStyle.fontSize),
              ImVec2(RectLabel.x, RectLabel.y), _labelStyle.colour, TxtContent.c_str());
}

}  // namespace Kestro
