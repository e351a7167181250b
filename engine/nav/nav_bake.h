// The Recast bake behind NavMesh: world triangles and obstacle boxes in,
// a tiled Detour mesh out. Tiles are independent, so they bake in parallel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {

struct DetourMeshDeleter {
  void operator()(dtNavMesh* m) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Null (and problem says why) when nothing walkable came out.
DetourMeshPtr BakeNavMesh(const NavTriangles& walkable,
                          const std::vector<std::vector<Vec3>>& obstacles,
                          const NavBakeSettings& settings, NavBakeStats& stats,
                          std::string& problem);

}  // namespace engine
