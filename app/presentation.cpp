// The presentation layer on SDL2/OpenGL: one window (or a hidden one for
// offscreen pictures), the renderer installed into the engine, frames shown
// and read back as PNG.
#include "app/presentation.h"

#include <memory>

#include "content/scenes/graphics_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "flow/sceneflow/logo_art.h"

namespace app {

namespace {
constexpr int kIdleFrameRate = 60;  // frames per second of frames not drawn, when uncapped
std::unique_ptr<engine::Window> g_window;
engine::FramePacer g_pacer;
}

bool OpenPresentation(engine::Engine& engine, const PresentationOptions& opts, std::string& why) {
  if (g_window) return true;
  engine::WindowOptions wo;
  wo.width = opts.width;
  wo.height = opts.height;
  wo.title = opts.title;
  wo.hidden = opts.offscreen;
  wo.vsync = opts.vsync;
  auto w = engine::Window::Open(wo, why);
  if (!w || !w->AttachRenderer(engine, why)) {
    // GUI passes still need their context and font atlas.
    engine::InstallRenderer(engine, false);
    return false;
  }
  if (!opts.offscreen) w->SetIcon(64, 64, logo_art::PaintIcon(64));
  engine::Log::Info("Window " + std::to_string(opts.width) + "x" + std::to_string(opts.height) +
                    (opts.offscreen ? " (offscreen)" : "") + ", OpenGL " + w->GlVersion());
  // The menus sit idle between taps: a frame that shows nothing new is
  // neither drawn nor presented.
  if (!opts.offscreen && w->Renderer()) w->Renderer()->SetSkipUnchangedFrames(true);
  g_window = std::move(w);
  // The stored quality holds from the first frame, whatever scene a run starts in.
  content::ApplyGraphicsSettings(engine);
  return true;
}

bool PresentationOpen() { return g_window != nullptr; }

bool PollPresentationEvents() { return g_window ? g_window->PollEvents() : true; }

void PresentFrame() {
  if (!g_window) return;
  // An unchanged frame was not drawn: the screen keeps the last one.
  if (g_window->Renderer() && !g_window->Renderer()->FrameShown()) return;
  g_window->Swap();
}

void PaceFrame() {
  engine::RenderSystem* r = g_window ? g_window->Renderer() : nullptr;
  if (!r || g_window->Hidden()) return;
  // Without a cap a frame not drawn would only spin the loop (no swap
  // waits for the display either): it waits as under the default cap.
  const int cap = r->FrameRateCap();
  g_pacer.Wait(cap == 0 && !r->FrameShown() ? kIdleFrameRate : cap);
}

bool TakeScreenshot(const std::string& path, std::string& why) {
  engine::RenderSystem* r = g_window ? g_window->Renderer() : nullptr;
  if (!r || !r->HasGl()) {
    why = "no renderer: screenshots need a window or an offscreen GL context (run under Xvfb)";
    return false;
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!r->ReadPixels(rgba, w, h)) {
    why = "the frame could not be read back";
    return false;
  }
  if (!engine::WritePng(path, w, h, rgba, why)) return false;
  engine::Log::Info("Screenshot written: " + path);
  return true;
}

void InstallHeadlessPresentation(engine::Engine& engine) { engine::InstallRenderer(engine, false); }

void ClosePresentation() {
  if (!g_window) return;
  if (engine::RenderSystem* r = g_window->Renderer()) r->ReleaseGl();
  g_window.reset();
}

}  // namespace app
