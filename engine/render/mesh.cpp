/*
 * Keeps a mesh's derived data in step with its vertices: Changed renews the revision, the ring of
 * recent changes and the bounds, and Append merges transformed geometry and ends by calling it.
 */
#include "engine/render/mesh.h"

namespace engine {

void Mesh::Changed() {
  ++revision_;
  ++changesAnywhere_;
  // The counter goes up first, so change number n lands in slot n % kRecentChanges, where
  // RecentChange looks for it.
  recent_[changesAnywhere_ % kRecentChanges] = this;
  unit_ = {};
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = {lo, hi};
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
  // Taken before the first push_back, so other's index 0 maps to the first appended vertex.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring transform turns the winding inside out; swap it back.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (const Vertex& v : other.vertices)
    vertices.push_back({Vec3(m * Vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.uv});
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  Changed();
}

}  // namespace engine
