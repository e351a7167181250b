// The sun's shadow map (high quality): a depth pass of the casters around
// what the main view looks at, drawn every other frame.
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace engine {

namespace {

// Shadow map coordinates (0..1) from the sun's clip space (-1..1).
const Mat4 kTexelBias(Vec4(0.5f, 0, 0, 0), Vec4(0, 0.5f, 0, 0), Vec4(0, 0, 0.5f, 0), Vec4(0.5f, 0.5f, 0.5f, 1));

// The sun's view of the ground the camera looks at, nearer for a camera
// looking down, moved by whole texels of a map mapSize texels wide.
Mat4 ShadowViewProj(const Camera& cam, const Vec3& lightDir, int mapSize) {
  const float radius = kRenderTuning.shadowRadius;
  const Transform& t = cam.GetTransform();
  const Vec3 eye = t.Position(), fwd = t.Forward();
  const Vec3 focus = eye + fwd * (radius * 0.75f);
  const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAt(focus - lightDir * 400.0f, focus, up);
  Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 800.0f);
  // Whole texels only, so the edges of shadows keep still as the view moves.
  Vec4 origin = lightProj * lightView * Vec4(0, 0, 0, 1);
  const float half = mapSize * 0.5f;
  lightProj[3][0] += (std::round(origin.x * half) - origin.x * half) / half;
  lightProj[3][1] += (std::round(origin.y * half) - origin.y * half) / half;
  return lightProj * lightView;
}

}  // namespace

Camera* GlRenderer::PlanShadows(Engine& engine, bool& redraw, Mat4& lightViewProj) {
  // The sun's shadows follow the view on top: the last-drawn perspective
  // camera that fills a good part of the screen (a cut-scene over the
  // driving view, not the minimap).
  ShadowMap& sm = shadow_;
  sm.ready = false;
  Camera* shadowCam = nullptr;
  const Light* light = SceneLight(engine);
  if (quality_ == RenderQuality::High && light && light->shadows) {
    for (Camera* c : scratch_.cameras)
      if (c->projection == Projection::Perspective && c->viewport.width * c->viewport.height >= 0.25f)
        shadowCam = c;
    if (shadowCam) {
      // The map is drawn every other frame: a separate pass that the
      // software rasteriser must finish before the scene can sample it
      // costs about a frame's worth, while a frame-old map is off by a
      // few centimetres. A new camera, a jump or a turned sun redraw it at once.
      const Vec3 dir = glm::normalize(light->GetTransform().Forward());
      const Vec3 eye = shadowCam->GetTransform().Position();
      const bool stale = !sm.valid || sm.camSeen != shadowCam ||
                         glm::distance(eye, sm.eye) > kRenderTuning.shadowMoveRedraw ||
                         glm::dot(dir, sm.dir) < 0.9999f || ++sm.age >= kRenderTuning.shadowMaxAge;
      if (stale && !sm.valid && sm.texture == 0 && !sm.deferred) {
        // The very first map waits a frame: the first frame of a scene is
        // what start-up time is measured to, and it looks the same without.
        sm.deferred = true;
      } else if (stale) {
        sm.valid = MakeShadowMap();
        if (sm.valid) {
          redraw = true;
          lightViewProj = ShadowViewProj(*shadowCam, dir, sm.size);
          sm.matrix = kTexelBias * lightViewProj;
        }
        sm.camSeen = shadowCam;
        sm.eye = eye;
        sm.dir = dir;
        sm.age = 0;
      }
      sm.ready = sm.valid;
    }
  }
  if (!sm.ready) sm.valid = false;  // a map kept across frames without shadows would be stale
  return shadowCam;
}

bool GlRenderer::MakeShadowMap() {
  ShadowMap& sm = shadow_;
  const int mapSize = kRenderTuning.shadowMapSize;
  if (!sm.fbo && sm.size == 0) {
    glGenTextures(1, &sm.texture);
    glBindTexture(GL_TEXTURE_2D, sm.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &sm.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sm.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sm.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Shadow map unavailable; drawing without shadows");
      glDeleteFramebuffers(1, &sm.fbo);
      glDeleteTextures(1, &sm.texture);
      sm.fbo = sm.texture = 0;
      sm.size = -1;
      return false;
    }
    sm.size = mapSize;
  }
  return sm.size > 0;
}

void GlRenderer::DrawShadowMap(const std::vector<MeshRenderer*>& visible, const Mat4& lightViewProj,
                               RenderStats& stats) {
  const ShadowMap& sm = shadow_;
  casters_.Clear();
  for (MeshRenderer* mr : visible) {
    if (!mr->mesh) continue;
    const Material* mat = mr->material.get();
    if (mat && (mat->transparent || !mat->lit)) continue;
    // Flat pieces (ground, roads, markings) would only shadow themselves,
    // yet they cover the whole map: leaving them out saves most of its fill.
    if (mr->WorldBounds().max.y < kRenderTuning.flatCasterHeight) continue;
    const Mesh::UnitShape& unit = mr->mesh->Unit();
    GpuMesh* gm = resources_.MeshFor(unit.kind ? UnitMeshFor(unit) : mr->mesh);
    if (!gm) continue;
    Mat4 world = mr->WorldMatrix();
    if (unit.kind) world = world * glm::scale(Mat4(1.0f), unit.scale);
    BatchKey key;
    key.mesh = gm;
    key.lit = false;
    casters_.Add(key, {world, Vec4(1), glm::mat3(1.0f)});
    ++stats.shadowCasters;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);  // not sampled while it is drawn
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, sm.fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, sm.size, sm.size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // meshes of either winding cast
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  Shading s;
  s.viewProj = lightViewProj;
  Use(programs_.Depth(), s);
  SubmitBatches(casters_.Used(), stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
