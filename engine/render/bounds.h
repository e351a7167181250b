// Axis-aligned boxes: mesh bounds in local space and renderer bounds in the world.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // The box around this one after transforming it by m (its eight corners).
  Bounds Transformed(const Mat4& m) const;
};

}  // namespace engine
