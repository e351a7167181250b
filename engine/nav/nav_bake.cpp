/*
 * Cuts walkable triangles into a grid of square tiles, bakes each tile with Recast and joins the
 * results into one Detour mesh. BakeNavMesh first turns obstacles into hulls, fixes the voxel
 * settings and the grid, then sorts triangles into one TileJob per tile. Each job gets a hash of
 * its input; a hit in the cache supplies finished tile data, and the remaining jobs are shared out
 * among threads that call Bake::Run. During that stage the Bake is only read and each job is
 * written by one thread, so no lock is needed. After the join, a single thread adds the tiles and
 * refills the cache.
 */
#include "engine/nav/nav_bake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

namespace engine {

// Memory from dtAllocNavMesh has to return through dtFreeNavMesh, not delete. This also frees the
// tile data the mesh took over.
void DetourMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

namespace {

// Detour's default query filter skips polygons whose flags are zero, so each walkable polygon
// needs at least one bit set.
constexpr unsigned short kWalkFlag = 1;

struct Obstacle {
  // The y values stay 0: Recast marks the area by x and z, and takes the vertical extent from hmin
  // and hmax.
  std::vector<float> footprint;  // convex hull in XZ, as x,y,z triples
  float hmin, hmax;
  float minx, minz, maxx, maxz;
};

// Convex hull of the XZ projection (monotone chain), counter-clockwise.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  // The chains below rely on this order. The input needs at least one point, because the second
  // pass starts from p.size() - 1, which would wrap at zero.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back builds the other side. Starting t at k + 1 stops it from popping points of the
  // first chain. For the unit square, the first pass leaves (0,0), (1,0), (1,1) and this one adds
  // (0,1) and then (0,0) again.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point repeats the first, so it is dropped. Identical or collinear input leaves fewer
  // than three points, which the caller has to reject.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// Work and result for one grid cell. tris holds triangle numbers, not vertex indices. data is a
// Detour allocation owned by the job until addTile succeeds; null means there is no tile to add.
struct TileJob {
  int tx, ty;
  std::vector<int> tris;
  uint64_t key = 0;
  bool cached = false;
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
};

struct Bake {
  const NavTriangles& in;
  const std::vector<Obstacle>& obstacles;
  rcConfig base{};
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  float tileWorld = 0;
  float climb = 0, height = 0, radius = 0;
  NavBakeSettings::Partition partition = NavBakeSettings::Partition::Watershed;

  // Fills job.data, job.size and job.polys only if the whole pipeline succeeds. A failed step, or
  // a tile with no walkable ground, leaves data null and the tile is simply absent from the mesh.
  void Run(TileJob& job) {
    rcContext ctx(false);
    rcConfig cfg = base;
    // The box grows by the border on all four sides, so geometry just across the edge shapes this
    // tile too and neighbours meet at the seam. It spans the cells set in cfg.width: the tile plus
    // two borders.
    cfg.bmin[0] = bmin[0] + job.tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + job.ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = bmin[0] + (job.tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + (job.ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pm = nullptr;
    rcPolyMeshDetail* dm = nullptr;
    // Captures by reference, so it frees whatever has been allocated by the time it runs; pointers
    // still null are ignored.
    auto cleanup = [&] {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pm);
      rcFreePolyMeshDetail(dm);
    };
    if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return cleanup();
    // Reads the vertex array as packed floats, which requires Vec3 to be exactly three consecutive
    // floats.
    const float* verts = &in.vertices[0].x;
    int nv = static_cast<int>(in.vertices.size());
    std::vector<int> idx;
    idx.reserve(job.tris.size() * 3);
    for (int t : job.tris)
      for (int k = 0; k < 3; ++k) idx.push_back(in.indices[t * 3 + k]);
    int nt = static_cast<int>(job.tris.size());
    // Zero means unwalkable. Only triangles within the slope limit get marked, but the steep ones
    // are still rasterized and so still block.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, idx.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, idx.data(), areas.data(), nt, *hf, cfg.walkableClimb))
      return cleanup();
    // Runs first, since it makes low steps such as kerbs walkable; the next two filters can then
    // still reject those spans for ledges or low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
      return cleanup();
    rcFreeHeightField(hf);
    // Voxels are released early to lower peak memory; the null keeps cleanup from freeing them
    // twice.
    hf = nullptr;
    // Obstacles go in before the erosion, so agents keep their radius off them.
    for (const Obstacle& o : obstacles) {
      if (o.maxx < cfg.bmin[0] || o.minx > cfg.bmax[0] || o.maxz < cfg.bmin[2] ||
          o.minz > cfg.bmax[2])
        continue;
      rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3),
                           o.hmin, o.hmax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return cleanup();
    bool regions = false;
    switch (partition) {
      case NavBakeSettings::Partition::Watershed:
        regions = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
      case NavBakeSettings::Partition::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                         cfg.mergeRegionArea);
        break;
      case NavBakeSettings::Partition::Layers:
        regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
        break;
    }
    if (!regions) return cleanup();
    cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
      return cleanup();
    if (cset->nconts == 0) return cleanup();
    pm = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm)) return cleanup();
    // Without sampling, Detour triangulates the polygons itself.
    if (cfg.detailSampleDist > 0) {
      dm = rcAllocPolyMeshDetail();
      if (!rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                 *dm))
        return cleanup();
    }
    // Vertex indices are 16 bits wide with 0xffff reserved, so Detour cannot take a tile with that
    // many vertices.
    if (pm->npolys == 0 || pm->nverts >= 0xffff) return cleanup();
    for (int i = 0; i < pm->npolys; ++i)
      if (pm->areas[i] == RC_WALKABLE_AREA) pm->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    if (dm) {
      p.detailMeshes = dm->meshes;
      p.detailVerts = dm->verts;
      p.detailVertsCount = dm->nverts;
      p.detailTris = dm->tris;
      p.detailTriCount = dm->ntris;
    }
    // These three are in world units, unlike the voxel counts of the same name in cfg.
    p.walkableHeight = height;
    p.walkableRadius = radius;
    p.walkableClimb = climb;
    p.tileX = job.tx;
    p.tileY = job.ty;
    p.tileLayer = 0;
    // The mesh bounds already exclude the border, so they describe the tile proper, not the
    // enlarged box in cfg.
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (dtCreateNavMeshData(&p, &job.data, &job.size)) job.polys = pm->npolys;
    cleanup();
  }
};

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

}  // namespace

