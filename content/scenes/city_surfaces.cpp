/*
 * Gives an already built city its textures by walking the object tree under the root and
 * recognising groups and pieces by name, so renaming one changes or drops its finish. Lay swaps
 * the texture on an existing material, while buildings also get a facade type and a wall colour.
 * Those choices come from hashing the building's index, with no random state, so they repeat on
 * every run. The facade getters look up bay, floor and window sizes by that same type number.
 */
#include "content/scenes/city_surfaces.h"

#include <string>

#include "content/art/surface_textures.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::Vec4;

namespace {

// Mirrors the renderer's facade table (bay width and floor height).
constexpr float kBays[engine::kFacadeTypes] = {3.2f, 2.4f, 4.0f, 1.6f, 3.0f, 3.6f, 2.8f, 3.4f};
constexpr float kFloors[engine::kFacadeTypes] = {3.2f, 3.0f, 3.4f, 3.6f, 3.0f, 3.3f, 3.3f, 3.1f};
// ...and its windows' glass (half width, sill, lintel).
constexpr FacadeWindowShape kWindows[engine::kFacadeTypes] = {
    {0.28f, 0.30f, 0.85f}, {0.20f, 0.25f, 0.82f}, {0.42f, 0.35f, 0.78f}, {0.47f, 0.06f, 0.97f},
    {0.26f, 0.32f, 0.76f}, {0.18f, 0.08f, 0.92f}, {0.40f, 0.40f, 0.70f}, {0.30f, 0.28f, 0.84f}};

// Wall colours that suit each finish: plaster in warm and cool pastels,
// brick in reds and browns, concrete and glass in greys and blues.
const Vec4 kPlaster[] = {{0.93f, 0.86f, 0.7f, 1}, {0.86f, 0.9f, 0.92f, 1}, {0.95f, 0.8f, 0.68f, 1},
                         {0.8f, 0.86f, 0.74f, 1}, {0.98f, 0.95f, 0.88f, 1}};
const Vec4 kBrick[] = {{0.72f, 0.38f, 0.28f, 1}, {0.6f, 0.33f, 0.26f, 1}, {0.78f, 0.55f, 0.4f, 1}};
const Vec4 kConcrete[] = {{0.72f, 0.73f, 0.74f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.8f, 0.78f, 0.74f, 1}};
const Vec4 kCurtain[] = {{0.5f, 0.6f, 0.7f, 1}, {0.55f, 0.62f, 0.62f, 1}};

// Scrambles the bits so that neighbouring indices give unrelated values. The multiplications wrap
// in 32 bits, which is well defined for unsigned numbers. Zero stays zero.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  return h ^ (h >> 16);
}

// Types 0, 5 and 7 fall through to plaster. Each modulus equals the length of its palette, so a
// colour added to a palette is picked only once the modulus grows too.
Vec4 WallColour(int type, uint32_t h) {
  switch (type) {
    case 1: case 4: return kBrick[h % 3];
    case 2: case 6: return kConcrete[h % 3];
    case 3: return kCurtain[h % 2];
    default: return kPlaster[h % 5];
  }
}

// Does nothing for a null object or one without a renderer or material. The material is changed in
// place, so any other renderer holding the same one changes with it.
void Lay(engine::SceneObject* o, SurfaceKind kind) {
  if (!o) return;
  if (auto* mr = o->Get<engine::MeshRenderer>(); mr && mr->material) mr->material->texture = SurfaceTexture(kind);
}

// Searching backwards from position 0 can match only at the very start, so the rest of the name is
// not scanned.
bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// The remainder is taken while the value is still unsigned, so the result always lies between 0
// and kFacadeTypes - 1.
int FacadeTypeOf(size_t building) { return int(Mix(uint32_t(building) * 2654435761u + 7u) % engine::kFacadeTypes); }
bool FacadeHasBalconies(int type) { return type == 5 || type == 7; }
// A type equal to kFacadeTypes wraps round to entry 0; a negative type would index before the
// table, so callers must not pass one.
float FacadeBay(int type) { return kBays[type % engine::kFacadeTypes]; }
float FacadeFloor(int type) { return kFloors[type % engine::kFacadeTypes]; }
FacadeWindowShape FacadeWindow(int type) { return kWindows[type % engine::kFacadeTypes]; }

