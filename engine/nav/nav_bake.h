// The Recast bake behind NavMesh: world triangles and obstacle boxes in,
// a tiled Detour mesh out. Tiles are independent, so they bake in parallel.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {

struct DetourMeshDeleter {
  void operator()(dtNavMesh* m) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Baked tiles by a hash of everything that went into them. A rebake reuses
// the tiles whose input did not change (a scene reload, a bus that moved
// only touches the tiles around it); it keeps the tiles of the last bake.
using NavTileCache = std::unordered_map<uint64_t, std::vector<unsigned char>>;

// Null (and problem says why) when nothing walkable came out.
DetourMeshPtr BakeNavMesh(const NavTriangles& walkable,
                          const std::vector<std::vector<Vec3>>& obstacles,
                          const NavBakeSettings& settings, NavBakeStats& stats,
                          std::string& problem, NavTileCache* cache = nullptr);

}  // namespace engine
