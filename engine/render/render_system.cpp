#include "engine/render/render_system.h"

#include <imgui.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gui.h"
#include "engine/render/gui_internal.h"
#include "engine/render/ui_drawer.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, bool withGl) : engine_(engine) {
  ImFont* font = nullptr;
  if (withGl) {
    ctx_ = ImGui::CreateContext(Gui::FontAtlas());
    font = Gui::Font();
  } else {
    ownAtlas_ = IM_NEW(ImFontAtlas)();
    ImFontConfig cfg;
    cfg.SizePixels = 13.0f;
    font = ownAtlas_->AddFontDefault(&cfg);
    ownAtlas_->Build();
    ctx_ = ImGui::CreateContext(ownAtlas_);
  }
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // panels start where the code puts them; nothing written to the working folder
  io.LogFilename = nullptr;
  io.FontDefault = font;
  io.DisplaySize = ImVec2(float(Platform::ScreenWidth()), float(Platform::ScreenHeight()));
  ImGui::StyleColorsDark();
  // Developer panels read best at about 18 px; the atlas is rasterised larger
  // for the game's own big texts.
  io.FontGlobalScale = 18.0f / font->FontSize;
  if (withGl) {
    gl_ = std::make_unique<GlRenderer>();
    std::string why;
    if (!gl_->Init(why)) {
      Log::Error("Renderer unavailable (" + why + "); running without drawing");
      gl_.reset();
    }
  }
  if (gl_) gl_->SetQuality(quality_);
  if (!ownAtlas_) atlasSeen_ = gui_internal::AtlasRevision();
}

RenderSystem::~RenderSystem() {
  ImGui::SetCurrentContext(ctx_);
  if (frameOpen_) ImGui::EndFrame();
  gui_internal::SetFrameOpen(false);
  ReleaseGl();
  ImGui::DestroyContext(ctx_);
  if (ownAtlas_) IM_DELETE(ownAtlas_);
}

void RenderSystem::ReleaseGl() {
  ImGui::SetCurrentContext(ctx_);
  if (platformShutdown_) platformShutdown_();
  platformShutdown_ = nullptr;
  platformNewFrame_ = nullptr;
  fullscreenHook_ = nullptr;
  gl_.reset();
}

void RenderSystem::SetDrawableSize(int w, int h) {
  drawableW_ = w > 0 ? w : 1;
  drawableH_ = h > 0 ? h : 1;
}

void RenderSystem::SetQuality(RenderQuality q) {
  quality_ = q;
  if (gl_) gl_->SetQuality(q);
}

void RenderSystem::SetOffscreen(bool on) {
  offscreen_ = on;
}

void RenderSystem::BeginGui() {
  ImGui::SetCurrentContext(ctx_);
  if (frameOpen_) ImGui::EndFrame();
  // Without drawing there is nothing to rasterise texts for, unless the
  // atlas was asked for anyway.
  if (drawUi_ && (gl_ || gui_internal::AtlasBuilt())) RequestUiGlyphs(engine_);
  gui_internal::BeginFrame(!ownAtlas_);
  if (!ownAtlas_ && gui_internal::AtlasRevision() != atlasSeen_) {
    atlasSeen_ = gui_internal::AtlasRevision();
    ImGui::GetIO().FontDefault = Gui::Font();
    if (gl_) gl_->FontAtlasChanged();
  }
  // Headless, a frame without GUI passes has nobody to draw into ImGui's
  // frame (the canvas and overlays are drawn by the GL side only): opening
  // one would cost more than the rest of the GUI stage.
  if (!gl_ && !engine_.HasGuiPasses()) return;
  ImGuiIO& io = ImGui::GetIO();
  if (gl_) gl_->NewGuiFrame();
  if (platformNewFrame_ && gl_) {
    platformNewFrame_();
  } else {
    io.DisplaySize = ImVec2(float(Platform::ScreenWidth()), float(Platform::ScreenHeight()));
    io.DisplayFramebufferScale = ImVec2(1, 1);
  }
  io.DeltaTime = Time::realDelta > 1e-5f ? Time::realDelta : 1.0f / 60.0f;
  ImGui::NewFrame();
  frameOpen_ = true;
  gui_internal::SetFrameOpen(true);
}

