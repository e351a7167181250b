/*
 * Owns the Detour mesh and its path query, bakes them from the scene's walkable and obstacle
 * pieces, and answers nearest-point and path requests. Requests go through Query() or Detour(),
 * which bake first while the dirty flag is set. A bake clears that flag even when it finds
 * nothing, so an empty scene is not baked again on each request. Agents are plain pointers in a
 * list that may change while they are stepped.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake.h"

namespace engine {

namespace {
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxNodes = 16384;
}  // namespace

struct NavMesh::Impl {
  DetourMeshPtr mesh;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavTileCache cache;
  // This body runs before the members are destroyed, so the query goes while the mesh it points to
  // still exists.
  ~Impl() { dtFreeNavMeshQuery(query); }
};

NavMesh& NavMesh::Of(Engine& engine) {
  if (NavMesh* m = Find(engine)) return *m;
  return engine.OwnSystem<NavMesh>(engine);
}

NavMesh* NavMesh::Find(Engine& engine) { return engine.FindSystem<NavMesh>(); }

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->filter.setIncludeFlags(0xffff);
  impl_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

bool NavMesh::HasMesh() const { return impl_->mesh != nullptr; }

// The tile cache is left alone, so a later bake can still reuse its tiles.
void NavMesh::Invalidate() {
  dirty_ = true;
  dtFreeNavMeshQuery(impl_->query);
  impl_->query = nullptr;
  impl_->mesh.reset();
  ++version_;
}

bool NavMesh::Bake(const NavTriangles& walkable,
                   const std::vector<std::vector<Vec3>>& obstacleBoxes) {
  dirty_ = false;
  dtFreeNavMeshQuery(impl_->query);
  impl_->query = nullptr;
  impl_->mesh.reset();
  ++version_;
  std::string problem;
  impl_->mesh = BakeNavMesh(walkable, obstacleBoxes, settings, stats_, problem, &impl_->cache);
  if (!impl_->mesh) {
    Log::Warning("NavMesh: nothing to walk on (" + problem + "); agents will find no path");
    return false;
  }
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kMaxNodes))) {
    Log::Error("NavMesh: the path query could not be set up");
    impl_->mesh.reset();
    return false;
  }
  Log::Info("NavMesh baked: " + ToText(stats_.tiles) + " tiles (" + ToText(stats_.cachedTiles) +
            " unchanged), " + ToText(stats_.polygons) +
            " polygons in " + ToText(static_cast<float>(stats_.milliseconds)) + " ms");
  return true;
}

namespace {
void Gather(Engine& engine, NavTriangles& tris, std::vector<std::vector<Vec3>>& boxes) {
  for (NavWalkable* w : engine.FindAll<NavWalkable>())
    if (w->Enabled()) w->Collect(tris);
  for (NavObstacle* o : engine.FindAll<NavObstacle>()) {
    if (!o->Enabled()) continue;
    std::vector<Vec3> c(8);
    o->Corners(c.data());
    boxes.push_back(std::move(c));
  }
}
}  // namespace

bool NavMesh::Rebake() {
  NavTriangles tris;
  std::vector<std::vector<Vec3>> boxes;
  Gather(engine_, tris, boxes);
  return Bake(tris, boxes);
}

void NavMesh::EnsureBaked() {
  if (dirty_) Rebake();
}

void NavMesh::SceneBuilt() {
  // Scenes without walkable pieces (menus) get an empty mesh quietly; the
  // warning is for scenes that mark walkable ground and still bake nothing.
  if (engine_.FindAll<NavWalkable>().empty()) {
    Invalidate();
    // Invalidate() has just set the flag, so it is cleared after that call; otherwise the first
    // query would bake and log the warning. Walkable pieces added later need a Rebake().
    dirty_ = false;
    stats_ = {};
    return;
  }
  Rebake();
}

void NavMesh::SceneUnloading() { Invalidate(); }

dtNavMesh* NavMesh::Detour() {
  EnsureBaked();
  return impl_->mesh.get();
}

dtNavMeshQuery* NavMesh::Query() {
  EnsureBaked();
  return impl_->query;
}

const dtQueryFilter& NavMesh::Filter() const { return impl_->filter; }

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& p, const Vec3& halfExtent) {
  dtNavMeshQuery* q = Query();
  if (!q) return std::nullopt;
  dtPolyRef ref = 0;
  Vec3 out;
  // The search succeeds even when no polygon lies in the box and then leaves the reference at 0,
  // so both are tested.
  if (dtStatusFailed(q->findNearestPoly(&p.x, &halfExtent.x, &impl_->filter, &ref, &out.x)) ||
      !ref)
    return std::nullopt;
  return out;
}

NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) {
  NavPath path;
  dtNavMeshQuery* q = Query();
  if (!q) return path;
  const float ext[3] = {2, 4, 2};
  dtPolyRef a = 0, b = 0;
  Vec3 pa, pb;
  q->findNearestPoly(&from.x, ext, &impl_->filter, &a, &pa.x);
  q->findNearestPoly(&to.x, ext, &impl_->filter, &b, &pb.x);
  // The start gets no wider search, so with no polygon near it there is no path.
  if (!a) return path;
  // Far from the mesh: aim at the closest mesh point a wider search finds.
  const float wider[][3] = {{8, 8, 8}, {32, 16, 32}, {128, 32, 128}};
  // Boxes grow only while the target has no polygon. With the nearest ground 20 m away sideways,
  // the 8 m box misses and the 32 m one finds it.
  for (const auto& e : wider) {
    if (b) break;
    q->findNearestPoly(&to.x, e, &impl_->filter, &b, &pb.x);
    path.partial = true;
  }
  if (!b) return NavPath{};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int n = 0;
  q->findPath(a, b, &pa.x, &pb.x, &impl_->filter, polys.data(), &n, kMaxPathPolys);
  if (n == 0) return path;
  Vec3 end = pb;
  // The corridor stops short when the target cannot be reached or the buffer fills, so the end
  // moves to the last polygon's closest point to the target.
  if (polys[n - 1] != b) {
    path.partial = true;
    q->closestPointOnPoly(polys[n - 1], &pb.x, &end.x, nullptr);
  }
  std::vector<float> straight(kMaxPathPolys * 3);
  int ns = 0;
  q->findStraightPath(&pa.x, &end.x, polys.data(), n, straight.data(), nullptr, nullptr, &ns,
                      kMaxPathPolys);
  for (int i = 0; i < ns; ++i) {
    Vec3 c(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    if (!path.corners.empty()) path.length += Distance(path.corners.back(), c);
    path.corners.push_back(c);
  }
  path.found = ns > 0;
  return path;
}

void NavMesh::AddAgent(NavAgent* a) { agents_.push_back(a); }

void NavMesh::RemoveAgent(NavAgent* a) {
  // Entries are only nulled here, because erasing from inside a step would shift the list under
  // the loop in UpdateAgents(), which cleans up afterwards.
  for (auto& x : agents_)
    if (x == a) x = nullptr;
  if (!iterating_) std::erase(agents_, nullptr);
}

void NavMesh::UpdateAgents(float dt) {
  iterating_ = true;
  // The count is fixed up front, so agents added during a step wait for the next update, and
  // indexing survives the list reallocating.
  for (size_t i = 0, n = agents_.size(); i < n; ++i)
    if (NavAgent* a = agents_[i]; a && a->IsAlive())
      engine_.Guard(a, "NavAgent", [&] { a->Step(dt); });
  iterating_ = false;
  std::erase(agents_, nullptr);
}

void NavMesh::AfterFrame(float gameDelta) {
  if (!agents_.empty()) UpdateAgents(gameDelta);
}

}  // namespace engine
