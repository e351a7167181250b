// The renderer service. Stage 8 of the frame: BeginGui starts an ImGui
// frame, the components' GUI passes run, EndGui lays out the UI canvas and
// the overlay commands, Render draws every active camera (by depth, each in
// its viewport) and then the GUI on top.
//
// Headless (no GL context): the ImGui context, font atlas and frames exist
// so GUI passes and text measurement work; nothing is drawn, and a frame
// without GUI passes opens no ImGui frame.
//
//   engine::InstallRenderer(engine, /*withGl=*/false);  // tests and --headless
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/screen_change.h"

struct ImGuiContext;
struct ImFontAtlas;

namespace engine {

struct RenderStats {
  int cameras = 0;        // cameras drawn
  int meshesDrawn = 0;    // renderers that passed culling
  int meshBatches = 0;    // GL draw calls for meshes (instanced)
  int spritesDrawn = 0;
  int uiDrawCalls = 0;    // ImGui draw commands (UI canvas + GUI passes)
  int uiElements = 0;     // canvas elements drawn
  int shadowCasters = 0;  // renderers drawn into the shadow map
  double cpuMilliseconds = 0;
};

class GlRenderer;

// How much the renderer does per frame. High: the sun's shadow map, edge
// smoothing, patterned surfaces, sky and haze. Low: sky, haze and
// patterns without shadows or multisampling. Legacy: flat shading as the
// first renderer drew it (kept for comparisons in the benchmark). Every
// quality draws the 3D scene at the window's full size.
enum class RenderQuality { Legacy, Low, High };

class RenderSystem : public EngineSystem {
 public:
  // withGl: a GL 3.3 core context is current on this thread.
  RenderSystem(Engine& engine, bool withGl);
  ~RenderSystem() override;

  int Priority() const override { return 1000; }  // after the other services' GUI work
  void BeginGui() override;
  void EndGui() override;
  void Render() override;

  bool HasGl() const { return gl_ != nullptr; }
  // The framebuffer in pixels (differs from the window size on high-DPI screens).
  void SetDrawableSize(int w, int h);
  int DrawableWidth() const { return drawableW_; }
  int DrawableHeight() const { return drawableH_; }
  // The window layer's GUI side: newFrame runs at the start of each GUI
  // frame, shutdown once before the GUI context goes.
  void SetPlatformHooks(std::function<void()> newFrame, std::function<void()> shutdown) {
    platformNewFrame_ = std::move(newFrame);
    platformShutdown_ = std::move(shutdown);
  }
  // Frees every GL object while the context is still current and goes on
  // headless (the window is about to close).
  void ReleaseGl();
  // The UI canvas (engine/ui) drawn each frame; on by default.
  void SetDrawUi(bool on) { drawUi_ = on; }

  // Draw into an offscreen target of the drawable size instead of the
  // window (hidden windows have no dependable framebuffer). Offscreen
  // frames are drawn when read back (ReadPixels), not every frame.
  void SetOffscreen(bool on);

  void SetQuality(RenderQuality q);
  RenderQuality Quality() const { return quality_; }
  // Windowed play: a frame that would show what the screen shows already
  // (the scene holding still, GlRenderer::StillScene, and the GUI
  // the same, ScreenChange) is neither drawn nor presented; FrameShown
  // tells the window whether to swap. Off by default: benchmarks and
  // tests draw every frame.
  void SetSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
  // Whether the last Render drew a new frame to present.
  bool FrameShown() const { return frameShown_; }
  // The window was uncovered or changed: the next frame is drawn whatever it shows.
  void ShowNextFrame() { showNext_ = true; }
  // Frames not drawn because nothing on the screen would have changed.
  uint64_t FramesSkipped() const { return framesSkipped_; }
  // Frames per second a windowed loop stays at or below (FramePacer); 0: no cap.
  void SetFrameRateCap(int fps) { frameRateCap_ = fps > 0 ? fps : 0; }
  int FrameRateCap() const { return frameRateCap_; }
  // Full screen or windowed; false when there is no window to change.
  bool SetFullscreen(bool on) { return fullscreenHook_ ? fullscreenHook_(on) : false; }
  void SetFullscreenHook(std::function<bool(bool)> hook) { fullscreenHook_ = std::move(hook); }

  const RenderStats& Stats() const { return stats_; }
  // The last rendered frame, RGBA8, top row first; false headless.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

 private:
  std::unique_ptr<GlRenderer> gl_;
  ::ImGuiContext* ctx_ = nullptr;
  // Headless: the GUI passes get ImGui's small built-in font instead of
  // the shared CJK atlas, which is built only when somebody asks for it.
  ::ImFontAtlas* ownAtlas_ = nullptr;
  Engine& engine_;
  bool rendered_ = false;
  uint64_t atlasSeen_ = 0;
  bool offscreen_ = false;
  std::function<void()> platformNewFrame_;
  std::function<void()> platformShutdown_;
  int drawableW_ = 1280, drawableH_ = 720;
  bool drawUi_ = true;
  RenderQuality quality_ = RenderQuality::High;
  int frameRateCap_ = 60;
  std::function<bool(bool)> fullscreenHook_;
  bool frameOpen_ = false;
  RenderStats stats_;
  bool skipUnchanged_ = false;
  bool frameShown_ = true;
  bool showNext_ = true;
  uint64_t framesSkipped_ = 0;
  ScreenChange screen_;
};

// Adds a RenderSystem owned by the engine, or returns the one it has (a
// headless one is replaced when GL is asked for).
RenderSystem& InstallRenderer(Engine& engine, bool withGl);

}  // namespace engine
