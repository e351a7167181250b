#include "content/scenes/time_of_day.h"

#include <cmath>

#include "content/art/lamp_glow_texture.h"
#include "content/scenes/city_dressing.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/game_play_controller.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

const DaylightLook kDay{
    /*zenith*/ {0.22f, 0.45f, 0.85f}, /*horizon*/ {0.72f, 0.82f, 0.92f}, /*sunDisc*/ {1.0f, 0.92f, 0.75f},
    /*clouds*/ 0.5f, /*hazeStart*/ 120.0f, /*hazeDensity*/ 0.0022f,
    /*sunAngles*/ {50, -30, 0}, /*sunColour*/ {1.0f, 0.97f, 0.9f}, /*sunIntensity*/ 1.0f,
    /*ambient*/ {0.35f, 0.38f, 0.42f}, /*groundAmbient*/ {0.21f, 0.21f, 0.2f}};

// The sun a hand above the roofs, the sky deep blue overhead and
// glowing orange low down; the city lit mostly by a dim, bluish sky.
const DaylightLook kDusk{
    /*zenith*/ {0.09f, 0.12f, 0.3f}, /*horizon*/ {0.78f, 0.46f, 0.34f}, /*sunDisc*/ {1.0f, 0.55f, 0.25f},
    /*clouds*/ 0.35f, /*hazeStart*/ 90.0f, /*hazeDensity*/ 0.0026f,
    /*sunAngles*/ {9, -75, 0}, /*sunColour*/ {1.0f, 0.58f, 0.36f}, /*sunIntensity*/ 0.5f,
    /*ambient*/ {0.15f, 0.16f, 0.24f}, /*groundAmbient*/ {0.08f, 0.07f, 0.08f}};

struct GlowTuning {
  float haloAlpha = 0.85f;  // opacity of a halo's core; the glow picture fades it to nothing at the rim
  float dayShade = 0.85f;   // lamps by day: lit glass this share of the glow's colour
};
constexpr GlowTuning kGlow;
constexpr float kPi = 3.14159265f;

