// Small corner views (the minimap): each keeps a picture of its own, drawn
// again every few frames and copied into its corner in between. The map
// moves little from one frame to the next, while its pass would cost a
// walk of the scene from above and a frame's worth of state changes.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"

namespace engine {

namespace {

// A view kept apart: it paints its whole rectangle (so a copy of it is the
// same), it is small, and nothing after it draws over it.
bool KeepsPicture(const Camera& c) {
  const float area = std::clamp(c.viewport.width, 0.0f, 1.0f) * std::clamp(c.viewport.height, 0.0f, 1.0f);
  return c.clear == ClearMode::Color && area > 0 && area <= kRenderTuning.cornerViewMaxArea;
}

}  // namespace

void GlRenderer::PlanCornerViews(int width, int height) {
  auto& views = scratch_.views;
  views.clear();
  for (Camera* c : scratch_.cameras) {
    CameraView v;
    v.camera = c;
    views.push_back(v);
  }
  // Only the trailing run of corner cameras (the window's framebuffer must
  // take a plain copy: no multisampled window).
  const bool allowed = windowSamples_ < 2 && kRenderTuning.cornerViewInterval > 1;
  size_t first = views.size();
  while (allowed && first > 0 && KeepsPicture(*views[first - 1].camera)) --first;
  for (size_t i = first; i < views.size(); ++i) {
    CameraView& v = views[i];
    const ScreenRect full = v.camera->PixelRect(width, height);
    CornerView* cv = nullptr;
    for (auto& c : corners_)
      if (c->camera == v.camera && c->seq == v.camera->CreationSeq()) cv = c.get();
    if (!cv) {
      corners_.push_back(std::make_unique<CornerView>());
      cv = corners_.back().get();
      cv->camera = v.camera;
      cv->seq = v.camera->CreationSeq();
    }
    cv->seen = frame_;
    const int w = int(full.width), h = int(full.height);
    if (w != cv->target.Width() || h != cv->target.Height() || ++cv->age >= kRenderTuning.cornerViewInterval)
      cv->valid = false;
    if (!cv->valid && !cv->target.Prepare(w, h, 1)) continue;  // drawn into the scene instead
    v.corner = int(std::find_if(corners_.begin(), corners_.end(), [&](auto& c) { return c.get() == cv; }) -
                   corners_.begin());
    v.rect = {0, 0, full.width, full.height};
  }
  // Pictures of cameras no longer drawn go.
  corners_.erase(std::remove_if(corners_.begin(), corners_.end(), [&](auto& c) { return c->seen != frame_; }),
                 corners_.end());
  // Erasing moved the survivors: find them again.
  for (CameraView& v : views) {
    if (v.corner < 0) continue;
    for (size_t i = 0; i < corners_.size(); ++i)
      if (corners_[i]->camera == v.camera) v.corner = int(i);
  }
}

void GlRenderer::DrawCornerViews(Engine& engine, RenderStats& stats) {
  for (const CameraView& v : scratch_.views) {
    if (v.corner < 0 || v.query < 0) continue;
    CornerView& cv = *corners_[v.corner];
    glBindFramebuffer(GL_FRAMEBUFFER, cv.target.Fbo());
    glViewport(0, 0, cv.target.Width(), cv.target.Height());
    DrawCamera(engine, v, cv.target.Height(), scratch_.visible[v.query], stats, false);
    glDisable(GL_SCISSOR_TEST);
    cv.valid = true;
    cv.age = 0;
  }
}

void GlRenderer::PlaceCornerViews(int width, int height) {
  for (const CameraView& v : scratch_.views) {
    if (v.corner < 0) continue;
    CornerView& cv = *corners_[v.corner];
    if (!cv.valid) continue;
    const ScreenRect r = v.camera->PixelRect(width, height);
    const int x0 = int(r.x), y0 = height - int(r.y + r.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cv.target.Fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
    glBlitFramebuffer(0, 0, cv.target.Width(), cv.target.Height(), x0, y0, x0 + int(r.width), y0 + int(r.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
}

}  // namespace engine
