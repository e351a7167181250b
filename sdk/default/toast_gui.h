// ToastGUI: the SDK's one-line toast overlay. A single instance on the
// object "KESTRO_TOAST_GUI", created on first use and kept across scenes.
//
//   int id = ToastGUI::Instance().ShowToast("已领取", 1.5f);
//
// A toast replaces the one showing, stays for its duration in unscaled
// seconds (so it counts down while the game is frozen), at most MaxSeconds,
// and draws on top of everything in the GUI pass (headless runs record the
// drawing without showing it). Its plate is as wide as its text and sits
// where it covers no control and no text of the screen (UiSystem::ClearSpot).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "sdk/core/sdk_types.h"

#if KESTRO_HAVE_ENGINE_GUI
#include "engine/render/texture.h"
#endif

namespace Kestro {

struct ToastRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The label's look: rich text, 2-pixel border, padding and margin, centred,
// opaque white.
struct ToastLabelStyle {
  bool richText = true;
  float border = 2, padding = 2, margin = 2;
  bool centred = true;
  uint32_t colour = 0xFFFFFFFFu;
  int fontSize = 24;
};

class ToastGUI : public engine::Component {
 public:
  static inline const std::vector<int32_t> FontSizeOptions{118, 102, 96, 80, 64, 48, 32, 24};
  static constexpr const char* OBJECT_NAME = "KESTRO_TOAST_GUI";
  static constexpr const char* BACKGROUND_RESOURCE = "KestroKit/KESTRO_CORE_TOAST_BACKGROUND";
  static constexpr float MaxSeconds = 2.5f;
  static constexpr float MaxFontShare = 0.045f;  // of the screen height (32 px at 720)
  static constexpr float Padding = 40.0f;        // pixels either side of the text
  static constexpr float MinWidth = 320.0f;
  // Where a toast may go, tried in order (screen fractions: anchor and pivot).
  static inline const std::vector<engine::Vec2> Spots{{0.5f, 0.8f}, {0.5f, 0.62f}, {0.5f, 0.28f},
                                                       {0.5f, 0.5f}, {0.5f, 0.04f}, {0.5f, 0.96f}};

  // Creates the overlay on first use (main thread only: off it, a missing
  // overlay is an error rather than a scene object made from another thread).
  static ToastGUI& Instance();
  static bool HasInstance();

  // Returns the new PopUpID (the first toast gets 1).
  int32_t ShowToast(const std::string& content, float duration = 1.6f);
  int32_t PopUpID() const { return popUpId_; }
  void Build() {}

  // Measures text at a font size with the GUI's font (a fixed estimate in
  // builds without the renderer). Tests may replace the measure.
  using TextMeasure = std::function<FloatPair(const std::string& text, int32_t fontSize)>;
  static void SetTextMeasure(TextMeasure m);
  static FloatPair MeasureText(const std::string& text, int32_t fontSize);

  ToastRect RectBg;
  ToastRect RectLabel;
#if KESTRO_HAVE_ENGINE_GUI
  engine::TexturePtr TextureBg;  // the background picture
#else
  std::vector<unsigned char> TextureBg;  // the background picture (PNG bytes)
#endif
  bool IsPlaying = false;
  float PlayingTime = 0;
  float Duration = 0;
  std::string TxtContent;
  ToastLabelStyle LabelStyle() const {
    return _labelStyle;
  }

  void OnFrame() override;
  void OnGuiPass() override;
  ~ToastGUI() override;

 private:
  void Initialise();
  void Layout();

  static inline std::atomic<ToastGUI*> _instance{nullptr};
  static inline std::recursive_mutex _lock;
  int32_t popUpId_ = 0;
  ToastLabelStyle _labelStyle;
};

}  // namespace Kestro