void Quad(engine::Mesh& m, Vec3 c, Vec3 a, Vec3 b, Vec3 n) {
  const uint32_t base = uint32_t(m.vertices.size());
  m.vertices.push_back({c - a - b, n, {0, 0}});
  m.vertices.push_back({c + a - b, n, {1, 0}});
  m.vertices.push_back({c + a + b, n, {1, 1}});
  m.vertices.push_back({c - a + b, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

const DaylightLook& LookOf(TimeOfDay t) { return t == TimeOfDay::Dusk ? kDusk : kDay; }

void ApplyLook(const DaylightLook& look, engine::Sky* sky, engine::Light* sun) {
  if (sky) {
    sky->zenith = look.zenith;
    sky->horizon = look.horizon;
    sky->sun = look.sunDisc;
    sky->clouds = look.clouds;
    sky->hazeStart = look.hazeStart;
    sky->hazeDensity = look.hazeDensity;
  }
  if (sun) {
    sun->GetTransform().SetEulerAngles(look.sunAngles);
    sun->color = look.sunColour;
    sun->intensity = look.sunIntensity;
    sun->ambient = look.ambient;
    sun->groundAmbient = look.groundAmbient;
  }
}

void LampGlow::Switch(bool glowing) {
  glowing_ = glowing;
  if (lamp) {
    lamp->lit = !glowing;
    lamp->color = glowing ? glowColour : dayColour;
  }
  ShowHalos();
}

void LampGlow::HoldBackHalos(bool held) {
  if (held == held_) return;
  held_ = held;
  ShowHalos();
}

void LampGlow::ShowHalos() {
  for (auto& h : halos)
    if (h) h->SetActive(glowing_ && !held_);
}

bool LampGlow::Moves() const {
  for (const auto& h : halos)
    if (h && h->GetTransform().Parent() == &GetTransform()) return true;
  return false;
}

namespace {

LampGlow& Lamp(engine::Engine& e, engine::SceneObject& o, Vec4 colour, const engine::MeshPtr& halo, float scale) {
  auto& g = o.Add<LampGlow>();
  if (auto* mr = o.Get<engine::MeshRenderer>()) g.lamp = mr->material;
  g.glowColour = colour;
  g.dayColour = Vec4(Vec3(colour) * kGlow.dayShade, colour.a);
  if (halo && DrawsFrames(e)) {
    auto& h = e.CreateObject("Halo", &o);
    h.GetTransform().SetLocalScale(Vec3(scale));
    h.Add<engine::MeshRenderer>(halo, HaloMaterial(colour));
    h.SetActive(false);
    g.halos.push_back(&h);
  }
  // Left as built (glowing, no halo) until a scene's time of day sets it:
  // the menus' vehicles keep their look.
  return g;
}

}  // namespace

LampGlow& MakeLamp(engine::Engine& e, engine::SceneObject& o, Vec4 colour, float haloSize) {
  static const engine::MeshPtr unit = HaloMesh(1.0f);
  return Lamp(e, o, colour, haloSize > 0 ? unit : nullptr, haloSize);
}

LampGlow& MakeLamp(engine::Engine& e, engine::SceneObject& o, Vec4 colour, const engine::MeshPtr& halo) {
  return Lamp(e, o, colour, halo, 1.0f);
}

engine::MeshPtr HaloMesh(float size) {
  // Upright squares only: a vehicle's lamps are seen from behind, ahead or
  // the side, and a flat one would cover the road round them for nothing.
  auto m = std::make_shared<engine::Mesh>();
  const float h = size * 0.5f;
  Quad(*m, {0, 0, 0}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  Quad(*m, {0, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  m->Changed();
  return m;
}

engine::MaterialPtr HaloMaterial(Vec4 colour) {
  auto m = engine::Material::Colored({colour.r, colour.g, colour.b, kGlow.haloAlpha}, false);
  m->transparent = true;
  m->texture = LampGlowTexture();
  return m;
}

void AppendHalo(engine::Mesh& into, Vec3 at, float size) {
  const float h = size * 0.5f;
  Quad(into, at, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  Quad(into, at, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  Quad(into, at, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
}

void AppendPool(engine::Mesh& into, Vec3 at, float size) {
  // An octagon round the disc of light: the square's empty corners would
  // cost blended pixels for nothing.
  const float h = size * 0.5f, r = h / std::cos(kPi / 8);
  const uint32_t base = uint32_t(into.vertices.size());
  into.vertices.push_back({at, {0, 1, 0}, {0.5f, 0.5f}});
  for (int i = 0; i < 8; ++i) {
    const float a = (i + 0.5f) * kPi / 4;
    const Vec3 d(std::cos(a) * r, 0, std::sin(a) * r);
    into.vertices.push_back({at + d, {0, 1, 0}, {0.5f + d.x / size, 0.5f + d.z / size}});
  }
  for (uint32_t i = 0; i < 8; ++i) into.indices.insert(into.indices.end(), {base, base + 1 + (i + 1) % 8, base + 1 + i});
}

void TimeOfDaySwitch::OnFrame() {
  if (!controller_) controller_ = GetEngine().FindFirst<GamePlayController>();
  const int level = controller_ ? controller_->currentLevel : -1;
  if (level != applied_) {
    applied_ = level;
    Show(level >= 0 && level < int(byLevel.size()) ? byLevel[size_t(level)] : TimeOfDay::Day);
  }
  // Twice a second is soon enough for a vehicle brought out of the depot.
  if (!vehicleLamps_.empty() && frames_++ % 30 == 0) HalosWhereVehiclesAre();
}

void TimeOfDaySwitch::Show(TimeOfDay t) {
  shown_ = t;
  ShowTimeOfDay(GetEngine(), t);
  vehicleLamps_.clear();
  for (LampGlow* g : GetEngine().FindAllIncludingInactive<LampGlow>())
    if (g->Moves()) {
      g->HoldBackHalos(false);
      if (t == TimeOfDay::Dusk) vehicleLamps_.push_back(g);
    }
  frames_ = 0;
}

void TimeOfDaySwitch::HalosWhereVehiclesAre() {
  for (auto& g : vehicleLamps_) {
    if (!g) continue;
    const Vec3 p = g->GetTransform().Position();
    g->HoldBackHalos(std::abs(p.x) > playArea || std::abs(p.z) > playArea);
  }
}

void ShowTimeOfDay(engine::Engine& e, TimeOfDay t) {
  ApplyLook(LookOf(t), e.FindFirst<engine::Sky>(), e.FindFirst<engine::Light>());
  for (LampGlow* g : e.FindAllIncludingInactive<LampGlow>()) g->Switch(t == TimeOfDay::Dusk);
}

void AddTimeOfDay(engine::Engine& e, engine::SceneObject& sun, const Catalogue& catalogue, const City& city) {
  if (!DrawsFrames(e)) return;
  auto& s = sun.Add<TimeOfDaySwitch>();
  s.playArea = city.size * 0.5f + 40.0f;  // the rim's rails and a helicopter's overshoot
  for (const LevelRecord& L : catalogue.levels) {
    if (L.index < 0) continue;
    if (s.byLevel.size() <= size_t(L.index)) s.byLevel.resize(size_t(L.index) + 1, TimeOfDay::Day);
    s.byLevel[size_t(L.index)] = L.timeOfDay;
  }
}

}  // namespace content
