// Instanced batches: the pieces of a pass grouped by what a draw call
// shares (mesh, texture, lit, winding, surface pattern, sprite shape), and
// the stream that uploads every instance of a submission at once.
//
//   pool.Clear();                              // each pass; batches are kept for reuse
//   pool.Add(key, instance);                   // pooled: one batch per key
//   pool.AddSingle(key, instance);             // a batch of its own, in call order
//   renderer.SubmitBatches(pool.Used(), ...);  // in the order of first use
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct GpuMesh;
class Texture;

struct Instance {
  Mat4 model;
  Vec4 color;
  glm::mat3 normal;
};

struct BatchKey {
  const GpuMesh* mesh = nullptr;
  const Texture* texture = nullptr;  // none: untextured
  bool lit = true;
  bool mirrored = false;  // negative scale: the winding turns round
  int surface = 0;        // Surface of the material
  int shape = 0;          // sprites: 0 a picture or mesh, else the built-in shape + 1
  bool underlay = false;  // Material::underlay: after the other opaque batches
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + std::hash<const void*>()(k.texture);
    return h * 31 + size_t(k.lit) + 2 * size_t(k.mirrored) + 4 * size_t(k.surface) + 16 * size_t(k.shape) +
           1024 * size_t(k.underlay);
  }
};

struct Batch {
  BatchKey key;
  std::vector<Instance> instances;
};

class BatchPool {
 public:
  Batch& Add(const BatchKey& key, const Instance& instance);
  Batch& AddSingle(const BatchKey& key, const Instance& instance);
  // Empties every batch (their storage stays) and the list of used ones.
  void Clear();
  // Drops the pooled batches: their keys may name meshes about to go.
  void Forget();
  // The batches with instances since Clear, in the order of first use.
  std::vector<Batch*>& Used() { return used_; }

 private:
  std::unordered_map<BatchKey, Batch, BatchKeyHash> pooled_;
  std::deque<Batch> singles_;  // a deque: pointers stay valid as it grows
  size_t singlesUsed_ = 0;
  std::vector<Batch*> used_;
};

// The instance buffer of a submission: all batches' instances in one upload.
class InstanceStream {
 public:
  ~InstanceStream() { Release(); }
  void Init();
  void Release();
  // Uploads the instances of batches in order; returns how many.
  size_t Upload(const std::vector<Batch*>& batches);
  uint32_t Buffer() const { return vbo_; }

 private:
  uint32_t vbo_ = 0;
  size_t capacity_ = 0;  // bytes
  std::vector<Instance> staging_;
};

}  // namespace engine
