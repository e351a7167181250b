/*
 * Turns the city data into scene objects in one pass: ground with holes for the lakes, roads with
 * markings and pavements, helipads, buildings, then lakes, city edge and scenery. Roads are
 * treated as running along x or z, and most of the geometry rests on that. Roads, water and
 * helipads also leave rectangles behind that the building step must avoid, so they have to be
 * handled before it. The random numbers come from the seed in the city data, and the root object
 * and building count are handed back to the caller.
 */
#include "content/scenes/city_builder.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes/city_dressing.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

const Vec4 kGrass{0.33f, 0.52f, 0.27f, 1};
const Vec4 kAsphalt{0.21f, 0.21f, 0.23f, 1};
const Vec4 kPavement{0.66f, 0.64f, 0.6f, 1};
const Vec4 kMarking{0.95f, 0.95f, 0.9f, 1};
const Vec4 kHelipad{0.3f, 0.32f, 0.36f, 1};
const Vec4 kHelipadMark{0.95f, 0.8f, 0.2f, 1};

struct Rect {
  float x0, z0, x1, z1;
  // With no margin, rectangles that only touch do not overlap. With a margin of 1, one ending at x
  // = 10 overlaps another starting at x = 10.5.
  bool Overlaps(const Rect& o, float margin = 0) const {
    return x0 < o.x1 + margin && x1 > o.x0 - margin && z0 < o.z1 + margin && z1 > o.z0 - margin;
  }
};

// A slanted road counts as running along its longer side. Equal sides, and so a road of zero
// length, count as running along z.
bool AlongX(const RoadSegment& r) { return std::abs(r.to.y - r.from.y) < std::abs(r.to.x - r.from.x); }

engine::SceneObject& Box(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                         Vec3 center, Vec3 size, Vec4 color, bool collider) {
  // The centre is a world position even when there is a parent: callers pass city coordinates for
  // children too.
  auto& o = e.CreateObject(name, parent);
  o.GetTransform().SetPosition(center);
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), engine::Material::Colored(color));
  if (collider) o.Add<engine::BoxCollider>().SetSize(size);
  return o;
}

// The extra is added across the road only, not at its ends. A road along x from -250 to 250 at z =
// 0, 12 wide with 3 extra, gives x from -250 to 250 and z from -9 to 9.
Rect RoadRect(const RoadSegment& r, float extra) {
  float hw = r.width * 0.5f + extra;
  return {std::min(r.from.x, r.to.x) - (AlongX(r) ? 0 : hw), std::min(r.from.y, r.to.y) - (AlongX(r) ? hw : 0),
          std::max(r.from.x, r.to.x) + (AlongX(r) ? 0 : hw), std::max(r.from.y, r.to.y) + (AlongX(r) ? hw : 0)};
}

