#include "content/scenes/lit_windows.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/scenes/city_surfaces.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

struct WindowTuning {
  float upperShare = 0.11f;  // of the upper windows, lit
  float shopShare = 0.4f;  // of the shop fronts, lit
  float proud = 0.06f;      // metres before the wall, clear of its depth
  float inset = 0.04f;      // of the pane on each side, so the frame shows
};
constexpr WindowTuning kWindowTuning;

// Warm lamplight and a cooler screen-lit room, side by side in a picture
// of two texels that each pane's UVs pick from: one draw per district.
const Vec4 kRoomLight[] = {{1.0f, 0.8f, 0.45f, 1}, {0.85f, 0.88f, 0.9f, 1}};

engine::TexturePtr RoomLights() {
  static engine::TexturePtr t = [] {
    auto p = std::make_shared<engine::Texture>();
    p->width = 2;
    p->height = 1;
    p->smooth = false;
    for (const Vec4& c : kRoomLight)
      for (int k = 0; k < 4; ++k) p->pixels.push_back(uint8_t(std::lround(c[k] * 255)));
    return p;
  }();
  return t;
}

float Hash(int a, int b, int c) {
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffff) / 65535.0f;
}

// A pane on a wall: centre c, half extents a (along the wall) and b (up).
void Pane(engine::Mesh& m, Vec3 c, Vec3 a, Vec3 b, Vec3 n, int light) {
  const uint32_t base = uint32_t(m.vertices.size());
  const engine::Vec2 uv(0.25f + 0.5f * light, 0.5f);
  for (Vec3 corner : {c - a - b, c + a - b, c + a + b, c - a + b}) m.vertices.push_back({corner, n, uv});
  // Facing out of the wall whichever way a and b run.
  if (glm::dot(glm::cross(a, b), n) >= 0)
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

}  // namespace

void LightWindows(engine::Engine& e, engine::SceneObject& parent, const City& city, const CityObjects& objects,
                  LampGlow& glow) {
  const float citySize = city.size;
  engine::SceneObject* buildings = objects.root ? objects.root->FindInChildren("Buildings") : nullptr;
  if (!buildings) return;
  const float cell = std::max(citySize / 4.0f, 50.0f);
  std::map<int, engine::MeshPtr> meshes;  // by district
  const WindowTuning& k = kWindowTuning;
  for (int i = 0; i < buildings->ChildCount(); ++i) {
    auto* mr = buildings->Child(i)->Get<engine::MeshRenderer>();
    if (!mr || !mr->material || mr->material->surface != engine::Surface::Facade) continue;
    const int type = mr->material->facadeType;
    const engine::Bounds b = mr->WorldBounds();
    const Vec3 c = b.Center(), s = b.Size();
    const float fh = FacadeFloor(type);
    const int floors = int(std::max(1.0f, std::floor((s.y - 0.8f) / fh)));
    const FacadeWindowShape win = FacadeWindow(type);
    const int district = int(std::floor(c.x / cell)) * 1000 + int(std::floor(c.z / cell));
    // The four walls: outward normal, the direction the renderer counts bays in, the wall's width.
    struct Wall {
      Vec3 n, along;
      float width, depth;
    };
    const Wall walls[] = {{{0, 0, 1}, {1, 0, 0}, s.x, s.z}, {{0, 0, -1}, {1, 0, 0}, s.x, s.z},
                          {{1, 0, 0}, {0, 0, 1}, s.z, s.x}, {{-1, 0, 0}, {0, 0, 1}, s.z, s.x}};
    int wallNo = 0;
    for (const Wall& w : walls) {
      ++wallNo;
      // Only walls that face a street: the others are seen from afar if at
      // all, where a pane is a pixel's worth of triangles.
      const Vec3 street = c + w.n * (w.depth * 0.5f + 9.0f);
      if (!city.OnRoadOrPavement({street.x, street.z})) continue;
      const float bays = std::max(1.0f, std::floor(w.width / FacadeBay(type)));
      const float bw = w.width / bays;
      const Vec3 face = c + w.n * (w.depth * 0.5f + k.proud);
      for (int f = 0; f < floors; ++f)
        for (int bay = 0; bay < int(bays); ++bay) {
          const float r = Hash(i * 8 + wallNo, f, bay);
          float half, lo, hi;
          if (f == 0) {  // the shop front's glass
            if (r > k.shopShare) continue;
            half = 0.42f, lo = 0.06f, hi = 0.68f;
          } else {
            if (r > k.upperShare) continue;
            half = win.halfWidth, lo = win.sill, hi = win.lintel;
          }
          half -= k.inset;
          const float u = (bay + 0.5f) * bw - w.width * 0.5f;
          const float v0 = (f + lo + k.inset) * fh, v1 = (f + hi - k.inset) * fh;
          const Vec3 at = face + w.along * u + Vec3(0, b.min.y + (v0 + v1) * 0.5f - c.y, 0);
          auto& mesh = meshes[district];
          if (!mesh) mesh = std::make_shared<engine::Mesh>();
          Pane(*mesh, at, w.along * (half * bw), Vec3(0, (v1 - v0) * 0.5f, 0), w.n, int(r * 97) % 3 == 0);
        }
    }
  }
  auto lit = engine::Material::Textured(RoomLights());
  lit->lit = false;
  for (auto& [key, mesh] : meshes) {
    mesh->Changed();
    auto& o = e.CreateObject("LitWindows", &parent);
    o.Add<engine::MeshRenderer>(mesh, lit);
    o.SetActive(false);
    glow.halos.push_back(&o);
  }
}

}  // namespace content
