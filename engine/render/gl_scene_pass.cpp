// One camera's pass: opaque meshes near to far, the sky where nothing was
// drawn, blended surfaces far to near, then sprites.
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_registry.h"
#include "engine/render/sky.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

// An opaque instance's colour; the facade and clear-coat patterns read their
// material's facade type or gloss from its alpha, which opaque pieces do not use.
Vec4 SurfaceColor(const Material& m, bool modern) {
  Vec4 c = m.color;
  if (modern && m.surface == Surface::Facade) c.a = (std::clamp(m.facadeType, 0, kFacadeTypes - 1) + 0.5f) / kFacadeTypes;
  if (modern && m.surface == Surface::Paint) c.a = std::clamp(m.gloss, 0.0f, 1.0f);
  return c;
}

}  // namespace

void GlRenderer::Use(const Program& p, const Shading& s) {
  shading_ = s;
  p.Use(s);
  current_ = &p;
}

void GlRenderer::DrawSky(const Shading& s) {
  Use(programs_.Sky(), s);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::SubmitBatches(const std::vector<Batch*>& batches, RenderStats& stats) {
  if (!stream_.Upload(batches)) return;
  size_t offset = 0;
  int lastShape = -1, lastLit = -1, lastMirrored = -1;
  const Texture* lastTex = reinterpret_cast<const Texture*>(1);
  for (const Batch* b : batches) {
    const size_t n = b->instances.size();
    if (!n) continue;
    const BatchKey& k = b->key;
    const bool textured = k.texture != nullptr;
    if (current_->surfaceKind >= 0 &&
        (k.surface != current_->surfaceKind || (current_->textured >= 0 && int(textured) != current_->textured))) {
      Use(programs_.Mesh(k.surface, shading_.shadows, textured), shading_);
      lastShape = lastLit = -1;
      lastTex = reinterpret_cast<const Texture*>(1);
    }
    if (k.shape != lastShape) glUniform1i(current_->shape, lastShape = k.shape);
    if (int(k.lit) != lastLit) glUniform1i(current_->lit, lastLit = k.lit);
    if (int(k.mirrored) != lastMirrored) glFrontFace((lastMirrored = k.mirrored) ? GL_CCW : GL_CW);
    if (k.texture != lastTex) {
      lastTex = k.texture;
      const uint32_t id = resources_.UploadedTexture(k.texture);
      glUniform1i(current_->useTex, id ? 1 : 0);
      glUniform1f(current_->texMetres, id ? k.texture->metres : 0.0f);
      glBindTexture(GL_TEXTURE_2D, id);
    }
    glBindVertexArray(k.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.Buffer());
    const size_t base = offset * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(Vec4) * i));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, color)));
    for (int i = 0; i < 3; ++i)
      glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            (void*)(base + offsetof(Instance, normal) + sizeof(glm::vec3) * i));
    glDrawElementsInstanced(GL_TRIANGLES, k.mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    // The software rasteriser's threads start on what is binned only at a
    // flush; without one they wait for the whole frame while this thread
    // bins it, then this thread waits for them.
    if (++drawsSinceFlush_ >= kRenderTuning.flushBatches) {
      glFlush();
      drawsSinceFlush_ = 0;
    }
    ++stats.meshBatches;
    offset += n;
  }
  glBindVertexArray(0);
}

