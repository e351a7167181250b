/*
 * Rebuilds an axis-aligned box around the eight transformed corners, so a rotated box can come
 * back larger than before.
 */
#include "engine/render/bounds.h"

#include <algorithm>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    Vec3 w = Vec3(m * Vec4(c, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {lo, hi};
}

}  // namespace engine
