/*
 * Turns each collider's stored dimensions into a Bullet shape at the object's world scale. Setters
 * keep the raw values and mark the shape dirty; odd values are corrected only when the shape is
 * made, so getters return what was set.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"

namespace engine {

namespace {
// Bullet's shapes dislike zero extents; a flat box still needs some depth.
constexpr float kMinExtent = 1e-3f;

// Negative sizes and mirrored scales count by magnitude: -2 gives 2, while 0 and NaN give 0.001.
float Positive(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }

// A triangle mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(btTriangleMesh* mesh) : btBvhTriangleMeshShape(mesh, true), mesh_(mesh) {}

 private:
  // Bullet's shape keeps only a pointer to the triangles, so they have to live as long as the
  // shape.
  std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

BoxCollider& BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  MarkShapeDirty();
  return *this;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  const Vec3 half = size_ * scale * 0.5f;
  auto shape = std::make_unique<btBoxShape>(
      btVector3(Positive(half.x), Positive(half.y), Positive(half.z)));
  return shape;
}

SphereCollider& SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
  return *this;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  // A sphere cannot stretch unevenly, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
  // becomes 1.5.
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::make_unique<btSphereShape>(Positive(radius_ * s));
}

CapsuleCollider& CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
  return *this;
}
CapsuleCollider& CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkShapeDirty();
  return *this;
}
CapsuleCollider& CapsuleCollider::SetDirection(Axis a) {
  axis_ = a;
  MarkShapeDirty();
  return *this;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
  const int a = static_cast<int>(axis_);
  const Vec3 s = glm::abs(scale);
  const float along = s[a];
  // The other two axes follow by wrapping round: for Y (1) they are 2 and 0.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = Positive(radius_ * across);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(0.0f, height_ * along - 2.0f * r);
  // Height 2 with radius 0.5 leaves a straight part of 1. A height no longer than both caps leaves
  // 0, which makes a sphere.
  switch (axis_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
  }
}

MeshCollider& MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkShapeDirty();
  return *this;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) const {
  auto* mesh = new btTriangleMesh(true, false);
  // Leftover indices that do not fill a triangle are dropped: 8 indices give 6.
  const size_t n = indices_.size() / 3 * 3;
  for (size_t i = 0; i < n; i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // An index out of range costs only its own triangle; the rest still go in.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    mesh->addTriangle(ToBt(vertices_[a] * scale), ToBt(vertices_[b] * scale),
                      ToBt(vertices_[c] * scale), false);
  }
  // No shape has taken ownership of the mesh yet, so it is deleted by hand before returning.
  if (mesh->getNumTriangles() == 0) {
    delete mesh;
    return nullptr;
  }
  return std::make_unique<OwnedMeshShape>(mesh);
}

}  // namespace engine
