// Draws a mesh with a material at its object's transform.
//
//   auto& r = obj.Add<engine::MeshRenderer>(engine::MakeBox(), engine::Material::Colored({1, 0, 0, 1}));
//   engine::Bounds b = r.WorldBounds();
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// A renderer's mesh: a MeshPtr that tells whoever keeps the renderer in
// an index (the renderer's scene index) when it is replaced and when the
// renderer leaves, so the index never has to look at still pieces to find
// out. Reads and assignments are those of a MeshPtr.
class MeshSlot {
 public:
  class Watcher {
   public:
    virtual void MeshReplaced(int token) = 0;
    // The renderer was disabled or is going away.
    virtual void RendererLeft(int token) = 0;

   protected:
    ~Watcher() = default;
  };

  MeshSlot() = default;
  explicit MeshSlot(MeshPtr m) : mesh_(std::move(m)) {}
  MeshSlot(const MeshSlot& o) : mesh_(o.mesh_) {}  // a copy is watched by nobody
  MeshSlot& operator=(const MeshSlot& o) { return *this = o.mesh_; }
  MeshSlot& operator=(MeshPtr m) {
    mesh_ = std::move(m);
    if (watcher_) watcher_->MeshReplaced(token_);
    return *this;
  }
  void reset() { *this = MeshPtr(); }

  Mesh* get() const { return mesh_.get(); }
  Mesh* operator->() const { return mesh_.get(); }
  Mesh& operator*() const { return *mesh_; }
  explicit operator bool() const { return mesh_ != nullptr; }
  operator const MeshPtr&() const { return mesh_; }
  friend bool operator==(const MeshSlot& a, const MeshPtr& b) { return a.mesh_ == b; }
  friend bool operator==(const MeshSlot& a, std::nullptr_t) { return !a.mesh_; }

  void Watch(Watcher* w, int token) {
    watcher_ = w;
    token_ = token;
  }
  Watcher* WatchedBy() const { return watcher_; }
  int Token() const { return token_; }

 private:
  MeshPtr mesh_;
  Watcher* watcher_ = nullptr;
  int token_ = 0;
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}
  ~MeshRenderer() override;

  MeshSlot mesh;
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
