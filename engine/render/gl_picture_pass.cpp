// Cameras that draw into pictures (Camera::picture): each into a texture of
// its own, which the UI then shows by the picture's name, like any sprite.
// The UI may ask for a picture before its camera first draws (the GUI is
// laid out before the scene), so either side makes it.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"

namespace engine {

uint32_t GlRenderer::PictureFor(const TexturePtr& t) {
  if (!t || t->width <= 0 || t->height <= 0) return 0;
  auto& p = pictures_[t.get()];
  if (!p || p->owner.lock() != t) {  // new, or the address reused
    p = std::make_unique<Picture>();
    p->owner = t;
  }
  if (!p->target.Prepare(t->width, t->height)) return 0;
  return p->target.Texture();
}

void GlRenderer::DrawPictureViews(Engine& engine, RenderStats& stats) {
  // Pictures whose texture is gone are freed.
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = it->second->owner.expired() ? pictures_.erase(it) : std::next(it);
  auto& views = scratch_.views;
  views.clear();
  auto& queries = scratch_.queries;
  queries.clear();
  std::vector<uint32_t> fbos;
  for (Camera* c : scratch_.pictures) {
    const TexturePtr& pic = c->picture;
    if (queries.size() >= std::size(scratch_.visible) || !PictureFor(pic)) continue;
    if (!PictureWanted(engine, *c)) continue;  // a still scene's picture, unchanged
    Picture& kept = *pictures_[pic.get()];
    kept.drawn = c->stillScene;
    if (kept.drawn) StillPictureOf(engine, *c, kept.seen);
    CameraView v;
    v.camera = c;
    v.rect = {0, 0, float(pic->width), float(pic->height)};
    v.viewProj = c->ProjectionMatrix(v.rect.width / v.rect.height) * c->ViewMatrix();
    v.query = int(queries.size());
    queries.push_back({FrustumPlanes(v.viewProj), c->cullingMask});
    views.push_back(v);
    fbos.push_back(pictures_[pic.get()]->target.Fbo());
  }
  if (views.empty()) return;
  index_.Gather(queries.data(), int(queries.size()), scratch_.visible);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  for (size_t i = 0; i < views.size(); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
    glViewport(0, 0, int(views[i].rect.width), int(views[i].rect.height));
    DrawCamera(engine, views[i], int(views[i].rect.height), scratch_.visible[views[i].query], stats, false);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
}

}  // namespace engine
