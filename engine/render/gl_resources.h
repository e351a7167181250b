// GPU copies of meshes and textures, uploaded on first use and again when
// their revision changes; copies whose owner is gone are freed by Sweep.
//
//   GpuMesh* gm = resources.MeshFor(mesh);      // null for an empty mesh
//   uint32_t id = resources.TextureId(texture);  // 0 for an unusable one
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  uint64_t revision = 0;
  uint32_t vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
};

class GpuResources {
 public:
  ~GpuResources() { Release(); }
  void Release();
  GpuMesh* MeshFor(const MeshPtr& m);
  uint32_t TextureId(const TexturePtr& t);
  // The uploaded copy of t; 0 when it has none.
  uint32_t UploadedTexture(const Texture* t) const;
  void Sweep();
  // Textures uploaded so far, new or changed.
  uint64_t Uploads() const { return uploads_; }

 private:
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    uint64_t revision = 0;
    uint32_t id = 0;
  };
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  uint64_t uploads_ = 0;
};

}  // namespace engine
