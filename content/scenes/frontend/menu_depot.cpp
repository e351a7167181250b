/*
 * Builds the menu's scenery from boxes, cylinders and spheres under two parent objects, "Depot"
 * and "City". Block places a box by its centre and full size, Surfaced makes a coloured material
 * with a texture on it, and BuildDepot lays out the yard first, then the ring of buildings and
 * trees. Coordinates are world ones even for children, so a lamp head repeats its pole's x and z.
 * The city's variety comes from sines and fractions of the index, not random numbers, so it looks
 * the same on each build.
 */
#include "content/scenes/frontend/menu_depot.h"

#include <cmath>

#include "content/art/surface_textures.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace content {

namespace {

using engine::Vec3;
using engine::Vec4;

engine::SceneObject& Block(engine::Engine& e, engine::SceneObject& parent, const char* name, Vec3 centre, Vec3 size,
                           engine::MaterialPtr mat) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetPosition(centre);
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), std::move(mat));
  return o;
}

engine::MaterialPtr Surfaced(Vec4 c, SurfaceKind k, bool lit = true) {
  auto m = engine::Material::Colored(c, lit);
  m->texture = SurfaceTexture(k);
  return m;
}

}  // namespace

void BuildDepot(engine::Engine& e, engine::SceneObject& scene) {
  auto& yard = e.CreateObject("Depot", &scene);
  // The apron under the vehicles, its bays marked out.
  Block(e, yard, "Apron", {-1, 0.01f, 0}, {34, 0.04f, 40}, Surfaced({0.34f, 0.34f, 0.36f, 1}, SurfaceKind::Asphalt));
  // The apron's top is at 0.01 + 0.02 = 0.03 and the paint spans 0.03 to 0.05, so the lines lie on
  // the asphalt instead of inside it.
  for (float x : {-12.0f, -6.0f, 0.0f, 6.0f})
    Block(e, yard, "BayLine", {x, 0.04f, 4}, {0.15f, 0.02f, 14}, Surfaced({0.95f, 0.85f, 0.3f, 1}, SurfaceKind::LanePaint, false));
  // The shed behind, its doors open on the yard.
  const float shedZ = 27, shedH = 9;
  auto walls = engine::Material::Facade({0.85f, 0.82f, 0.76f, 1}, 2);
  walls->texture = SurfaceTexture(SurfaceKind::Walls);
  Block(e, yard, "Shed", {-2, shedH * 0.5f, shedZ}, {36, shedH, 12}, walls);
  Block(e, yard, "ShedRoof", {-2, shedH + 0.2f, shedZ}, {37, 0.4f, 13}, Surfaced({0.45f, 0.47f, 0.5f, 1}, SurfaceKind::Roof));
  for (int i = 0; i < 3; ++i) {
    const float x = -13 + 11.0f * i;
    // The shed's front wall is at z = 27 - 6 = 21. Door, ribs, sign board and stripe each reach a
    // little further towards the yard (20.93, 20.875, 20.7, 20.655), since faces at the same depth
    // would flicker.
    Block(e, yard, "Door", {x, 2.8f, shedZ - 6.02f}, {8, 5.6f, 0.1f}, engine::Material::Painted({0.55f, 0.58f, 0.62f, 1}, 0.3f));
    for (float y = 0.5f; y < 5.6f; y += 0.5f)
      Block(e, yard, "DoorRib", {x, y, shedZ - 6.1f}, {8, 0.05f, 0.05f}, engine::Material::Colored({0.35f, 0.37f, 0.4f, 1}));
  }
  // The company's sign over the doors.
  Block(e, yard, "SignBoard", {-2, shedH - 1.2f, shedZ - 6.2f}, {18, 1.6f, 0.2f}, engine::Material::Painted({0.1f, 0.3f, 0.65f, 1}, 0.5f));
  Block(e, yard, "SignStripe", {-2, shedH - 1.2f, shedZ - 6.32f}, {16, 0.3f, 0.05f}, engine::Material::Colored({1, 0.8f, 0.15f, 1}, false));
  // Lamps round the yard.
  auto pole = engine::Material::Painted({0.3f, 0.31f, 0.33f, 1}, 0.3f);
  for (float x : {-17.0f, 15.0f})
    for (float z : {-18.0f, 18.0f}) {
      auto& p = e.CreateObject("YardLamp", &yard);
      p.GetTransform().SetPosition({x, 4, z});
      p.Add<engine::MeshRenderer>(engine::MakeCylinder(0.12f, 8, 10), pole);
      Block(e, p, "Lamp", {x, 8.05f, z}, {0.8f, 0.2f, 0.5f}, engine::Material::Colored({1, 0.95f, 0.75f, 1}, false));
    }

  // The city all round: blocks of the game's facade types, trees between.
  auto& city = e.CreateObject("City", &scene);
  // Indexed by facade type below, so it needs at least kFacadeTypes rows.
  const Vec4 kWalls[] = {{0.93f, 0.86f, 0.7f, 1}, {0.72f, 0.38f, 0.28f, 1}, {0.72f, 0.73f, 0.74f, 1},
                         {0.5f, 0.6f, 0.7f, 1},   {0.6f, 0.33f, 0.26f, 1},  {0.86f, 0.9f, 0.92f, 1},
                         {0.8f, 0.78f, 0.74f, 1}, {0.95f, 0.8f, 0.68f, 1}};
  const int n = 22;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2832f * i / n + 0.13f;
    const float r = 78 + 14 * std::sin(i * 2.3f);
    // The fractions scatter sizes within fixed bounds: width 16 to 22, height 12 to 42. For i = 1
    // the width is 16 + 6 * 0.618 = 19.7 and the height 12 + 30 * 0.577 = 29.3.
    const float w = 16 + 6 * std::fmod(i * 0.618f, 1.0f), d = 14, h = 12 + 30 * std::fmod(i * 0.377f + 0.2f, 1.0f);
    const int type = (i * 5 + 3) % engine::kFacadeTypes;
    auto m = engine::Material::Facade(kWalls[type], type);
    m->texture = SurfaceTexture(SurfaceKind::Walls);
    auto& b = Block(e, city, "Building", {std::sin(a) * r, h * 0.5f, std::cos(a) * r}, {w, h, d}, m);
    b.GetTransform().SetEulerAngles({0, glm::degrees(a), 0});
    // The roof repeats the building's position and turn in world terms; its centre at h + 0.15
    // with thickness 0.3 puts its underside on the walls' top.
    Block(e, b, "Roof", {std::sin(a) * r, h + 0.15f, std::cos(a) * r}, {w * 0.92f, 0.3f, d * 0.92f},
          Surfaced({0.45f, 0.44f, 0.43f, 1}, SurfaceKind::Roof))
        .GetTransform()
        .SetEulerAngles({0, glm::degrees(a), 0});
  }
  auto trunk = engine::Material::Colored({0.4f, 0.28f, 0.18f, 1});
  auto leaves = engine::Material::Colored({0.27f, 0.5f, 0.2f, 1});
  auto light = engine::Material::Colored({0.36f, 0.6f, 0.24f, 1});
  for (int i = 0; i < 16; ++i) {
    const float a = 6.2832f * (i + 0.5f) / 16, r = 52 + 6 * std::sin(i * 1.7f);
    const Vec3 at(std::sin(a) * r, 0, std::cos(a) * r);
    auto& t = e.CreateObject("Tree", &city);
    t.GetTransform().SetPosition(at + Vec3(0, 1.4f, 0));
    t.Add<engine::MeshRenderer>(engine::MakeCylinder(0.2f, 2.8f, 8), trunk);
    // Block's unit box is a throwaway: its mesh is replaced by a sphere, which saves a second
    // helper. The crown's bottom, 3.6 - 1.7 = 1.9, hides the trunk's end at 2.8.
    Block(e, t, "Crown", at + Vec3(0, 3.6f, 0), {1, 1, 1}, leaves).Get<engine::MeshRenderer>()->mesh =
        engine::MakeSphere(1.7f, 6, 9);
    Block(e, t, "Top", at + Vec3(0.3f, 4.8f, -0.2f), {1, 1, 1}, light).Get<engine::MeshRenderer>()->mesh =
        engine::MakeSphere(1.1f, 6, 9);
  }
}

}  // namespace content
