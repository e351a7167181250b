// Triangle meshes held on the CPU; the renderer uploads them on first use
// and again whenever Changed() was called.
//
//   auto box = engine::MakeBox({2, 1, 4});
//   obj.Add<engine::MeshRenderer>(box, engine::Material::Colored({1, 0, 0, 1}));
//
// Winding: seen from outside, cross(b - a, c - a) points along the face's
// outward normal, in world axes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  const Bounds& LocalBounds() const { return bounds_; }
  // Call after editing vertices or indices: recomputes the bounds and makes
  // the renderer upload the mesh again.
  void Changed();
  uint64_t Revision() const { return revision_; }
  // Counts every Changed of any mesh: while it stands still, no mesh's
  // revision moved, and a walk of many pieces need not read each mesh.
  static uint64_t ChangesAnywhere() { return changesAnywhere_; }
  // The mesh of change number n (ChangesAnywhere() counted it) while it is
  // one of the last kRecentChanges, else null: a service that mirrors
  // meshes looks at the few that changed instead of every one it holds.
  // It may name a mesh gone since.
  static constexpr uint64_t kRecentChanges = 64;
  static const Mesh* RecentChange(uint64_t n) {
    return n <= changesAnywhere_ && changesAnywhere_ - n < kRecentChanges ? recent_[n % kRecentChanges] : nullptr;
  }
  size_t TriangleCount() const { return indices.size() / 3; }

  // Appends other, transformed by m (normals by its inverse transpose).
  void Append(const Mesh& other, const Mat4& m = Mat4(1.0f));

  // Generated boxes, cylinders and spheres remember the unit shape they
  // scale, so the renderer draws every one of a kind, whatever its size,
  // in one instanced batch. Editing the mesh (Changed) forgets it.
  struct UnitShape {
    int kind = 0;  // 0: none
    int detailA = 0, detailB = 0;
    Vec3 scale{1, 1, 1};
  };
  const UnitShape& Unit() const { return unit_; }
  void SetUnitShape(const UnitShape& u) { unit_ = u; }

 private:
  Bounds bounds_;
  uint64_t revision_ = 0;
  UnitShape unit_;
  static inline uint64_t changesAnywhere_ = 0;
  static inline const Mesh* recent_[kRecentChanges] = {};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