void RenderSystem::EndGui() {
  ImGui::SetCurrentContext(ctx_);
  if (!frameOpen_) return;
  ImDrawList* back = gl_ ? ImGui::GetBackgroundDrawList() : nullptr;
  ImDrawList* front = gl_ ? ImGui::GetForegroundDrawList() : nullptr;
  auto texId = [this](const TexturePtr& t) -> uint32_t { return gl_ ? gl_->TextureId(t) : 0; };
  // The UI canvas under the GUI windows; overlay commands above them.
  stats_.uiElements = drawUi_ && gl_ ? DrawUiCanvas(engine_, back, texId) : 0;
  gui_internal::Flush(front, texId);
  ImGui::Render();
  frameOpen_ = false;
  gui_internal::SetFrameOpen(false);
}

void RenderSystem::Render() {
  if (!gl_) return;
  ImGui::SetCurrentContext(ctx_);
  const auto t0 = std::chrono::steady_clock::now();
  RenderStats s;
  s.uiElements = stats_.uiElements;
  ImDrawData* d = ImGui::GetDrawData();
  if (d && d->Valid)
    for (int i = 0; i < d->CmdListsCount; ++i) s.uiDrawCalls += d->CmdLists[i]->CmdBuffer.Size;
  rendered_ = true;
  frameShown_ = true;
  // Nobody sees an offscreen frame until it is read back, and ReadPixels
  // draws it then: headless runs pay for the pictures they take only.
  if (offscreen_) {
    stats_ = s;
    return;
  }
  if (skipUnchanged_) {
    // The GUI is compared only under a still scene: gameplay pays nothing.
    const GlRenderer::SceneChange scene = gl_->StillScene(engine_, drawableW_, drawableH_);
    bool same = false;
    if (scene == GlRenderer::SceneChange::Moving)
      screen_.Forget();
    else
      same = screen_.Same(d, (atlasSeen_ << 40) + gl_->TextureUploads()) && scene == GlRenderer::SceneChange::Held;
    if (same && !showNext_) {
      frameShown_ = false;
      ++framesSkipped_;
      stats_ = s;
      return;
    }
    showNext_ = false;
  }
  gl_->UseOffscreen(0, 0);
  gl_->DrawScene(engine_, drawableW_, drawableH_, s);
  if (d && d->Valid) gl_->DrawGui(d);
  gl_->CheckErrors();
  s.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  stats_ = s;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!gl_) return false;
  ImGui::SetCurrentContext(ctx_);
  // Draw the last frame again: the window's back buffer is undefined after
  // a swap, and the scene has not moved since.
  gl_->UseOffscreen(offscreen_ ? drawableW_ : 0, offscreen_ ? drawableH_ : 0);
  if (rendered_) {
    RenderStats s;
    gl_->DrawScene(engine_, drawableW_, drawableH_, s);
    ImDrawData* d = ImGui::GetDrawData();
    if (d && d->Valid) gl_->DrawGui(d);
    if (offscreen_) {
      s.uiDrawCalls = stats_.uiDrawCalls;
      s.uiElements = stats_.uiElements;
      stats_ = s;
    }
  }
  width = drawableW_;
  height = drawableH_;
  return gl_->ReadPixels(width, height, rgba);
}

RenderSystem& InstallRenderer(Engine& engine, bool withGl) {
  if (RenderSystem* r = engine.FindSystem<RenderSystem>()) {
    if (r->HasGl() || !withGl) return *r;
    engine.RemoveSystem(r);  // the headless one stays owned, idle, until the engine goes
  }
  return engine.OwnSystem<RenderSystem>(engine, withGl);
}

}  // namespace engine
