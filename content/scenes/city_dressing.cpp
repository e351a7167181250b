#include "content/scenes/city_dressing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/brand_signs.h"
#include "content/art/surface_textures.h"
#include "content/scenes/city_surfaces.h"
#include "content/scenes/graphics_settings.h"
#include "content/scenes/lit_windows.h"
#include "content/scenes/signal_lamps.h"
#include "content/scenes/time_of_day.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/sky.h"
#include "engine/vehicle/follow_camera.h"

namespace content {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

enum Paint {
  kPole, kLampGlow, kTrunk, kLeaves, kLeavesDark, kBenchWood, kKerb, kZebra, kSignalBox, kRed, kAmber, kGreen,
  kRoofKit, kLeavesLight, kHedge, kBalcony, kRailing, kPaintCount
};

struct PaintSpec {
  Vec4 color;
  bool lit;
  int texture = -1;  // a SurfaceKind, or none
};

const PaintSpec kPaints[kPaintCount] = {
    {{0.32f, 0.33f, 0.35f, 1}, true},  {{1.0f, 0.93f, 0.7f, 1}, false},  {{0.4f, 0.28f, 0.18f, 1}, true},
    {{0.27f, 0.5f, 0.2f, 1}, true},    {{0.2f, 0.4f, 0.17f, 1}, true},   {{0.55f, 0.38f, 0.22f, 1}, true},
    {{0.86f, 0.85f, 0.82f, 1}, true, int(SurfaceKind::Kerb)},
    {{0.93f, 0.93f, 0.9f, 1}, false, int(SurfaceKind::LanePaint)},
    {{0.12f, 0.12f, 0.13f, 1}, true},
    {{1.0f, 0.12f, 0.08f, 1}, false},  {{0.35f, 0.25f, 0.05f, 1}, false}, {{0.1f, 0.3f, 0.12f, 1}, false},
    {{0.55f, 0.56f, 0.58f, 1}, true},  {{0.36f, 0.6f, 0.24f, 1}, true},   {{0.2f, 0.38f, 0.16f, 1}, true},
    {{0.82f, 0.8f, 0.76f, 1}, true},   {{0.2f, 0.21f, 0.23f, 1}, true},
};

// Scenery merged per district and paint: a few dozen meshes for the whole city.
class Merger {
 public:
  explicit Merger(float citySize) : cell_(std::max(citySize / 4.0f, 50.0f)) {}
  void Add(Paint p, const engine::MeshPtr& shape, const Mat4& m, Vec3 at) {
    const int cx = int(std::floor(at.x / cell_)), cz = int(std::floor(at.z / cell_));
    auto& mesh = meshes_[{cx * 1000 + cz, p}];
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    AppendRaw(*mesh, *shape, m);
  }
  void Box(Paint p, Vec3 center, Vec3 size, float yaw = 0) {
    Add(p, Unit(0), glm::rotate(glm::translate(Mat4(1), center), glm::radians(yaw), Vec3(0, 1, 0)) *
                        glm::scale(Mat4(1), size),
        center);
  }
  void Cylinder(Paint p, Vec3 center, float radius, float height) {
    Add(p, Unit(1), glm::translate(Mat4(1), center) * glm::scale(Mat4(1), Vec3(radius * 2, height, radius * 2)), center);
  }
  void Ball(Paint p, Vec3 center, Vec3 size) {
    Add(p, Unit(2), glm::translate(Mat4(1), center) * glm::scale(Mat4(1), size), center);
  }
  // The paints' materials, one each, shared by every district's mesh.
  std::array<engine::MaterialPtr, kPaintCount> Build(engine::Engine& e, engine::SceneObject& parent) {
    std::array<engine::MaterialPtr, kPaintCount> mats;
    for (int i = 0; i < kPaintCount; ++i) {
      mats[i] = engine::Material::Colored(kPaints[i].color, kPaints[i].lit);
      if (kPaints[i].texture >= 0) mats[i]->texture = SurfaceTexture(SurfaceKind(kPaints[i].texture));
    }
    for (auto& [key, mesh] : meshes_) {
      mesh->Changed();
      auto& o = e.CreateObject("Scenery", &parent);
      o.Add<engine::MeshRenderer>(mesh, mats[key.second]);
      if (key.second == kLampGlow) lampHeads_.push_back(&o);
    }
    return mats;
  }
  // The district meshes of the lamps' glowing heads.
  const std::vector<engine::SceneObject*>& LampHeads() const { return lampHeads_; }