void BuildGround(engine::Engine& e, engine::SceneObject* root, const City& city) {
  // Countryside to the horizon, for looks only.
  // Four strips around the city, so the lakes inside keep their holes.
  const float far = 2000, hs = city.size * 0.5f;
  // The added 0.15 brings alpha back to 1 after the colour is darkened.
  const Vec4 fields = kGrass * 0.85f + Vec4(0, 0, 0, 0.15f);
  struct Strip { Vec3 c; float w, d; };
  // The first two strips are wide enough to cover the corners, 4500 m for a city of 500, so the
  // side strips need only the depth of the city and nothing overlaps.
  const Strip strips[] = {{{0, 0, hs + far * 0.5f}, 2 * far + city.size, far},
                          {{0, 0, -hs - far * 0.5f}, 2 * far + city.size, far},
                          {{hs + far * 0.5f, 0, 0}, far, city.size},
                          {{-hs - far * 0.5f, 0, 0}, far, city.size}};
  for (const auto& st : strips) {
    auto& land = e.CreateObject("Countryside", root);
    // Lies 5 cm below the top of the city ground, which is at y = 0.
    land.GetTransform().SetPosition(st.c + Vec3(0, -0.05f, 0));
    land.Add<engine::MeshRenderer>(engine::MakePlane(st.w, st.d, 1), engine::Material::Colored(fields));
  }
  // Cut the lakes out of the ground: a grid over all lake edges, minus the lake cells.
  float h = city.size * 0.5f;
  // One lake inside the city gives four lines each way and so nine cells, of which eight become
  // ground.
  std::vector<float> xs{-h, h}, zs{-h, h};
  for (const auto& w : city.water) {
    xs.push_back(w.min.x);
    xs.push_back(w.max.x);
    zs.push_back(w.min.y);
    zs.push_back(w.max.y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end());
  int n = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
      float x0 = xs[i], x1 = xs[i + 1], z0 = zs[k], z1 = zs[k + 1];
      // Lake edges that coincide with each other or with the border leave cells of no width, which
      // are dropped here.
      if (x1 - x0 < 0.01f || z1 - z0 < 0.01f) continue;
      // Every lake edge is a grid line, so no cell is partly water and its middle speaks for the
      // whole cell.
      Vec2 mid((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
      if (city.InWater(mid)) continue;
      Box(e, root, "Ground" + std::to_string(n++), {mid.x, -0.5f, mid.y}, {x1 - x0, 1.0f, z1 - z0}, kGrass, true);
    }
}

}  // namespace

CityObjects BuildCity(engine::Engine& e, const City& city) {
  CityObjects out;
  auto& root = e.CreateObject("City");
  out.root = &root;
  BuildGround(e, &root, city);

  auto& roads = e.CreateObject("Roads", &root);
  for (size_t i = 0; i < city.roads.size(); ++i) {
    const RoadSegment& r = city.roads[i];
    bool ax = AlongX(r);
    Vec2 a = r.from, b = r.to;
    float len = glm::length(b - a);
    Vec2 mid = (a + b) * 0.5f;
    // Crossing roads sit a hair apart so junctions do not flicker.
    float top = kRoadTop + (ax ? 0.0f : 0.002f);
    Vec3 size = ax ? Vec3(len, 0.1f, r.width) : Vec3(r.width, 0.1f, len);
    // The road has no collider of its own; outside the lakes the ground box beneath it has one.
    auto& road = Box(e, &roads, r.name.empty() ? "Road" + std::to_string(i) : r.name,
                     {mid.x, top - 0.05f, mid.y}, size, kAsphalt, false);
    // Dashed centre line, one mesh per road.
    auto marks = std::make_shared<engine::Mesh>();
    auto dash = engine::MakeBox(ax ? Vec3(3, 0.02f, 0.2f) : Vec3(0.2f, 0.02f, 3));
    // Dashes 3 m long, one every 8 m, placed relative to the middle of the road. A 100 m road gets
    // 12, from -46 to 42. At height 0.06 their underside rests on the top face of the road box.
    for (float t = -len * 0.5f + 4; t < len * 0.5f - 4; t += 8)
      marks->Append(*dash, glm::translate(engine::Mat4(1), ax ? Vec3(t, 0.06f, 0) : Vec3(0, 0.06f, t)));
    marks->Changed();
    auto& m = e.CreateObject("Markings", &road);
    m.Add<engine::MeshRenderer>(marks, engine::Material::Colored(kMarking, false));

    // Pavements on both sides, broken where other roads cross.
    std::vector<std::pair<float, float>> gaps;
    for (const auto& o : city.roads) {
      // Parallel roads never break a pavement, only those running the other way.
      if (&o == &r || AlongX(o) == ax) continue;
      // Includes the pavements of the crossing road, so the gap spans its full width and not just
      // the carriageway.
      Rect rr = RoadRect(o, city.pavementWidth);
      float lo = ax ? rr.x0 : rr.z0, hi = ax ? rr.x1 : rr.z1;
      float across0 = ax ? rr.z0 : rr.x0, across1 = ax ? rr.z1 : rr.x1;
      float here = ax ? a.y : a.x;
      // The crossing road may stop up to one road width short of this one and still count, so
      // T-junctions open the pavement as well.
      if (here >= across0 - r.width && here <= across1 + r.width) gaps.push_back({lo, hi});
    }
    // The sweep below needs the gaps ordered by where they begin.
    std::sort(gaps.begin(), gaps.end());
    float start = ax ? std::min(a.x, b.x) : std::min(a.y, b.y);
    float end = ax ? std::max(a.x, b.x) : std::max(a.y, b.y);
    std::vector<std::pair<float, float>> pieces;
    float cur = start;
    // Keeps what lies between the gaps; cur is the furthest point covered so far, so overlapping
    // gaps merge. A road from -100 to 100 with gaps -9 to 9 and 5 to 20 leaves -100 to -9 and 20
    // to 100.
    for (auto [g0, g1] : gaps) {
      if (g0 > cur) pieces.push_back({cur, std::min(g0, end)});
      cur = std::max(cur, g1);
    }
    if (cur < end) pieces.push_back({cur, end});
    for (float side : {-1.0f, 1.0f}) {
      // Distance from the centre line to the middle of the pavement: 7.5 m for a 12 m road with 3
      // m pavements.
      float off = side * (r.width * 0.5f + city.pavementWidth * 0.5f);
      for (auto [p0, p1] : pieces) {
        // Drops slivers, and also the pieces of negative length that gaps beyond the end of the
        // road can produce.
        if (p1 - p0 < 0.5f) continue;
        float c = (p0 + p1) * 0.5f, l = p1 - p0;
        Vec3 center = ax ? Vec3(c, kPavementTop * 0.5f, a.y + off) : Vec3(a.x + off, kPavementTop * 0.5f, c);
        Vec3 psize = ax ? Vec3(l, kPavementTop, city.pavementWidth) : Vec3(city.pavementWidth, kPavementTop, l);
        auto& pv = Box(e, &road, "Pavement", center, psize, kPavement, true);
        // The box is given relative to the pavement object, hence the zero centre, and has the
        // size of the visible slab.
        pv.Add<engine::NavWalkable>().SetBox({0, 0, 0}, psize);
      }
    }
  }

  // Keep-outs for buildings: roads with pavements, water, helipads.
  std::vector<Rect> keepOut;
  for (const auto& r : city.roads) keepOut.push_back(RoadRect(r, city.pavementWidth));
  for (const auto& w : city.water) keepOut.push_back({w.min.x, w.min.y, w.max.x, w.max.y});
  auto& pads = e.CreateObject("Helipads", &root);
  for (const auto& hp : city.helipads) {
    auto& pad = Box(e, &pads, hp.name, {hp.pos.x, 0.05f, hp.pos.y}, {20, 0.1f, 20}, kHelipad, true);
    // An "H" seen from the air.
    Box(e, &pad, "Mark", {hp.pos.x - 2.2f, 0.11f, hp.pos.y}, {1.2f, 0.02f, 7}, kHelipadMark, false);
    Box(e, &pad, "Mark", {hp.pos.x + 2.2f, 0.11f, hp.pos.y}, {1.2f, 0.02f, 7}, kHelipadMark, false);
    Box(e, &pad, "Mark", {hp.pos.x, 0.11f, hp.pos.y}, {4.4f, 0.02f, 1.2f}, kHelipadMark, false);
    // Reaches 20 m from the centre while the pad reaches 10, which leaves a clear ring of 10 m
    // around it.
    keepOut.push_back({hp.pos.x - 20, hp.pos.y - 20, hp.pos.x + 20, hp.pos.y + 20});
  }

  // Buildings on a lot grid, seeded so the city is the same in every run.
  auto& blocks = e.CreateObject("Buildings", &root);
  // All buildings draw from this one generator in loop order. One more or one fewer draw, or a lot
  // that becomes blocked, changes every building after it.
  std::mt19937 rng(city.buildings.seed);
  std::uniform_real_distribution<float> height(city.buildings.minHeight, city.buildings.maxHeight);
  std::uniform_real_distribution<float> tint(0.8f, 1.0f);
  std::uniform_real_distribution<float> shrink(0.75f, 1.0f);
  const float lot = city.buildings.lotSize, gap = city.buildings.gap;
  // Blocks are the cells between the road lines; lots fill each block from its corner.
  std::vector<float> xl{-city.size * 0.5f, city.size * 0.5f}, zl{-city.size * 0.5f, city.size * 0.5f};
  // A road along x has a fixed z, so it adds a z line, and the other way round.
  for (const auto& r : city.roads) (AlongX(r) ? zl : xl).push_back(AlongX(r) ? r.from.y : r.from.x);
  std::sort(xl.begin(), xl.end());
  std::sort(zl.begin(), zl.end());
  const float edge = 6.0f + city.pavementWidth + gap;  // half a road, a pavement, a gap
  for (size_t i = 0; i + 1 < xl.size(); ++i)
    for (size_t k = 0; k + 1 < zl.size(); ++k) {
      float bx0 = xl[i] + edge, bx1 = xl[i + 1] - edge, bz0 = zl[k] + edge, bz1 = zl[k + 1] - edge;
      // A block too small for one full lot stays empty.
      if (bx1 - bx0 < lot || bz1 - bz0 < lot) continue;
      // Counts the lots that fit with gaps only between them, then stretches them to fill the
      // block. With lots of 26 and gaps of 6, a 100 m block gives 106 / 32, so 3 lots of about
      // 29.3 m.
      int nx = std::max(1, static_cast<int>((bx1 - bx0 + gap) / (lot + gap)));
      int nz = std::max(1, static_cast<int>((bz1 - bz0 + gap) / (lot + gap)));
      float sx = (bx1 - bx0 - (nx - 1) * gap) / nx, sz = (bz1 - bz0 - (nz - 1) * gap) / nz;
      for (int a = 0; a < nx; ++a)
        for (int b = 0; b < nz; ++b) {
          float x = bx0 + a * (sx + gap), z = bz0 + b * (sz + gap);
          Rect r{x, z, x + sx, z + sz};
          bool blocked = false;
          // Keeps buildings at least 1 m from roads, water and pads, which also covers roads wider
          // than the edge distance allows for.
          for (const Rect& ko : keepOut) blocked |= r.Overlaps(ko, 1.0f);
          if (blocked) continue;
          float bh = height(rng);
          // The building fills 75 to 100 percent of its lot each way and stays centred in it.
          float w = sx * shrink(rng), d = sz * shrink(rng);
          static const Vec4 kFacades[] = {{0.72f, 0.42f, 0.32f, 1}, {0.85f, 0.78f, 0.62f, 1},
                                          {0.62f, 0.64f, 0.68f, 1}, {0.45f, 0.58f, 0.72f, 1},
                                          {0.9f, 0.88f, 0.84f, 1},  {0.55f, 0.48f, 0.42f, 1}};
          Vec4 col = kFacades[rng() % 6] * tint(rng) * 1.15f;
          // The tint scaled alpha along with the colour, so it is set back to opaque.
          col.w = 1;
          Vec3 c{x + sx * 0.5f, bh * 0.5f, z + sz * 0.5f};
          auto& bld = Box(e, &blocks, "Building" + std::to_string(out.buildings++), c, {w, bh, d}, col, true);
          // Same box as the visible building, so the navmesh is blocked exactly where the walls
          // stand.
          bld.Add<engine::NavObstacle>().SetBox({0, 0, 0}, {w, bh, d});
          // A darker roof slab reads as a roof from the air.
          Box(e, &bld, "Roof", {c.x, bh + 0.15f, c.z}, {w * 0.92f, 0.3f, d * 0.92f},
              Vec4(col.x * 0.7f, col.y * 0.7f, col.z * 0.7f, 1), false);
        }
    }

  BuildLakes(e, &root, city, out);
  BuildCityEdge(e, &root, city);
  DressCity(e, city, out);  // scenery, when frames are drawn
  return out;
}

}  // namespace content
