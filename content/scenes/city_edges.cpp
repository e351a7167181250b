// The parts of the city a vehicle must not get through: the lakes with
// their shores, and the rim.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes/city_builder.h"
#include "engine/physics/colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/vehicle/not_drivable.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

const Vec4 kSand{0.72f, 0.66f, 0.48f, 1};
const Vec4 kLakeBed{0.25f, 0.3f, 0.25f, 1};
const Vec4 kRail{0.78f, 0.8f, 0.82f, 1};
const Vec4 kRailPost{0.45f, 0.47f, 0.5f, 1};
const Vec4 kBarrierRed{0.85f, 0.15f, 0.12f, 1};
const Vec4 kBarrierWhite{0.95f, 0.95f, 0.95f, 1};
const Vec4 kRimWall{0.58f, 0.56f, 0.52f, 1};

constexpr float kRailHeight = 1.2f;
constexpr float kRailThickness = 0.4f;
constexpr float kRailDepth = 3.0f;
constexpr float kRailWallHeight = 5.0f;
constexpr float kRimHeight = 5.0f;

engine::SceneObject& Solid(engine::Engine& e, engine::SceneObject* parent, const std::string& name, Vec3 center,
                           Vec3 size, Vec4 color) {
  auto& o = e.CreateObject(name, parent);
  o.GetTransform().SetPosition(center);
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), engine::Material::Colored(color));
  o.Add<engine::BoxCollider>().SetSize(size);
  return o;
}

// One side of a lake's shore: a slab whose top runs from the ground at the
// water's edge down to kShoreDrop, kShoreWidth further in. yaw turns the
// slab so that it descends towards the water (0: towards +z).
void ShoreSlab(engine::Engine& e, engine::SceneObject* parent, Vec2 edgeMid, float yaw, float length) {
  const float slope = std::atan2(kShoreDrop, kShoreWidth);
  const float run = std::sqrt(kShoreDrop * kShoreDrop + kShoreWidth * kShoreWidth);
  const float thick = 1.0f;
  const float yawRad = glm::radians(yaw);
  const Vec3 inward{std::sin(yawRad), 0, std::cos(yawRad)};
  const Vec3 down = inward * std::cos(slope) - Vec3(0, std::sin(slope), 0);  // along the slope
  const Vec3 normal = inward * std::sin(slope) + Vec3(0, std::cos(slope), 0);
  const Vec3 topMid = Vec3(edgeMid.x, 0, edgeMid.y) + down * (run * 0.5f);
  auto& o = e.CreateObject("Shore", parent);
  o.GetTransform().SetPosition(topMid - normal * (thick * 0.5f));
  o.GetTransform().SetEulerAngles({glm::degrees(slope), yaw, 0});
  // A little longer than the side, so the corners close.
  const Vec3 size{length + 2 * kShoreWidth, thick, run};
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), engine::Material::Colored(kSand));
  o.Add<engine::BoxCollider>().SetSize(size);
}

// A striped board across a street's end, on the rail.
void EndBarrier(engine::Engine& e, engine::SceneObject* parent, Vec3 center, bool alongX, float width) {
  auto red = std::make_shared<engine::Mesh>();
  auto white = std::make_shared<engine::Mesh>();
  const float stripe = 1.0f;
  auto piece = engine::MakeBox(alongX ? Vec3(stripe, 0.5f, kRailThickness + 0.1f)
                                      : Vec3(kRailThickness + 0.1f, 0.5f, stripe));
  int i = 0;
  for (float t = -width * 0.5f + stripe * 0.5f; t < width * 0.5f; t += stripe, ++i) {
    const Vec3 at = alongX ? Vec3(t, 0, 0) : Vec3(0, 0, t);
    (i % 2 ? white : red)->Append(*piece, glm::translate(engine::Mat4(1), at));
  }
  red->Changed();
  white->Changed();
  auto& board = e.CreateObject("StreetEnd", parent);
  board.GetTransform().SetPosition(center);
  board.Add<engine::MeshRenderer>(red, engine::Material::Colored(kBarrierRed));
  auto& w = e.CreateObject("Stripes", &board);
  w.Add<engine::MeshRenderer>(white, engine::Material::Colored(kBarrierWhite));
}

// A guard rail from a to b (one of x or z the same): a solid beam on posts.
void Rail(engine::Engine& e, engine::SceneObject* parent, Vec2 a, Vec2 b) {
  const bool alongX = std::abs(b.x - a.x) > std::abs(b.y - a.y);
  const float len = glm::length(b - a);
  const Vec2 mid = (a + b) * 0.5f;
  // The collider reaches well outwards from the rail's face (a truck at full
  // speed moves half a metre in one physics step) and well above it (a bus
  // body starts a metre up: against a rail-high box it would climb over).
  const Vec3 size = alongX ? Vec3(len, kRailWallHeight, kRailDepth) : Vec3(kRailDepth, kRailWallHeight, len);
  const Vec2 out = alongX ? Vec2(0, mid.y > 0 ? 1.0f : -1.0f) : Vec2(mid.x > 0 ? 1.0f : -1.0f, 0);
  auto& rail = e.CreateObject("GuardRail", parent);
  rail.GetTransform().SetPosition({mid.x, kRailHeight * 0.5f, mid.y});
  rail.Add<engine::BoxCollider>().SetSize(size).SetCenter(
      Vec3(out.x, 0, out.y) * ((kRailDepth - kRailThickness) * 0.5f) +
      Vec3(0, (kRailWallHeight - kRailHeight) * 0.5f, 0));
  // What the eye sees: a beam at the top and a post every four metres.
  auto& beam = e.CreateObject("Beam", &rail);
  beam.GetTransform().SetLocalPosition({0, kRailHeight * 0.5f - 0.25f, 0});
  beam.Add<engine::MeshRenderer>(engine::MakeBox(alongX ? Vec3(len, 0.4f, 0.15f) : Vec3(0.15f, 0.4f, len)),
                                 engine::Material::Colored(kRail));
  auto posts = std::make_shared<engine::Mesh>();
  auto post = engine::MakeBox({0.15f, kRailHeight, 0.15f});
  for (float t = -len * 0.5f; t <= len * 0.5f; t += 4.0f)
    posts->Append(*post, glm::translate(engine::Mat4(1), alongX ? Vec3(t, 0, 0) : Vec3(0, 0, t)));
  posts->Changed();
  auto& p = e.CreateObject("Posts", &rail);
  p.Add<engine::MeshRenderer>(posts, engine::Material::Colored(kRailPost));
}

}  // namespace

