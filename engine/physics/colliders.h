// The collider shapes. Sizes are in the object's own units; the object's
// world scale multiplies them.
//
//   floor.Add<BoxCollider>().SetSize({100, 1, 100});
//   zone.Add<BoxCollider>().SetSize({6, 3, 10}).SetTrigger(true);
//   ball.Add<SphereCollider>().SetRadius(0.3f);
//   road.Add<MeshCollider>().SetMesh(vertices, indices);  // static only
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  BoxCollider& SetSize(const Vec3& s);
  BoxCollider& SetTrigger(bool on) { Collider::SetTrigger(on); return *this; }
  BoxCollider& SetCenter(const Vec3& c) { Collider::SetCenter(c); return *this; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  SphereCollider& SetRadius(float r);
  SphereCollider& SetTrigger(bool on) { Collider::SetTrigger(on); return *this; }
  SphereCollider& SetCenter(const Vec3& c) { Collider::SetCenter(c); return *this; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

// Height is the whole length, end cap to end cap, along the chosen axis.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  Axis Direction() const { return axis_; }
  CapsuleCollider& SetRadius(float r);
  CapsuleCollider& SetHeight(float h);
  CapsuleCollider& SetDirection(Axis a);
  CapsuleCollider& SetTrigger(bool on) { Collider::SetTrigger(on); return *this; }
  CapsuleCollider& SetCenter(const Vec3& c) { Collider::SetCenter(c); return *this; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis axis_ = Axis::Y;
};

// A static triangle mesh (roads, terrain, buildings). On a kinematic body or
// without a body it collides and meets triggers; a dynamic body leaves it
// out with a warning.
class MeshCollider : public Collider {
 public:
  // Three indices per triangle.
  MeshCollider& SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  MeshCollider& SetTrigger(bool on) { Collider::SetTrigger(on); return *this; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
  bool IsConcave() const override { return true; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
