// Cameras that see a still scene (Camera::stillScene, a menu's backdrop):
// the finished frame of the 3D scene is copied aside, and while none of the
// screen's cameras moves the copy is put back instead of drawing the scene
// again. On a software rasteriser the copy costs a fraction of a
// millisecond; the backdrop tens of milliseconds of processor time. A
// picture camera of a still scene keeps its picture the same way, until it
// moves or its scene changes (Camera::SceneChanged).
#include <epoxy/gl.h>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/light.h"

namespace engine {

GlRenderer::StillView::Seen::View GlRenderer::SeenView(const Camera& c, const ScreenRect& rect) {
  StillView::Seen::View v;
  v.seq = c.CreationSeq();
  v.revision = c.SceneRevision();
  v.rect = rect;
  v.viewProj = c.ProjectionMatrix(rect.width / std::max(rect.height, 1.0f)) * c.ViewMatrix();
  v.clearColor = c.clearColor;
  v.clear = int(c.clear);
  v.mask = c.cullingMask;
  return v;
}

void GlRenderer::SeenFrame(Engine& engine, int width, int height, StillView::Seen& out) const {
  out.width = width;
  out.height = height;
  out.quality = quality_;
  const Light* light = SceneLight(engine);
  out.sun = light ? light->GetTransform().Rotation() : Quat(1, 0, 0, 0);
  out.cameras.clear();
}

bool GlRenderer::StillViewOf(Engine& engine, int width, int height, StillView::Seen& out) const {
  SeenFrame(engine, width, height, out);
  for (const Camera* c : scratch_.cameras) {
    if (!c->stillScene) return false;
    out.cameras.push_back(SeenView(*c, c->PixelRect(width, height)));
  }
  return !out.cameras.empty();
}

void GlRenderer::StillPictureOf(Engine& engine, const Camera& c, StillView::Seen& out) const {
  SeenFrame(engine, c.picture->width, c.picture->height, out);
  out.cameras.push_back(SeenView(c, {0, 0, float(c.picture->width), float(c.picture->height)}));
}

bool GlRenderer::PictureWanted(Engine& engine, const Camera& c) {
  if (!c.stillScene) return true;
  auto it = pictures_.find(c.picture.get());
  if (it == pictures_.end() || !it->second->drawn || it->second->owner.lock() != c.picture) return true;
  StillPictureOf(engine, c, still_.now);
  return !(still_.now == it->second->seen);
}

GlRenderer::SceneChange GlRenderer::StillScene(Engine& engine, int width, int height) {
  CollectCameras(engine);
  // No camera: the plain background, the same every frame.
  if (scratch_.cameras.empty()) return SceneChange::Held;
  if (!StillViewOf(engine, width, height, still_.now)) return SceneChange::Moving;
  if (!still_.valid || !(still_.now == still_.kept)) return SceneChange::Changed;
  // Pictures (turning previews) are drawn whenever they change.
  for (const Camera* c : scratch_.pictures)
    if (PictureWanted(engine, *c)) return SceneChange::Changed;
  return SceneChange::Held;
}

bool GlRenderer::PlaceStillView(Engine& engine, int width, int height) {
  if (!still_.valid || !StillViewOf(engine, width, height, still_.now) || !(still_.now == still_.kept)) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.target.Fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
  glViewport(0, 0, width, height);
  return true;
}

void GlRenderer::KeepStillView(Engine& engine, int width, int height, bool complete) {
  // The window's framebuffer must take a plain copy (no multisampled window).
  const bool copyable = FrameTarget() != 0 || windowSamples_ < 2;
  if (!copyable || !StillViewOf(engine, width, height, still_.now)) {
    still_.valid = false;
    still_.target.Release();
    return;
  }
  // A frame still missing a part (the first shadow map) is drawn again next time.
  if (!complete) {
    still_.valid = false;
    return;
  }
  if (!still_.target.Prepare(width, height, 1)) {
    still_.valid = false;
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
  if (!FrameTarget()) glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, still_.target.Fbo());
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
  still_.kept = still_.now;
  still_.valid = true;
}

}  // namespace engine