 private:
  static engine::MeshPtr Unit(int kind) {
    static const engine::MeshPtr shapes[] = {engine::MakeBox({1, 1, 1}), engine::MakeCylinder(0.5f, 1, 10),
                                             engine::MakeSphere(0.5f, 4, 7)};
    return shapes[kind];
  }
  // Like Mesh::Append without recomputing the bounds after every piece.
  static void AppendRaw(engine::Mesh& into, const engine::Mesh& other, const Mat4& m) {
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const engine::Vertex& v : other.vertices)
      into.vertices.push_back({Vec3(m * Vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.uv});
    for (uint32_t i : other.indices) into.indices.push_back(base + i);
  }
  float cell_;
  std::map<std::pair<int, Paint>, engine::MeshPtr> meshes_;
  std::vector<engine::SceneObject*> lampHeads_;
};

// Equal extents, a zero-length road included, count as running along z.
bool AlongX(const RoadSegment& r) { return std::abs(r.to.y - r.from.y) < std::abs(r.to.x - r.from.x); }

struct Area {
  Vec2 lo, hi;
  bool Contains(Vec2 p, float margin) const {
    return p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin && p.y < hi.y + margin;
  }
};

// Returns where the glowing head hangs.
Vec3 StreetLamp(Merger& m, Vec3 base, Vec2 toRoad) {
  m.Cylinder(kPole, base + Vec3(0, 3.0f, 0), 0.09f, 6.0f);
  m.Cylinder(kPole, base + Vec3(0, 0.2f, 0), 0.16f, 0.4f);
  const Vec3 dir(toRoad.x, 0, toRoad.y);
  const float yaw = std::abs(toRoad.x) > 0.5f ? 90.0f : 0.0f;
  m.Box(kPole, base + Vec3(0, 6.0f, 0) + dir * 0.75f, std::abs(toRoad.x) > 0.5f ? Vec3(1.5f, 0.08f, 0.08f)
                                                                                  : Vec3(0.08f, 0.08f, 1.5f));
  m.Box(kPole, base + Vec3(0, 5.95f, 0) + dir * 1.5f, {0.35f, 0.15f, 0.7f}, yaw);
  m.Box(kLampGlow, base + Vec3(0, 5.86f, 0) + dir * 1.5f, {0.25f, 0.04f, 0.55f}, yaw);
  return base + Vec3(0, 5.84f, 0) + dir * 1.5f;
}

// At dusk: a halo round each street lamp's head and a pool of its light on
// the pavement and road below, merged per district into one blended mesh.
struct LampLightTuning {
  float halo = 1.2f;        // metres across a lamp head's halo
  float pool = 4.6f;        // metres across its pool of light on the ground
  float poolAlpha = 0.75f;  // opacity of the halo's and the pool's middle
};
constexpr LampLightTuning kLampLight;
void LampLight(engine::Engine& e, engine::SceneObject& parent, const std::vector<Vec3>& heads, float cell,
               LampGlow& glow) {
  std::map<int, engine::MeshPtr> districts;
  for (const Vec3& h : heads) {
    auto& mesh = districts[int(std::floor(h.x / cell)) * 1000 + int(std::floor(h.z / cell))];
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    AppendHalo(*mesh, h - Vec3(0, 0.1f, 0), kLampLight.halo);
    AppendPool(*mesh, {h.x, kPavementTop + 0.03f, h.z}, kLampLight.pool);
  }
  auto mat = HaloMaterial(kPaints[kLampGlow].color);
  mat->color.a = kLampLight.poolAlpha;
  for (auto& [key, mesh] : districts) {
    mesh->Changed();
    auto& o = e.CreateObject("LampLight", &parent);
    o.Add<engine::MeshRenderer>(mesh, mat);
    o.SetActive(false);
    glow.halos.push_back(&o);
  }
}

// A trunk that forks, and foliage in layers: a broad dark lower crown,
// clumps round it and a lighter top where the sun falls.
void Tree(Merger& m, Vec3 base, float size, bool dark) {
  m.Cylinder(kTrunk, base + Vec3(0, 1.3f * size, 0), 0.16f * size, 2.6f * size);
  const Paint lower = dark ? kLeavesDark : kLeaves;
  const Paint upper = dark ? kLeaves : kLeavesLight;
  m.Ball(lower, base + Vec3(0, 3.2f * size, 0), Vec3(3.2f, 2.2f, 3.2f) * size);
  const float a = base.x * 0.37f + base.z * 0.21f;  // each tree turned its own way
  for (int i = 0; i < 2; ++i) {
    const float t = a + i * 3.1416f;
    const Vec3 at(std::cos(t) * 1.1f, 3.7f + 0.25f * (i % 2), std::sin(t) * 1.1f);
    m.Ball(i % 2 ? upper : lower, base + at * size, Vec3(1.7f, 1.5f, 1.7f) * size);
  }
  m.Ball(upper, base + Vec3(0.2f, 4.7f, -0.1f) * size, Vec3(1.9f, 1.6f, 1.9f) * size);
}

// A trimmed hedge along the verge.
void Hedge(Merger& m, Vec3 base, Vec2 along, float length) {
  const bool ax = std::abs(along.x) > 0.5f;
  m.Box(kHedge, base + Vec3(0, 0.55f, 0), ax ? Vec3(length, 1.1f, 0.9f) : Vec3(0.9f, 1.1f, length));
  m.Box(kLeaves, base + Vec3(0, 1.12f, 0), ax ? Vec3(length - 0.1f, 0.08f, 0.8f) : Vec3(0.8f, 0.08f, length - 0.1f));
}

// Balconies before the windows of the first upper floors of a facade (both
// long sides), in the window rhythm the renderer paints on that facade
// type: one box each, a slab with its parapet, so a city of them stays a
// few thousand vertices.
constexpr int kBalconyFloors = 3;
void Balconies(Merger& m, const engine::Bounds& wb, int type) {
  const Vec3 c = wb.Center(), s = wb.Size();
  const bool faceZ = s.x >= s.z;  // balconies on the two long faces
  const float w = faceZ ? s.x : s.z, depth = faceZ ? s.z : s.x;
  const float bayW = w / std::max(1.0f, std::floor(w / FacadeBay(type)));
  const float fh = FacadeFloor(type);
  const int floors = int(std::max(1.0f, std::floor((s.y - 0.8f) / fh)));
  for (float side : {-1.0f, 1.0f})
    for (int f = 1; f < std::min(floors, kBalconyFloors + 1); ++f)
      for (float u = bayW * 0.5f; u < w; u += bayW) {
        if ((int(u / bayW) + f) % 2) continue;  // every other window
        const float along = u - w * 0.5f, y = wb.min.y + f * fh;
        const float out = depth * 0.5f + 0.45f;
        const Vec3 at = faceZ ? Vec3(c.x + along, y, c.z + side * out) : Vec3(c.x + side * out, y, c.z + along);
        const Vec3 box = faceZ ? Vec3(bayW * 0.6f, 1.0f, 0.9f) : Vec3(0.9f, 1.0f, bayW * 0.6f);
        m.Box(f % 2 ? kBalcony : kRailing, at + Vec3(0, 0.45f, 0), box);
      }
}

void Bench(Merger& m, Vec3 base, Vec2 toRoad) {
  const bool alongZ = std::abs(toRoad.x) > 0.5f;  // the road runs along Z: the bench too
  // The backrest goes on the side away from the road, so whoever sits there faces the street.
  const Vec3 back(-toRoad.x * 0.25f, 0, -toRoad.y * 0.25f);
  const Vec3 seat = alongZ ? Vec3(0.5f, 0.08f, 1.8f) : Vec3(1.8f, 0.08f, 0.5f);
  const Vec3 rest = alongZ ? Vec3(0.08f, 0.45f, 1.8f) : Vec3(1.8f, 0.45f, 0.08f);
  m.Box(kBenchWood, base + Vec3(0, 0.45f, 0), seat);
  m.Box(kBenchWood, base + Vec3(0, 0.8f, 0) + back, rest);
  for (float s : {-0.75f, 0.75f}) {
    const Vec3 off = alongZ ? Vec3(0, 0, s) : Vec3(s, 0, 0);
    m.Box(kPole, base + Vec3(0, 0.22f, 0) + off, {0.08f, 0.44f, 0.08f});
  }
}

// The pole and housing merge with the scenery; the lamps are objects of
// their own, lit after the junction's signals: the lamps facing along X
// (seen by the traffic along X) and those facing along Z.
void TrafficLight(Merger& m, engine::Engine& e, engine::SceneObject& parent, Vec3 base, Vec2 junction) {
  m.Cylinder(kPole, base + Vec3(0, 1.7f, 0), 0.08f, 3.4f);
  m.Box(kSignalBox, base + Vec3(0, 3.75f, 0), {0.42f, 1.1f, 0.42f});
  static const engine::MeshPtr lampX = engine::MakeBox({0.46f, 0.22f, 0.22f});
  static const engine::MeshPtr lampZ = engine::MakeBox({0.22f, 0.22f, 0.46f});
  auto& head = e.CreateObject("SignalHead", &parent);
  auto& lamps = head.Add<SignalLamps>();
  lamps.junction = junction;
  for (int axis = 0; axis < 2; ++axis)
    for (int i = 0; i < 3; ++i) {
      auto& o = e.CreateObject("Lamp", &head);
      o.GetTransform().SetPosition(base + Vec3(0, 4.1f - 0.34f * i, 0));
      auto mat = engine::Material::Colored(LampColour(i, false), false);
      o.Add<engine::MeshRenderer>(axis == 0 ? lampX : lampZ, mat);
      lamps.lamps[axis][i] = mat;
    }
}

// A brand's board over the shop fronts of each wall that faces a street,
// at the height of the ground floor's sign band.
void ShopSigns(engine::Engine& e, engine::SceneObject& parent, const City& city, const engine::Bounds& wb, int n) {
  const Vec3 c = wb.Center(), s = wb.Size();
  struct Face {
    Vec3 at;
    Vec2 out;
    float yaw, width;
  };
  const Face faces[] = {{{c.x, 0, wb.max.z}, {0, 1}, 0, s.x},
                        {{c.x, 0, wb.min.z}, {0, -1}, 180, s.x},
                        {{wb.max.x, 0, c.z}, {1, 0}, 90, s.z},
                        {{wb.min.x, 0, c.z}, {-1, 0}, -90, s.z}};
  int k = 0;
  for (const Face& f : faces) {
    ++k;
    if (f.width < 6) continue;
    const Vec2 street = Vec2(f.at.x, f.at.z) + f.out * 9.0f;
    if (!city.OnRoadOrPavement(street)) continue;
    auto& sign = e.CreateObject("ShopSign", &parent);
    sign.GetTransform().SetPositionAndRotation(f.at + Vec3(f.out.x, 0, f.out.y) * 0.02f + Vec3(0, 2.68f, 0),
                                               engine::FromEuler({0, f.yaw, 0}));
    sign.Add<engine::MeshRenderer>(BrandSignMesh(n * 3 + k), BrandSignMaterial());
  }
}

}  // namespace