void GlRenderer::DrawCamera(Engine& engine, const CameraView& v, int targetHeight,
                            const std::vector<MeshRenderer*>& visible, RenderStats& stats, bool shadows) {
  const Camera& cam = *v.camera;
  const ScreenRect r = v.rect;
  if (r.width < 1 || r.height < 1) return;
  const int gy = targetHeight - int(r.y + r.height);
  glViewport(int(r.x), gy, int(r.width), int(r.height));
  glScissor(int(r.x), gy, int(r.width), int(r.height));
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  const bool modern = quality_ != RenderQuality::Legacy;
  const Sky* sky = modern && cam.projection == Projection::Perspective && cam.clear == ClearMode::Color
                       ? SceneSky(engine)
                       : nullptr;
  if (cam.clear == ClearMode::Color) {
    const Vec4 cc = sky ? Vec4(sky->horizon, 1) : cam.clearColor;
    glClearColor(cc.r, cc.g, cc.b, cc.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const Mat4& viewProj = v.viewProj;
  const Vec3 camPos = cam.GetTransform().Position();

  // The light: the first active one of this engine, else a sun from above.
  Shading sh;
  sh.viewProj = viewProj;
  sh.invViewProj = glm::inverse(viewProj);
  sh.shadowMatrix = shadow_.matrix;
  sh.time = float(std::fmod(Time::realTime, 3600.0));
  sh.camPos = camPos;
  sh.lightDir = glm::normalize(Vec3(-0.3f, -1.0f, 0.5f));
  sh.lightColor = Vec3(1.0f, 0.97f, 0.9f);
  sh.ambient = Vec3(0.35f, 0.38f, 0.42f);
  sh.groundAmbient = sh.ambient * 0.6f;
  if (const Light* light = SceneLight(engine)) {
    sh.lightDir = glm::normalize(light->GetTransform().Forward());
    sh.lightColor = light->color * light->intensity;
    sh.ambient = light->ambient;
    sh.groundAmbient = modern ? light->groundAmbient : light->ambient * 0.6f;
  }
  sh.tone = modern;
  sh.shadows = shadows;
  if (sky) {
    sh.sky = sh.fog = true;
    sh.zenith = sky->zenith;
    sh.horizon = sky->horizon;
    sh.sunColor = sky->sun;
    sh.clouds = sky->clouds;
    sh.fogStart = sky->hazeStart;
    sh.fogDensity = sky->hazeDensity;
  }
  Use(programs_.Mesh(0, sh.shadows, false), sh);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Outward faces are wound clockwise on screen once the view flips Z.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  opaque_.Clear();
  auto& blended = scratch_.blended;
  blended.clear();
  // Pieces smaller than about a pixel on screen are left out: their
  // triangles would cost vertex work for nothing anyone could see.
  const bool perspective = cam.projection == Projection::Perspective;
  const float pixelsPerUnit =
      perspective ? r.height * 0.5f / std::tan(glm::radians(std::max(cam.fieldOfView, 1.0f)) * 0.5f)
                  : r.height * 0.5f / std::max(cam.orthographicSize, 1e-3f);
  for (MeshRenderer* mr : visible) {
    if (!mr->mesh) continue;
    const Bounds wb = mr->WorldBounds();
    const float radius = glm::length(wb.Extents());
    const float dist = perspective ? std::max(glm::distance(camPos, wb.Center()) - radius, 1e-3f) : 1.0f;
    if (radius * pixelsPerUnit < kRenderTuning.minPixels * dist) continue;
    const Mesh::UnitShape& unit = mr->mesh->Unit();
    GpuMesh* gm = resources_.MeshFor(unit.kind ? UnitMeshFor(unit) : mr->mesh);
    if (!gm) continue;
    Mat4 world = mr->WorldMatrix();
    glm::mat3 normal = mr->NormalMatrix();
    if (unit.kind) {
      // The unit shape stretched to this mesh's size; normals by the inverse.
      world = world * glm::scale(Mat4(1.0f), unit.scale);
      normal = normal * glm::mat3(glm::scale(Mat4(1.0f), 1.0f / unit.scale));
    }
    ++stats.meshesDrawn;
    const Material* mat = mr->material.get();
    if (mat && mat->transparent) {
      blended.push_back({glm::distance(camPos, Vec3(world[3])), mr, gm, world, normal});
      continue;
    }
    BatchKey key;
    key.mesh = gm;
    key.texture = mat && mat->texture && resources_.TextureId(mat->texture) ? mat->texture.get() : nullptr;
    key.lit = !mat || mat->lit;
    key.mirrored = glm::determinant(glm::mat3(world)) < 0;
    key.surface = mat && modern ? int(mat->surface) : 0;
    key.underlay = mat && mat->underlay;
    opaque_.Add(key, {world, mat ? SurfaceColor(*mat, modern) : Vec4(1), normal});
  }
  // Near to far, so the depth test turns away hidden pixels before they are
  // shaded; the patterned surfaces, dearer to shade, after the plain ones.
  std::vector<Batch*>& opaque = opaque_.Used();
  auto nearness = [&](const Instance& i) { return glm::distance2(camPos, Vec3(i.model[3])); };
  for (Batch* b : opaque)
    std::sort(b->instances.begin(), b->instances.end(),
              [&](const Instance& x, const Instance& y) { return nearness(x) < nearness(y); });
  std::stable_sort(opaque.begin(), opaque.end(), [&](const Batch* x, const Batch* y) {
    if (x->key.underlay != y->key.underlay) return y->key.underlay;  // the ground last
    if (x->key.surface != y->key.surface) return x->key.surface < y->key.surface;
    // Untextured before textured: each pattern switches programs once.
    if ((x->key.texture != nullptr) != (y->key.texture != nullptr)) return y->key.texture != nullptr;
    return nearness(x->instances.front()) < nearness(y->instances.front());
  });
  SubmitBatches(opaque, stats);
  if (sky) {
    // Behind everything drawn so far: only the pixels still empty shade the sky.
    DrawSky(sh);
    Use(programs_.Mesh(0, sh.shadows, false), sh);
  }

  // Blended surfaces (water), far to near, one at a time.
  std::sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // water and glass show from both sides
  blended_.Clear();
  for (const auto& piece : blended) {
    const Material* mat = piece.renderer->material.get();
    BatchKey key;
    key.mesh = piece.mesh;
    key.texture = mat->texture && resources_.TextureId(mat->texture) ? mat->texture.get() : nullptr;
    key.lit = mat->lit;
    // The clear coat packs gloss into alpha: blended surfaces keep their own.
    key.surface = modern && mat->surface != Surface::Paint ? int(mat->surface) : 0;
    blended_.AddSingle(key, {piece.world, mat->color, piece.normal});
  }
  SubmitBatches(blended_.Used(), stats);

  // Sprites: blended, two-sided, over the scene.
  glDisable(GL_CULL_FACE);
  Shading flat = sh;  // markers keep their colours: no haze, no shadows
  flat.fog = flat.shadows = false;
  Use(programs_.Sprite(), flat);
  GpuMesh* quad = resources_.MeshFor(spriteQuad_);
  const Transform& ct = cam.GetTransform();
  const Vec3 cr = ct.Right(), cu = ct.Up(), cf = ct.Forward();
  auto& sprites = scratch_.sprites;
  sprites.clear();
  for (Sprite* s : RenderList<Sprite>::Items())
    if (s->Visible() && SameEngine(s, engine) && cam.Sees(s->Object().Layer())) sprites.push_back(s);
  std::sort(sprites.begin(), sprites.end(), [&](const Sprite* a, const Sprite* b) {
    const float da = glm::distance(camPos, a->GetTransform().Position());
    const float db = glm::distance(camPos, b->GetTransform().Position());
    return da != db ? da > db : a->CreationSeq() < b->CreationSeq();
  });
  sprites_.Clear();
  for (const Sprite* s : sprites) {
    const Transform& t = s->GetTransform();
    const Vec3 sc = t.LossyScale();
    Mat4 m;
    if (s->facing == SpriteFacing::Billboard) {
      m = Mat4(Vec4(cr * s->size.x * sc.x, 0), Vec4(-cf, 0), Vec4(cu * s->size.y * sc.y, 0), Vec4(t.Position(), 1));
    } else {
      m = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
          glm::scale(Mat4(1.0f), Vec3(s->size.x * sc.x, 1, s->size.y * sc.z));
    }
    BatchKey key;
    key.mesh = quad;
    key.texture = s->texture && resources_.TextureId(s->texture) ? s->texture.get() : nullptr;
    key.lit = false;
    key.shape = key.texture ? 0 : int(s->shape) + 1;
    sprites_.AddSingle(key, {m, s->color, glm::mat3(1.0f)});
    ++stats.spritesDrawn;
  }
  SubmitBatches(sprites_.Used(), stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
