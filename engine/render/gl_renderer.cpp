/*
 * Drives a frame of the OpenGL renderer and holds its setup, teardown and frustum tests. Init has
 * to succeed first, with a GL context current, because DrawScene uses the programs and buffers it
 * makes. DrawScene orders the cameras, stops early when a kept still frame can stand in, and
 * otherwise plans the shadow and corner views before a single Gather fills one list of pieces per
 * view. The passes then draw from those lists and share state through scratch_ and shadow_, so
 * their order matters.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/light.h"
#include "engine/render/render_registry.h"
#include "engine/render/sky.h"

namespace engine {

namespace {

MeshPtr MakeSpriteQuad() {
  // In the XZ plane facing +Y; the picture's top (v = 0) at +Z.
  auto m = std::make_shared<Mesh>();
  const Vec3 n(0, 1, 0);
  m->vertices = {{{-0.5f, 0, -0.5f}, n, {0, 1}},
                 {{0.5f, 0, -0.5f}, n, {1, 1}},
                 {{0.5f, 0, 0.5f}, n, {1, 0}},
                 {{-0.5f, 0, 0.5f}, n, {0, 0}}};
  // Both triangles wind so that their cross product follows the normal: for 0, 2, 1 it is (1,0,1)
  // x (1,0,0) = (0,1,0).
  m->indices = {0, 2, 1, 0, 3, 2};
  m->Changed();
  return m;
}

template <class T>
const T* FirstOf(const Engine& engine) {
  // Scans the whole list for the lowest CreationSeq, so the result does not depend on the list's
  // order.
  const T* first = nullptr;
  for (T* c : RenderList<T>::Items())
    if (c->IsActiveAndEnabled() && SameEngine(c, engine) && (!first || c->CreationSeq() < first->CreationSeq()))
      first = c;
  return first;
}

}  // namespace

const Light* SceneLight(const Engine& engine) { return FirstOf<Light>(engine); }
const Sky* SceneSky(const Engine& engine) { return FirstOf<Sky>(engine); }

Frustum FrustumPlanes(const Mat4& m) {
  const glm::mat4 t = glm::transpose(m);
  // After the transpose t[i] is row i of the matrix, and clip space's -w <= x <= w becomes row 3
  // plus or minus row 0 being >= 0; y and z likewise.
  Frustum p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& v : p) v /= glm::length(Vec3(v));
  return p;
}

bool BoxVisible(const Frustum& planes, const Bounds& b) {
  const Vec3 c = b.Center(), e = b.Extents();
  for (const Vec4& p : planes) {
    // The box's half-width along the plane's normal. With extents (1, 2, 1) and normal (0, 1, 0) r
    // is 2: a centre 1.5 behind the plane is kept, one 2.5 behind is rejected. A box outside near
    // a frustum corner can still pass.
    const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (guiReady_) ImGui_ImplOpenGL3_Shutdown();
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadow_.fbo) glDeleteFramebuffers(1, &shadow_.fbo);
  if (shadow_.texture) glDeleteTextures(1, &shadow_.texture);
  // The members free their own GL objects while the context is still current.
}

bool GlRenderer::Init(std::string& why) {
  // The version is ten times the major number plus the minor, so 3.2 reads as 32 and is refused.
  if (epoxy_gl_version() < 33) {
    why = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  if (!programs_.Init(why)) return false;
  stream_.Init();
  // The core profile needs a vertex array bound even for the sky's triangle, which has no vertex
  // buffer.
  glGenVertexArrays(1, &skyVao_);
  spriteQuad_ = MakeSpriteQuad();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    why = "the GUI renderer could not start";
    return false;
  }
  guiReady_ = true;
  return true;
}

void GlRenderer::CheckErrors() {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // A code already logged is still taken off GL's error state, so the loop goes on to the next.
    if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e) != reportedErrors_.end()) continue;
    reportedErrors_.push_back(e);
    char buf[64];
    std::snprintf(buf, sizeof buf, "OpenGL error 0x%04x while drawing a frame", e);
    Log::Error(buf);
  }
}

void GlRenderer::Sweep() {
  // The pools' keys may name meshes that are about to go.
  for (BatchPool* p : {&opaque_, &blended_, &sprites_, &casters_}) p->Forget();
  resources_.Sweep();
}

void GlRenderer::UseOffscreen(int w, int h) {
  if (w <= 0 || h <= 0) {
    offscreen_.Release();
    return;
  }
  if (!offscreen_.Prepare(w, h, 1)) {
    Log::Error("Offscreen target unavailable; drawing into the window");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlRenderer::CollectCameras(Engine& engine) {
  std::vector<Camera*>& cams = scratch_.cameras;
  cams.clear();
  scratch_.pictures.clear();
  for (Camera* c : RenderList<Camera>::Items())
    if (c->Active() && SameEngine(c, engine)) (c->picture ? scratch_.pictures : cams).push_back(c);
  // Lower depth draws first, so later cameras land on top; equal depths fall back to creation
  // order.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->CreationSeq() < b->CreationSeq();
  });
}

void GlRenderer::DrawScene(Engine& engine, int width, int height, RenderStats& stats) {
  // Runs before this frame's batches take pointers to GPU meshes, which the sweep may free.
  if (++frame_ % 300 == 0) Sweep();
  CollectCameras(engine);
  std::vector<Camera*>& cams = scratch_.cameras;
  // glClear obeys the scissor, so one left on would clear only part of the target.
  glDisable(GL_SCISSOR_TEST);
  if (cams.empty()) {
    // Nothing looks at the scene: a neutral background under the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  index_.Update(engine);
  DrawPictureViews(engine, stats);  // before the scene: the UI shows them over it
  if (PlaceStillView(engine, width, height)) return;
  bool redrawShadow = false;
  Mat4 lightViewProj(1.0f);
  Camera* shadowCam = PlanShadows(engine, redrawShadow, lightViewProj);
  int sceneW = width, sceneH = height;
  BeginSceneTarget(width, height, sceneW, sceneH);
  PlanCornerViews(width, height);

  // The frame's views: the sun's box when its map is redrawn, then every
  // camera drawn this frame; one walk of the index serves them all.
  auto& queries = scratch_.queries;
  queries.clear();
  int shadowQuery = -1;
  // The sun's query goes in first, so cameras cannot use up its place.
  if (redrawShadow) {
    shadowQuery = int(queries.size());
    queries.push_back({FrustumPlanes(lightViewProj), shadowCam->cullingMask});
  }
  for (CameraView& v : scratch_.views) {
    const Camera& cam = *v.camera;
    if (v.corner < 0) v.rect = cam.PixelRect(sceneW, sceneH);
    if (v.rect.width < 1 || v.rect.height < 1) continue;
    ++stats.cameras;
    v.viewProj = cam.ProjectionMatrix(v.rect.width / v.rect.height) * cam.ViewMatrix();
    const bool kept = v.corner >= 0 && corners_[v.corner]->valid;
    // There are 32 lists: with the sun's in use, 31 views can still be gathered, and a further one
    // gets no query and is not drawn.
    if (kept || queries.size() >= std::size(scratch_.visible)) continue;
    v.query = int(queries.size());
    queries.push_back({FrustumPlanes(v.viewProj), cam.cullingMask});
  }
  index_.Gather(queries.data(), int(queries.size()), scratch_.visible);

  if (shadowQuery >= 0) DrawShadowMap(scratch_.visible[shadowQuery], lightViewProj, stats);
  DrawCornerViews(engine, stats);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.Fbo() ? sceneTarget_.Fbo() : FrameTarget());
  glViewport(0, 0, sceneW, sceneH);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.ready ? shadow_.texture : 0);
  // SubmitBatches binds surface textures to whichever unit is active, so unit 0 must be current
  // again.
  glActiveTexture(GL_TEXTURE0);
  // Only the camera the shadow map was planned for samples it; the others draw unshadowed.
  for (const CameraView& v : scratch_.views)
    if (v.corner < 0 && v.query >= 0)
      DrawCamera(engine, v, sceneH, scratch_.visible[v.query], stats, shadow_.ready && v.camera == shadowCam);
  // DrawCamera leaves the scissor at its own rectangle, which would clip the full-frame work that
  // follows.
  glDisable(GL_SCISSOR_TEST);
  EndSceneTarget(width, height, sceneW, sceneH);
  PlaceCornerViews(width, height);
  // At high the very first shadow map comes a frame late: not a frame to keep.
  KeepStillView(engine, width, height, !(shadowCam && !shadow_.ready));
  glActiveTexture(GL_TEXTURE1);
  // Keeps the shadow map off a sampling unit when a later frame renders into it.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, width, height);
}

}  // namespace engine
