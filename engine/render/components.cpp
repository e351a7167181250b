// Registration of the render components and their small queries.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/sky.h"
#include "engine/render/sprite.h"

namespace engine {

// --- MeshRenderer ---
MeshRenderer::~MeshRenderer() {
  // Both steps repeat OnDisabled, so neither depends on the renderer having been disabled before
  // it is destroyed.
  if (MeshSlot::Watcher* w = mesh.WatchedBy()) w->RendererLeft(mesh.Token());
  RenderList<MeshRenderer>::Remove(this);
}
void MeshRenderer::OnEnabled() { RenderList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisabled() {
  if (MeshSlot::Watcher* w = mesh.WatchedBy()) w->RendererLeft(mesh.Token());
  RenderList<MeshRenderer>::Remove(this);
}

// Brings the cached matrices and box up to date on demand. Three things key the cache: the
// transform's version, the mesh pointer and the mesh's revision, so an edit inside the same mesh
// also renews the box. The getters below call this first and must keep doing so.
void MeshRenderer::Refresh() const {
  const Transform& t = GetTransform();
  const uint64_t v = t.Version();
  const Mesh* m = mesh.get();
  const uint64_t rev = m ? m->Revision() : 0;
  if (v == cachedVersion_ && m == cachedMesh_ && rev == cachedMeshRevision_) return;
  // A new or edited mesh alone changes only the box, so the matrix inverse is skipped then.
  if (v != cachedVersion_) {
    cachedMatrix_ = t.WorldMatrix();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
    // stretching x by 2 multiplies a normal's x by 0.5.
    cachedNormal_ = glm::transpose(glm::inverse(glm::mat3(cachedMatrix_)));
  }
  cachedVersion_ = v;
  cachedMesh_ = m;
  cachedMeshRevision_ = rev;
  if (m) {
    cachedBounds_ = m->LocalBounds().Transformed(cachedMatrix_);
  } else {
    // Without a mesh the box shrinks to a point at the object's position, the matrix's fourth
    // column.
    const Vec3 p(cachedMatrix_[3]);
    cachedBounds_ = {p, p};
  }
}

// The reference points into the cache, so a later refresh changes the values behind it; copy the
// matrix to keep it.
const Mat4& MeshRenderer::WorldMatrix() const {
  Refresh();
  return cachedMatrix_;
}

const glm::mat3& MeshRenderer::NormalMatrix() const {
  Refresh();
  return cachedNormal_;
}

Bounds MeshRenderer::WorldBounds() const {
  Refresh();
  return cachedBounds_;
}

// --- Light ---
Light::~Light() { RenderList<Light>::Remove(this); }
void Light::OnEnabled() { RenderList<Light>::Add(this); }
void Light::OnDisabled() { RenderList<Light>::Remove(this); }

// --- Sky ---
Sky::~Sky() { RenderList<Sky>::Remove(this); }
void Sky::OnEnabled() { RenderList<Sky>::Add(this); }
void Sky::OnDisabled() { RenderList<Sky>::Remove(this); }

// --- Sprite ---
Sprite::~Sprite() { RenderList<Sprite>::Remove(this); }
void Sprite::OnEnabled() { RenderList<Sprite>::Add(this); }
void Sprite::OnDisabled() { RenderList<Sprite>::Remove(this); }

// --- Camera ---
Camera::~Camera() { RenderList<Camera>::Remove(this); }
void Camera::OnEnabled() { RenderList<Camera>::Add(this); }
void Camera::OnDisabled() { RenderList<Camera>::Remove(this); }

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale never reaches the view: only position and rotation.
  Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // OpenGL looks down -Z: a point 5 units ahead of an unrotated camera at the origin goes from z =
  // 5 to z = -5. The flip has to come after the inverse, in the camera's own space.
  Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return flipZ * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (aspect <= 0) aspect = 1;
  if (projection == Projection::Orthographic) {
    // A size of 5 at aspect 2 shows 20 by 10 world units.
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

ScreenRect Camera::PixelRect(int sw, int sh) const {
  auto clamp01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
  // The edges are clamped, not the width: x 0.75 with width 0.5 ends at 1, so a 1920 pixel screen
  // gives x 1440 and width 480.
  const float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
  const float x1 = clamp01(viewport.x + viewport.width), y1 = clamp01(viewport.y + viewport.height);
  return {std::round(x0 * sw), std::round(y0 * sh), std::round((x1 - x0) * sw), std::round((y1 - y0) * sh)};
}

std::optional<Vec3> Camera::WorldToScreenPoint(const Vec3& world) const {
  const int sw = Platform::ScreenWidth(), sh = Platform::ScreenHeight();
  const ScreenRect r = PixelRect(sw, sh);
  const Vec4 v = ViewMatrix() * Vec4(world, 1.0f);
  // -v.z is the distance ahead of the camera. Leaving here also keeps the perspective divide below
  // away from a w of zero or less.
  if (-v.z <= 0) return std::nullopt;
  const Vec4 c = ProjectionMatrix(r.width / std::max(r.height, 1.0f)) * v;
  const Vec3 ndc = Vec3(c) / c.w;
  return Vec3(r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (0.5f - ndc.y * 0.5f) * r.height, -v.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const int sw = Platform::ScreenWidth(), sh = Platform::ScreenHeight();
  const ScreenRect r = PixelRect(sw, sh);
  const float nx = (screen.x - r.x) / std::max(r.width, 1.0f) * 2 - 1;
  const float ny = 1 - (screen.y - r.y) / std::max(r.height, 1.0f) * 2;
  const Mat4 inv = glm::inverse(ProjectionMatrix(r.width / std::max(r.height, 1.0f)) * ViewMatrix());
  // The pixel is taken back to the near and far planes, so the ray starts on the near plane, not
  // at the camera, and orthographic rays come out parallel.
  Vec4 a = inv * Vec4(nx, ny, -1, 1), b = inv * Vec4(nx, ny, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : RenderList<Camera>::Items()) {
    if (!c->Active()) continue;
    if (Engine::CurrentOrNull() && &c->GetEngine() != Engine::CurrentOrNull()) continue;
    // Equal depths go to the camera created first, so the order of the list does not matter. With
    // no active camera the result is null.
    if (!best || c->depth < best->depth || (c->depth == best->depth && c->CreationSeq() < best->CreationSeq()))
      best = c;
  }
  return best;
}

}  // namespace engine
