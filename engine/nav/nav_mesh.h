// NavMesh: the scene's navigation mesh and the service that moves NavAgents.
//
//   NavMesh& nav = NavMesh::Of(engine);      // created on first use
//   nav.Rebake();                            // after Spawned walkable content
//   NavPath p = nav.FindPath(a, b);
//
// The mesh bakes itself when a scene has been built (before its objects
// wake, so agents can plan in OnCreated/OnFirstFrame), and on first use when
// the service is created after that. It is made of square tiles baked in
// parallel; a rebake reuses every tile whose input did not change, so
// rebaking after a vehicle moved costs only the tiles around it. Agents move
// in stage 6 of the frame, on game time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavAgent;

struct NavBakeSettings {
  float cellSize = 0.3f;      // horizontal voxel size (m); door gaps need 2 x radius + a cell
  float cellHeight = 0.05f;   // vertical voxel size (m); heights read up to two of these high
  float agentRadius = 0.3f;   // clearance kept from walls and obstacles
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.45f;  // steps and bus floors up to this height
  float agentMaxSlope = 45.0f;  // degrees
  float tileSize = 48.0f;       // m per tile side
  // How walkable areas are cut into regions: watershed gives the best
  // polygons, monotone is fastest, layers sits between.
  enum class Partition { Watershed, Monotone, Layers } partition = Partition::Layers;
  // Sample heights inside polygons. Needed wherever floors at different
  // heights join (a bus floor above the ground, kerbs, steps).
  bool detailHeights = true;
  int threads = 0;              // 0: one per core
};

struct NavPath {
  bool found = false;    // some path exists (maybe partial)
  bool partial = false;  // ends at the closest reachable point, not at the target
  std::vector<Vec3> corners;  // start, turning points, end
  float length = 0;           // along the corners
};

struct NavBakeStats {
  int tiles = 0;
  int cachedTiles = 0;  // reused from the previous bake, input unchanged
  int polygons = 0;
  int triangles = 0;  // input triangles
  double milliseconds = 0;
};

class NavMesh : public EngineSystem {
 public:
  // The engine's navmesh, created (and baked) on first use.
  static NavMesh& Of(Engine& engine);
  static NavMesh* Find(Engine& engine);

  NavMesh(Engine& engine);
  ~NavMesh() override;

  NavBakeSettings settings;

  // Bakes from every active NavWalkable and NavObstacle now. False (with a
  // warning line) when nothing walkable was found; the mesh is empty then.
  bool Rebake();
  // Bakes from given world-space geometry (tools, benchmarks).
  bool Bake(const NavTriangles& walkable, const std::vector<std::vector<Vec3>>& obstacleBoxes);
  // Drops the mesh; the next query bakes again.
  void Invalidate();

  bool HasMesh() const;
  const NavBakeStats& LastBake() const { return stats_; }
  // Bumped on every bake; agents re-place themselves when it changes.
  uint64_t Version() const { return version_; }

  // The closest mesh point within halfExtent of p.
  std::optional<Vec3> NearestPoint(const Vec3& p, const Vec3& halfExtent = {1, 2, 1});
  NavPath FindPath(const Vec3& from, const Vec3& to);

  // --- for NavAgent ---
  dtNavMesh* Detour();
  dtNavMeshQuery* Query();
  const dtQueryFilter& Filter() const;
  void AddAgent(NavAgent* a);
  void RemoveAgent(NavAgent* a);
  // Moves every agent by dt seconds (the engine calls it in stage 6).
  void UpdateAgents(float dt);

  int Priority() const override { return 61; }  // after the animation controllers
  void AfterFrame(float gameDelta) override;
  void SceneBuilt() override;
  void SceneUnloading() override;

 private:
  void EnsureBaked();
  Engine& engine_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<NavAgent*> agents_;
  bool dirty_ = true;
  bool iterating_ = false;
  uint64_t version_ = 0;
  NavBakeStats stats_;
};

}  // namespace engine
