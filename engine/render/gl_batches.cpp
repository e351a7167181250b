/*
 * Collects instances into batches and packs them into one vertex buffer for drawing. Pooled and
 * single batches share one list of used batches, which fixes the draw order. Upload lays instances
 * out in the order of the list it is given, so a batch's first instance sits after those of all
 * batches before it.
 */
#include "engine/render/gl_batches.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

Batch& BatchPool::Add(const BatchKey& key, const Instance& instance) {
  Batch& b = pooled_[key];
  // Empty means first use since Clear. The pointer kept here survives later insertions, as
  // unordered_map never moves its elements.
  if (b.instances.empty()) {
    b.key = key;
    used_.push_back(&b);
  }
  b.instances.push_back(instance);
  return b;
}

Batch& BatchPool::AddSingle(const BatchKey& key, const Instance& instance) {
  if (singlesUsed_ == singles_.size()) singles_.emplace_back();
  Batch& b = singles_[singlesUsed_++];
  b.key = key;
  b.instances.clear();
  b.instances.push_back(instance);
  used_.push_back(&b);
  return b;
}

void BatchPool::Clear() {
  for (Batch* b : used_) b->instances.clear();
  used_.clear();
  singlesUsed_ = 0;
}

void BatchPool::Forget() {
  // The used list points into the map, so it must be emptied first.
  Clear();
  pooled_.clear();
}

void InstanceStream::Init() {
  if (!vbo_) glGenBuffers(1, &vbo_);
}

void InstanceStream::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vbo_ = 0;
  capacity_ = 0;
}

size_t InstanceStream::Upload(const std::vector<Batch*>& batches) {
  size_t total = 0;
  for (const Batch* b : batches) total += b->instances.size();
  if (!total) return 0;
  staging_.clear();
  staging_.reserve(total);
  for (const Batch* b : batches) staging_.insert(staging_.end(), b->instances.begin(), b->instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = total * sizeof(Instance);
  // A fresh store each time (orphaning), so the driver need not wait for
  // the draws still reading the last one.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
  return total;
}

}  // namespace engine