// On null, problem holds the reason. Input without triangles returns before the cache is touched;
// later returns have replaced its contents with the tiles added in this bake.
DetourMeshPtr BakeNavMesh(const NavTriangles& walkable,
                          const std::vector<std::vector<Vec3>>& obstacleBoxes,
                          const NavBakeSettings& s, NavBakeStats& stats, std::string& problem,
                          NavTileCache* cache) {
  auto start = std::chrono::steady_clock::now();
  stats = {};
  stats.triangles = static_cast<int>(walkable.indices.size() / 3);
  if (walkable.vertices.empty() || stats.triangles == 0) {
    problem = "no walkable geometry";
    return nullptr;
  }

  std::vector<Obstacle> obstacles;
  for (const auto& box : obstacleBoxes) {
    if (box.empty()) continue;
    std::vector<Vec2> pts;
    Obstacle o{{}, box[0].y, box[0].y, box[0].x, box[0].z, box[0].x, box[0].z};
    for (const Vec3& c : box) {
      pts.push_back({c.x, c.z});
      o.hmin = std::min(o.hmin, c.y);
      o.hmax = std::max(o.hmax, c.y);
      o.minx = std::min(o.minx, c.x);
      o.maxx = std::max(o.maxx, c.x);
      o.minz = std::min(o.minz, c.z);
      o.maxz = std::max(o.maxz, c.z);
    }
    // A floor the obstacle stands on lies up to a step below its base.
    o.hmin -= s.agentMaxClimb;
    for (Vec2 h : Hull(pts)) o.footprint.insert(o.footprint.end(), {h.x, 0.0f, h.y});
    // Nine floats are three points. A box seen edge-on covers no area and is dropped.
    if (o.footprint.size() >= 9) obstacles.push_back(std::move(o));
  }

  float bmin[3], bmax[3];
  rcCalcBounds(&walkable.vertices[0].x, static_cast<int>(walkable.vertices.size()), bmin, bmax);
  bmax[1] += s.agentHeight;  // room above the highest floor

  Bake bake{walkable, obstacles};
  rcConfig& c = bake.base;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding is on the cautious side: height and radius go up, climb goes down. With cells 0.3
  // high, a height of 2.0 becomes 7 voxels and a climb of 0.5 becomes 1.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  // Both region limits count cells, so their world size follows the cell size: at 0.25 they are 1
  // and 25 square units.
  c.minRegionArea = 16;
  c.mergeRegionArea = 400;
  c.maxVertsPerPoly = 6;
  c.detailSampleDist = s.detailHeights ? c.cs * 6 : 0.0f;
  // Two cells: one cell of error is only the voxel rounding, and chasing it
  // doubles the cost of the detail pass.
  c.detailSampleMaxError = c.ch * 2;
  // Erosion reaches walkableRadius cells inward from the edge of the voxel box, so the border must
  // be wider than that to keep it out of the tile.
  c.borderSize = c.walkableRadius + 3;

  // Keep the tile count within what 32-bit polygon references can address.
  // The grid is anchored at multiples of the tile size, so tiles away from
  // a change keep their place (and their cache entry) when bounds move.
  int tileCells = std::max(16, static_cast<int>(std::ceil(s.tileSize / c.cs)));
  int tw, th;
  // The unsnapped minimum is kept because each pass snaps it afresh to a larger tile. With tiles
  // 10 wide, a minimum of -3 snaps to -10.
  float lo[2] = {bmin[0], bmin[2]};
  for (;;) {
    float world = tileCells * c.cs;
    bmin[0] = std::floor(lo[0] / world) * world;
    bmin[2] = std::floor(lo[1] / world) * world;
    tw = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / world)));
    th = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / world)));
    if (tw * th <= 4096) break;
    // Doubling the side cuts the count to about a quarter: 100 by 100 tiles become roughly 50 by
    // 50, which fits.
    tileCells *= 2;
  }
  c.tileSize = tileCells;
  c.width = c.height = tileCells + c.borderSize * 2;
  bake.tileWorld = tileCells * c.cs;
  rcVcopy(bake.bmin, bmin);
  rcVcopy(bake.bmax, bmax);
  bake.climb = s.agentMaxClimb;
  bake.height = s.agentHeight;
  bake.radius = s.agentRadius;
  bake.partition = s.partition;

  // Bucket the triangles into the tiles they may touch (border included).
  std::vector<TileJob> jobs(tw * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) jobs[y * tw + x].tx = x, jobs[y * tw + x].ty = y;
  float pad = c.borderSize * c.cs;
  for (int t = 0; t < stats.triangles; ++t) {
    const Vec3& a = walkable.vertices[walkable.indices[t * 3]];
    const Vec3& b = walkable.vertices[walkable.indices[t * 3 + 1]];
    const Vec3& d = walkable.vertices[walkable.indices[t * 3 + 2]];
    // With tiles 10 wide and a pad of 1, a triangle from x = 8 to 9.5 covers 7 to 10.5 and lands
    // in tiles 0 and 1. The clamps below stop the pad from reaching outside the grid.
    float minx = std::min({a.x, b.x, d.x}) - pad - bmin[0];
    float maxx = std::max({a.x, b.x, d.x}) + pad - bmin[0];
    float minz = std::min({a.z, b.z, d.z}) - pad - bmin[2];
    float maxz = std::max({a.z, b.z, d.z}) + pad - bmin[2];
    int x0 = std::clamp(static_cast<int>(std::floor(minx / bake.tileWorld)), 0, tw - 1);
    int x1 = std::clamp(static_cast<int>(std::floor(maxx / bake.tileWorld)), 0, tw - 1);
    int z0 = std::clamp(static_cast<int>(std::floor(minz / bake.tileWorld)), 0, th - 1);
    int z1 = std::clamp(static_cast<int>(std::floor(maxz / bake.tileWorld)), 0, th - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) jobs[z * tw + x].tris.push_back(t);
  }

  // Everything a tile's bake reads goes into its key. The vertical bounds
  // are part of the tile, so they are too.
  auto mix = [](uint64_t h, const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
  };
  uint64_t base = 1469598103934665603ull;
  const float fixed[] = {c.cs, c.ch, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                         s.agentMaxSlope, c.detailSampleDist, bmin[0], bmin[1], bmin[2], bmax[1]};
  // Settings common to all tiles are hashed once; each tile's key continues from this value.
  base = mix(base, fixed, sizeof fixed);
  base = mix(base, &s.partition, sizeof s.partition);
  base = mix(base, &tileCells, sizeof tileCells);
  for (TileJob& j : jobs) {
    if (j.tris.empty()) continue;
    uint64_t h = mix(base, &j.tx, sizeof j.tx);
    h = mix(h, &j.ty, sizeof j.ty);
    // Positions are hashed rather than indices, so renumbering vertices keeps the key, while a
    // different triangle order changes it.
    for (int t : j.tris)
      for (int k = 0; k < 3; ++k) h = mix(h, &walkable.vertices[walkable.indices[t * 3 + k]], sizeof(Vec3));
    float x0 = bmin[0] + j.tx * bake.tileWorld - pad, x1 = x0 + bake.tileWorld + 2 * pad;
    float z0 = bmin[2] + j.ty * bake.tileWorld - pad, z1 = z0 + bake.tileWorld + 2 * pad;
    for (const Obstacle& o : obstacles) {
      // Has to select the same obstacles as the test in Run; otherwise an obstacle could alter a
      // tile without altering its key.
      if (o.maxx < x0 || o.minx > x1 || o.maxz < z0 || o.minz > z1) continue;
      h = mix(h, o.footprint.data(), o.footprint.size() * sizeof(float));
      h = mix(h, &o.hmin, sizeof o.hmin);
      h = mix(h, &o.hmax, sizeof o.hmax);
    }
    j.key = h;
    if (cache) {
      auto it = cache->find(h);
      if (it != cache->end()) {
        j.cached = true;
        j.size = static_cast<int>(it->second.size());
        // Copied into Detour's allocator because the mesh, or dtFree below, will release it; the
        // cache keeps its own bytes.
        j.data = static_cast<unsigned char*>(dtAlloc(j.size, DT_ALLOC_PERM));
        std::copy(it->second.begin(), it->second.end(), j.data);
        j.polys = -1;  // read from the tile once added
      }
    }
  }

  // Each baking thread holds a tile's working buffers; past four threads the
  // bake gets little faster while the memory peak keeps growing.
  int threads = s.threads > 0 ? s.threads : std::min(4, static_cast<int>(std::thread::hardware_concurrency()));
  int toBake = static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [](const TileJob& j) {
    return !j.tris.empty() && !j.cached;
  }));
  // hardware_concurrency may report 0, which this lifts to 1. The inner max keeps the upper limit
  // valid when every tile came from the cache.
  threads = std::clamp(threads, 1, std::max(1, toBake));
  std::atomic<size_t> nextJob{0};
  auto worker = [&] {
    // Each fetch_add hands out an index once, so slow tiles don't hold up the other threads.
    for (size_t i; (i = nextJob.fetch_add(1)) < jobs.size();)
      if (!jobs[i].tris.empty() && !jobs[i].cached) bake.Run(jobs[i]);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) {
    try {
      pool.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones we have share the rest
    }
  }
  worker();
  // The jobs may be read only after all workers are done, and the workers refer to locals of this
  // function.
  for (auto& t : pool) t.join();

  DetourMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams mp{};
  rcVcopy(mp.orig, bmin);
  mp.tileWidth = mp.tileHeight = bake.tileWorld;
  // Tile and polygon numbers share 22 bits, leaving Detour the 10 salt bits it insists on. A 20 by
  // 15 grid has 300 tiles, rounded to 512: 9 tile bits and up to 8192 polygons per tile. At 4096
  // tiles the limit is 1024.
  int tileBits = std::max(1, Log2(NextPow2(tw * th)));
  mp.maxTiles = 1 << tileBits;
  mp.maxPolys = 1 << (22 - tileBits);
  bool ok = mesh && dtStatusSucceed(mesh->init(&mp));
  NavTileCache next;
  for (TileJob& j : jobs) {
    if (!j.data) continue;
    std::vector<unsigned char> copy;
    // Taken before addTile, because the mesh then owns the block and writes its links into it.
    if (cache) copy.assign(j.data, j.data + j.size);
    dtTileRef ref = 0;
    // A cached job has polys at -1 and passes here; its real count is checked after adding. If the
    // add fails, ownership stays with the job, hence the dtFree below.
    if (ok && j.polys <= mp.maxPolys &&
        dtStatusSucceed(mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, &ref))) {
      const dtMeshTile* tile = mesh->getTileByRef(ref);
      int polys = tile && tile->header ? tile->header->polyCount : 0;
      if (polys > mp.maxPolys) {  // a cached tile from a differently sized grid
        // Also frees the data, since the tile was added with DT_TILE_FREE_DATA.
        mesh->removeTile(ref, nullptr, nullptr);
        continue;
      }
      ++stats.tiles;
      stats.cachedTiles += j.cached;
      stats.polygons += polys;
      if (cache) next.emplace(j.key, std::move(copy));
    } else {
      dtFree(j.data);
    }
  }
  // Entries not used in this bake disappear here, so the cache never outgrows one mesh.
  if (cache) cache->swap(next);
  stats.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!ok || stats.polygons == 0) {
    problem = "the walkable geometry leaves no walkable area";
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