void BuildLakes(engine::Engine& e, engine::SceneObject* root, const City& city, CityObjects& out) {
  auto& water = e.CreateObject("Water", root);
  for (const auto& w : city.water) {
    const Vec2 c = (w.min + w.max) * 0.5f;
    const Vec2 s = w.max - w.min;
    // The shore: sand sloping into the water on every side.
    ShoreSlab(e, &water, {c.x, w.min.y}, 0, s.x);
    ShoreSlab(e, &water, {c.x, w.max.y}, 180, s.x);
    ShoreSlab(e, &water, {w.min.x, c.y}, 90, s.y);
    ShoreSlab(e, &water, {w.max.x, c.y}, -90, s.y);

    // The surface is for the eye only: nothing stands or rolls on it.
    auto& surface = e.CreateObject(w.name.empty() ? "Lake" : w.name, &water);
    surface.GetTransform().SetPosition({c.x, w.surfaceY, c.y});
    surface.Add<engine::MeshRenderer>(engine::MakePlane(s.x, s.y, 1.0f), engine::Material::Water());

    // Just under it, the water's solid collider: wheels sink through it, so
    // the body of whatever comes in meets it (and the hazard hears that).
    auto& solid = e.CreateObject("WaterBody", &surface);
    solid.SetTag("Water");
    solid.GetTransform().SetPosition({c.x, w.surfaceY - kWaterColliderDepth - 0.5f, c.y});
    solid.Add<engine::BoxCollider>().SetSize({s.x, 1.0f, s.y});
    solid.Add<engine::NotDrivable>();
    out.waterColliders.push_back(&solid);

    auto& bed = e.CreateObject("LakeBed", &water);
    bed.GetTransform().SetPosition({c.x, w.surfaceY - w.depth, c.y});
    bed.Add<engine::MeshRenderer>(engine::MakeBox({s.x, 0.5f, s.y}), engine::Material::Colored(kLakeBed));
    bed.Add<engine::BoxCollider>().SetSize({s.x, 0.5f, s.y});
  }
}

void BuildCityEdge(engine::Engine& e, engine::SceneObject* root, const City& city) {
  auto& edge = e.CreateObject("CityEdge", root);
  // The outermost road edges, pavements included.
  float lo = 0, hi = 0;
  for (const auto& r : city.roads) {
    lo = std::min({lo, r.from.x, r.to.x, r.from.y, r.to.y});
    hi = std::max({hi, r.from.x, r.to.x, r.from.y, r.to.y});
  }
  const float outer = std::max(hi, -lo);
  const float ring = outer + city.pavementWidth + kRailThickness * 0.5f + 0.1f;
  // A guard rail all round, just beyond the outer pavements: every street
  // that ends at the rim ends at the rail.
  Rail(e, &edge, {-ring, -ring}, {ring, -ring});
  Rail(e, &edge, {-ring, ring}, {ring, ring});
  Rail(e, &edge, {-ring, -ring}, {-ring, ring});
  Rail(e, &edge, {ring, -ring}, {ring, ring});
  for (const auto& r : city.roads) {
    const bool alongX = std::abs(r.to.y - r.from.y) < std::abs(r.to.x - r.from.x);
    const float width = r.width + 2 * city.pavementWidth;
    for (Vec2 end : {r.from, r.to}) {
      const float along = alongX ? end.x : end.y;
      if (std::abs(std::abs(along) - outer) > 0.5f) continue;
      const float at = along > 0 ? ring : -ring;
      EndBarrier(e, &edge, alongX ? Vec3(at, kRailHeight - 0.3f, end.y) : Vec3(end.x, kRailHeight - 0.3f, at),
                 !alongX, width);
    }
  }
  // And a wall at the rim of the ground, for whatever gets past the rail.
  const float h = city.size * 0.5f, t = 3.0f;
  Solid(e, &edge, "RimWall", {0, kRimHeight * 0.5f, -h + t * 0.5f}, {city.size, kRimHeight, t}, kRimWall);
  Solid(e, &edge, "RimWall", {0, kRimHeight * 0.5f, h - t * 0.5f}, {city.size, kRimHeight, t}, kRimWall);
  Solid(e, &edge, "RimWall", {-h + t * 0.5f, kRimHeight * 0.5f, 0}, {t, kRimHeight, city.size}, kRimWall);
  Solid(e, &edge, "RimWall", {h - t * 0.5f, kRimHeight * 0.5f, 0}, {t, kRimHeight, city.size}, kRimWall);
}

}  // namespace content