void LayCitySurfaces(const CityObjects& objects) {
  engine::SceneObject* root = objects.root;
  if (!root) return;
  for (int i = 0; i < root->ChildCount(); ++i) {
    engine::SceneObject* o = root->Child(i);
    // The countryside to the horizon stays plain: its grain is too far away
    // to see, and it covers much of the frame.
    if (Starts(o->Name(), "Ground")) Lay(o, SurfaceKind::Grass);
    // The ground and the fields are drawn after what stands on them.
    if (Starts(o->Name(), "Ground") || o->Name() == "Countryside")
      if (auto* mr = o->Get<engine::MeshRenderer>(); mr && mr->material) mr->material->underlay = true;
  }
  if (engine::SceneObject* roads = root->ChildNamed("Roads"))
    for (int i = 0; i < roads->ChildCount(); ++i) {
      engine::SceneObject* road = roads->Child(i);
      Lay(road, SurfaceKind::Asphalt);
      for (int k = 0; k < road->ChildCount(); ++k) {
        engine::SceneObject* c = road->Child(k);
        // Any child not named Markings is treated as paving.
        Lay(c, c->Name() == "Markings" ? SurfaceKind::LanePaint : SurfaceKind::Paving);
      }
    }
  if (engine::SceneObject* pads = root->ChildNamed("Helipads"))
    for (int i = 0; i < pads->ChildCount(); ++i) {
      engine::SceneObject* pad = pads->Child(i);
      Lay(pad, SurfaceKind::Asphalt);
      for (int k = 0; k < pad->ChildCount(); ++k) Lay(pad->Child(k), SurfaceKind::LanePaint);
    }
  if (engine::SceneObject* water = root->ChildNamed("Water"))
    for (int i = 0; i < water->ChildCount(); ++i) {
      engine::SceneObject* w = water->Child(i);
      // Only direct children are visited, so the WaterBody collider beneath each lake surface is
      // not touched.
      if (w->Name() == "Shore" || w->Name() == "LakeBed")
        Lay(w, SurfaceKind::Sand);
      else
        Lay(w, SurfaceKind::Water);
    }
  if (engine::SceneObject* blocks = root->ChildNamed("Buildings"))
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      engine::SceneObject* b = blocks->Child(i);
      auto* mr = b->Get<engine::MeshRenderer>();
      if (!mr || !mr->material) continue;
      // The type follows the child's position under Buildings, and skipped children still count,
      // so reordering them changes the looks.
      const int type = FacadeTypeOf(size_t(i));
      engine::Material& m = *mr->material;
      m.surface = engine::Surface::Facade;
      m.facadeType = type;
      m.texture = SurfaceTexture(SurfaceKind::Walls);
      // The offset of 1000 gives the wall colour a different hash input from the roof shade below.
      m.color = WallColour(type, Mix(uint32_t(i) + 1000u));
      if (engine::SceneObject* roof = b->ChildNamed("Roof")) {
        Lay(roof, SurfaceKind::Roof);
        // The factor runs from 0.85 to 1.147, so the roof's red lies between about 0.39 and 0.53.
        if (auto* rm = roof->Get<engine::MeshRenderer>(); rm && rm->material)
          rm->material->color = Vec4(0.46f, 0.45f, 0.44f, 1) * (0.85f + 0.3f * float(Mix(uint32_t(i)) % 100) / 100.0f);
        // The shade factor scaled alpha as well, so it is set back to fully opaque.
        if (auto* rm = roof->Get<engine::MeshRenderer>(); rm && rm->material) rm->material->color.w = 1;
      }
    }
}

}  // namespace content