bool DrawsFrames(engine::Engine& e) {
  // A windowed start builds its first scene before the window and its GL
  // renderer exist; that scene must look as one loaded later does.
  if (!e.Headless()) return true;
  auto* r = e.FindSystem<engine::RenderSystem>();
  return r && r->HasGl();
}

void DressCity(engine::Engine& e, const City& city, const CityObjects& objects) {
  if (!DrawsFrames(e) || !objects.root) return;
  ApplyGraphicsSettings(e);
  auto& skyObj = e.CreateObject("Sky", objects.root);
  skyObj.Add<engine::Sky>();

  // Buildings: windows on the walls, some clutter on the roofs.
  LayCitySurfaces(objects);
  engine::SceneObject* signs = &e.CreateObject("ShopSigns", objects.root);
  Merger m(city.size);
  std::vector<Area> blocked;
  if (engine::SceneObject* b = objects.root->FindInChildren("Buildings")) {
    int n = 0;
    for (int i = 0; i < b->ChildCount(); ++i) {
      engine::SceneObject* bld = b->Child(i);
      auto* mr = bld->Get<engine::MeshRenderer>();
      if (!mr || !mr->material) continue;
      const engine::Bounds wb = mr->WorldBounds();
      if (FacadeHasBalconies(mr->material->facadeType)) Balconies(m, wb, mr->material->facadeType);
      ShopSigns(e, *signs, city, wb, n);
      blocked.push_back({{wb.min.x, wb.min.z}, {wb.max.x, wb.max.z}});
      const Vec3 c = wb.Center(), s = wb.Size();
      const float top = wb.max.y + 0.3f;
      if (n % 3 == 0) {
        m.Box(kRoofKit, {c.x + s.x * 0.2f, top + 0.5f, c.z - s.z * 0.15f}, {2.2f, 1.0f, 1.6f});
        m.Box(kRoofKit, {c.x - s.x * 0.25f, top + 0.3f, c.z + s.z * 0.2f}, {1.2f, 0.6f, 1.2f});
      } else if (n % 3 == 1) {
        m.Cylinder(kTrunk, {c.x - s.x * 0.2f, top + 1.6f, c.z}, 1.0f, 1.8f);  // a water tank on legs
        for (float dx : {-0.6f, 0.6f}) m.Box(kPole, {c.x - s.x * 0.2f + dx, top + 0.35f, c.z}, {0.12f, 0.7f, 0.12f});
      }
      ++n;
    }
  }
  for (const auto& w : city.water) blocked.push_back({w.min, w.max});
  for (const auto& hp : city.helipads) blocked.push_back({hp.pos - Vec2(12), hp.pos + Vec2(12)});
  auto freeAt = [&](Vec2 p, float margin) {
    for (const Area& a : blocked)
      if (a.Contains(p, margin)) return false;
    return true;
  };

  const float pw = city.pavementWidth;
  // Junctions: where two crossing roads overlap.
  struct Junction {
    Vec2 at;
    const RoadSegment *x, *z;
  };
  std::vector<Junction> junctions;
  for (const auto& a : city.roads) {
    if (!AlongX(a)) continue;
    for (const auto& b : city.roads) {
      if (AlongX(b)) continue;
      const Vec2 p(b.from.x, a.from.y);
      const float ax0 = std::min(a.from.x, a.to.x), ax1 = std::max(a.from.x, a.to.x);
      const float bz0 = std::min(b.from.y, b.to.y), bz1 = std::max(b.from.y, b.to.y);
      if (p.x >= ax0 - 1 && p.x <= ax1 + 1 && p.y >= bz0 - 1 && p.y <= bz1 + 1) junctions.push_back({p, &a, &b});
    }
  }
  auto nearJunction = [&](Vec2 p, float margin) {
    for (const auto& j : junctions) {
      const float hx = j.z->width * 0.5f + pw + margin, hz = j.x->width * 0.5f + pw + margin;
      if (std::abs(p.x - j.at.x) < hx && std::abs(p.y - j.at.y) < hz) return true;
    }
    return false;
  };

  // Along every road: lamps on the pavement's outer edge, trees on the verge
  // behind it between the lamps, now and then a bench.
  int k = 0;
  std::vector<Vec3> lampHeads;
  std::vector<engine::CameraObstacles::Ball> crowns;  // the follow camera keeps out of them
  for (const auto& r : city.roads) {
    const bool ax = AlongX(r);
    const Vec2 a = r.from, b = r.to;
    const float len = glm::length(b - a);
    if (len < 1) continue;
    const Vec2 along = (b - a) / len, across(ax ? 0.0f : 1.0f, ax ? 1.0f : 0.0f);
    const float hw = r.width * 0.5f;
    for (float t = 10; t < len - 5; t += 14, ++k) {
      const Vec2 c = a + along * t;
      const float side = (k % 2) ? 1.0f : -1.0f;
      const Vec2 lampAt = c + across * side * (hw + pw - 0.45f);
      const Vec2 treeAt = c + across * side * (hw + pw + 2.2f);
      if (k % 2 == 0 && !nearJunction(lampAt, 1.5f) && freeAt(lampAt, 1.0f) && !city.InWater(lampAt, 2))
        lampHeads.push_back(StreetLamp(m, {lampAt.x, kPavementTop, lampAt.y}, -across * side));
      if (k % 2 == 1 && !nearJunction(treeAt, 3) && freeAt(treeAt, 2.5f) && !city.OnRoadOrPavement(treeAt) &&
          !city.InWater(treeAt, 3)) {
        const float size = 0.85f + 0.1f * float(k % 4);
        Tree(m, {treeAt.x, 0, treeAt.y}, size, k % 3 == 0);
        crowns.push_back({{treeAt.x, 3.8f * size, treeAt.y}, 2.3f * size});
      }
      const Vec2 hedgeAt = treeAt + along * 7.0f;
      if (k % 4 == 3 && !nearJunction(hedgeAt, 4) && freeAt(hedgeAt, 3.5f) && !city.OnRoadOrPavement(hedgeAt) &&
          !city.InWater(hedgeAt, 3))
        Hedge(m, {hedgeAt.x, 0, hedgeAt.y}, along, 5.0f);
      const Vec2 benchAt = c + across * side * (hw + pw - 0.6f) + along * 4.0f;
      if (k % 6 == 3 && !nearJunction(benchAt, 2) && freeAt(benchAt, 1) && !city.InWater(benchAt, 2))
        Bench(m, {benchAt.x, kPavementTop, benchAt.y}, -across * side);
    }
  }

  // Junctions: zebra crossings and stop lines on each arm, traffic lights at two corners.
  engine::SceneObject* signalHeads = &e.CreateObject("TrafficLights", objects.root);
  for (const auto& j : junctions) {
    const RoadSegment* arms[] = {j.x, j.z};
    for (const RoadSegment* r : arms) {
      const bool ax = AlongX(*r);
      const RoadSegment* other = r == j.x ? j.z : j.x;
      const float lo = ax ? std::min(r->from.x, r->to.x) : std::min(r->from.y, r->to.y);
      const float hi = ax ? std::max(r->from.x, r->to.x) : std::max(r->from.y, r->to.y);
      const float here = ax ? j.at.x : j.at.y;
      for (float dir : {-1.0f, 1.0f}) {
        const float d = other->width * 0.5f + pw + 2.2f;
        const float pos = here + dir * d;
        if (pos < lo + 2 || pos > hi - 2) continue;
        for (float w = -r->width * 0.5f + 0.8f; w < r->width * 0.5f - 0.5f; w += 1.1f) {
          const Vec3 c = ax ? Vec3(pos, kRoadTop + 0.012f, j.at.y + w) : Vec3(j.at.x + w, kRoadTop + 0.014f, pos);
          m.Box(kZebra, c, ax ? Vec3(3.0f, 0.02f, 0.55f) : Vec3(0.55f, 0.02f, 3.0f));
        }
        const float stop = pos + dir * 2.4f;
        if (stop > lo + 1 && stop < hi - 1) {
          // The stop line on the lane that drives towards the junction.
          const float lane = (ax ? -dir : dir) * r->width * 0.25f;
          const Vec3 c = ax ? Vec3(stop, kRoadTop + 0.012f, j.at.y + lane) : Vec3(j.at.x + lane, kRoadTop + 0.014f, stop);
          m.Box(kZebra, c, ax ? Vec3(0.4f, 0.02f, r->width * 0.5f - 0.3f) : Vec3(r->width * 0.5f - 0.3f, 0.02f, 0.4f));
        }
      }
    }
    const float cx = j.z->width * 0.5f + pw * 0.5f, cz = j.x->width * 0.5f + pw * 0.5f;
    for (Vec2 corner : {Vec2(cx, cz), Vec2(-cx, -cz)}) {
      const Vec2 p = j.at + corner;
      if (freeAt(p, 0.5f) && !city.InWater(p, 2)) TrafficLight(m, e, *signalHeads, {p.x, 0, p.y}, j.at);
    }
  }

  // Kerbs: a light edge stone along the road side of every pavement.
  if (engine::SceneObject* roads = objects.root->FindInChildren("Roads")) {
    for (int i = 0; i < roads->ChildCount(); ++i) {
      engine::SceneObject* road = roads->Child(i);
      auto* rmr = road->Get<engine::MeshRenderer>();
      if (!rmr) continue;
      const Vec3 rc = rmr->WorldBounds().Center();
      for (int c = 0; c < road->ChildCount(); ++c) {
        engine::SceneObject* pv = road->Child(c);
        if (pv->Name() != "Pavement") continue;
        auto* mr = pv->Get<engine::MeshRenderer>();
        if (!mr) continue;
        const engine::Bounds wb = mr->WorldBounds();
        const Vec3 ctr = wb.Center(), s = wb.Size();
        const bool alongXp = s.x > s.z;
        if (alongXp) {
          const float z = rc.z > ctr.z ? wb.max.z - 0.12f : wb.min.z + 0.12f;
          m.Box(kKerb, {ctr.x, kPavementTop * 0.5f + 0.01f, z}, {s.x, kPavementTop + 0.02f, 0.25f});
        } else {
          const float x = rc.x > ctr.x ? wb.max.x - 0.12f : wb.min.x + 0.12f;
          m.Box(kKerb, {x, kPavementTop * 0.5f + 0.01f, ctr.z}, {0.25f, kPavementTop + 0.02f, s.z});
        }
      }
    }
  }

  auto& scenery = e.CreateObject("CityDressing", objects.root);
  const auto mats = m.Build(e, scenery);
  scenery.Add<engine::CameraObstacles>().balls = std::move(crowns);
  // The street lamps follow the time of day: the first district's head
  // carries the switch, the shared material and every district's light.
  if (!m.LampHeads().empty()) {
    engine::SceneObject& first = *m.LampHeads().front();
    LampGlow& glow = MakeLamp(e, first, kPaints[kLampGlow].color, 0.0f);
    glow.lamp = mats[kLampGlow];
    glow.dayColour = {0.78f, 0.78f, 0.74f, 1};
    LampLight(e, scenery, lampHeads, std::max(city.size / 4.0f, 50.0f), glow);
    LightWindows(e, scenery, city, objects, glow);
    scenery.Add<StreetLampHeads>().heads = std::move(lampHeads);
  }
}

}  // namespace content
