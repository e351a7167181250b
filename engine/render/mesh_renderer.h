// Draws a mesh with a material at its object's transform.
//
//   auto& r = obj.Add<engine::MeshRenderer>(engine::MakeBox(), engine::Material::Colored({1, 0, 0, 1}));
//   engine::Bounds b = r.WorldBounds();
#pragma once

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}
  ~MeshRenderer() override;

  MeshPtr mesh;
  MaterialPtr material;  // none: plain white, lit

  // The mesh's bounds in world space (its transformed corners); a point at
  // the object's position when there is no mesh.
  Bounds WorldBounds() const;
  // World matrix and the normals' matrix (its inverse transpose), cached
  // against the transform's version and the mesh.
  const Mat4& WorldMatrix() const;
  const glm::mat3& NormalMatrix() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Refresh() const;
  mutable uint64_t cachedVersion_ = ~0ull;
  mutable const Mesh* cachedMesh_ = nullptr;
  mutable uint64_t cachedMeshRevision_ = 0;
  mutable Mat4 cachedMatrix_{1.0f};
  mutable glm::mat3 cachedNormal_{1.0f};
  mutable Bounds cachedBounds_;
};

}  // namespace engine
