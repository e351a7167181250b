/*
 * Fills the city with cars and pedestrians and hands them to the Traffic component that moves
 * them. BuildTraffic first makes one road network, shared by Traffic and its signals, and lists
 * the spots walkers keep clear of. It then builds one set of meshes, and Car and Person assemble
 * each figure from those shared meshes with materials of its own. A figure's looks follow from its
 * index alone, so every run gives the same crowd. Models have their origin at ground level, which
 * lets Traffic place them by the height of the road or pavement.
 */
#include "content/scenes/gameplay/traffic_builder.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/levels/level_data.h"
#include "content/art/face_texture.h"
#include "content/art/surface_textures.h"
#include "content/scenes/city_builder.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/time_of_day.h"
#include "engine/physics/colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "game/traffic/traffic.h"
#include "game/traffic/traffic_signals.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

// Picked with i % 7, and the clothes below with % 6; those divisors are written out where they are
// used, so they have to change along with the lists.
const Vec4 kCarColours[] = {{0.8f, 0.1f, 0.1f, 1},  {0.1f, 0.3f, 0.75f, 1}, {0.9f, 0.9f, 0.9f, 1},
                            {0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.55f, 0.3f, 1}, {0.85f, 0.7f, 0.15f, 1},
                            {0.55f, 0.55f, 0.6f, 1}};
const Vec4 kClothes[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.25f, 0.6f, 0.3f, 1},
                         {0.9f, 0.75f, 0.2f, 1}, {0.5f, 0.3f, 0.6f, 1}, {0.3f, 0.3f, 0.32f, 1}};

// Three ambient models built like the player's vehicles: rounded panels
// with a clear coat, glass that mirrors the sky, tyres and rims, lamps.
struct CarModel {
  const char* name;
  Vec3 body;        // lower body size
  Vec3 cabin;       // glasshouse size
  float cabinZ;     // its offset along the car
  float wheelZ;     // axle distance from the middle
};
const CarModel kModels[] = {{"Hatchback", {1.75f, 0.72f, 4.0f}, {1.55f, 0.62f, 2.1f}, -0.35f, 1.3f},
                            {"Saloon", {1.8f, 0.68f, 4.5f}, {1.55f, 0.58f, 2.2f}, -0.15f, 1.45f},
                            {"Van", {1.9f, 0.9f, 4.6f}, {1.8f, 0.9f, 3.3f}, -0.45f, 1.5f}};
// Sizes the mesh arrays and bounds the model index, so it has to equal the number of entries in
// kModels.
constexpr int kModelCount = 3;

struct Meshes {
  engine::MeshPtr body[kModelCount], cabin[kModelCount], tyres[kModelCount], rims[kModelCount],
      headLamps[kModelCount], tailLamps[kModelCount];
  engine::MeshPtr torso, legs, skirt, arms, hands, head, hair, cap;
};

// Pieces of one kind merged into a mesh shared by every car of a model.
engine::MeshPtr Merged(const engine::MeshPtr& piece, std::initializer_list<engine::Mat4> at) {
  auto m = std::make_shared<engine::Mesh>();
  for (const engine::Mat4& t : at) m->Append(*piece, t);
  // Comes after the last Append, since it marks the vertices gathered above as new content.
  m->Changed();
  return m;
}

engine::Mat4 At(Vec3 p) { return glm::translate(engine::Mat4(1), p); }
// Cylinders are made standing along y; the quarter turn about z lays them along x, the axle. The
// turn is applied before the move, so the wheel spins round its own centre and not round the car's
// origin.
engine::Mat4 Wheel(Vec3 p) { return glm::rotate(At(p), glm::radians(90.0f), Vec3(0, 0, 1)); }

Meshes MakeMeshes() {
  Meshes m;
  for (int i = 0; i < kModelCount; ++i) {
    const CarModel& c = kModels[i];
    // One step round each edge: two dozen of them on screen at once.
    m.body[i] = engine::MakeRoundedBox(c.body, 0.16f, 1);
    m.cabin[i] = engine::MakeRoundedBox(c.cabin, 0.2f, 1);
    // 0.12 is half the tyre's width, which sets its outer face flush with the body: on the
    // hatchback the centre is at 0.755 and the face at 0.875. The rim is 0.02 wider than the tyre,
    // so it shows 0.01 proud of it. A centre height equal to the tyre's radius puts the tread at y
    // 0.
    const float x = c.body.x * 0.5f - 0.12f, z = c.wheelZ;
    auto tyre = engine::MakeCylinder(0.33f, 0.24f, 8), rim = engine::MakeCylinder(0.2f, 0.26f, 6);
    m.tyres[i] = Merged(tyre, {Wheel({-x, 0.33f, z}), Wheel({x, 0.33f, z}), Wheel({-x, 0.33f, -z}), Wheel({x, 0.33f, -z})});
    m.rims[i] = Merged(rim, {Wheel({-x, 0.33f, z}), Wheel({x, 0.33f, z}), Wheel({-x, 0.33f, -z}), Wheel({x, 0.33f, -z})});
    auto lamp = engine::MakeBox({0.36f, 0.16f, 0.05f});
    // Half the car's length plus 0.01 leaves most of the lamp's 0.05 depth standing out of the
    // bodywork.
    const float lx = c.body.x * 0.5f - 0.3f, ly = 0.75f, lz = c.body.z * 0.5f + 0.01f;
    m.headLamps[i] = Merged(lamp, {At({-lx, ly, lz}), At({lx, ly, lz})});
    m.tailLamps[i] = Merged(lamp, {At({-lx, ly, -lz}), At({lx, ly, -lz})});
  }
  // People: a torso, two legs (or a skirt), arms with hands, a head with hair or a cap.
  // Few vertices each: three dozen people walk the pavements.
  m.torso = engine::MakeBox({0.42f, 0.58f, 0.24f});
  auto leg = engine::MakeBox({0.15f, 0.78f, 0.17f});
  // Legs, arms and hands have their places built into the mesh, with the soles at y 0, so Person
  // adds these pieces without an offset. The torso, skirt, head, hair and cap are centred on their
  // own origin and need one.
  m.legs = Merged(leg, {At({-0.1f, 0.39f, 0}), At({0.1f, 0.39f, 0})});
  m.skirt = engine::MakeCylinder(0.24f, 0.5f, 8);
  auto arm = engine::MakeBox({0.11f, 0.55f, 0.12f});
  m.arms = Merged(arm, {At({-0.27f, 1.2f, 0}), At({0.27f, 1.2f, 0})});
  auto hand = engine::MakeBox({0.09f, 0.1f, 0.09f});
  m.hands = Merged(hand, {At({-0.27f, 0.9f, 0.01f}), At({0.27f, 0.9f, 0.01f})});
  m.head = engine::MakeSphere(0.13f, 4, 6);
  m.hair = engine::MakeSphere(0.14f, 3, 6);
  m.cap = engine::MakeCylinder(0.15f, 0.07f, 8);
  return m;
}

engine::SceneObject& Piece(engine::Engine& e, engine::SceneObject& parent, const char* name,
                           const engine::MeshPtr& mesh, engine::MaterialPtr mat, Vec3 at = Vec3(0)) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  o.Add<engine::MeshRenderer>(mesh, std::move(mat));
  return o;
}

engine::SceneObject& Car(engine::Engine& e, engine::SceneObject& parent, const Meshes& m, int i) {
  auto& car = e.CreateObject("AmbientCar" + std::to_string(i), &parent);
  // A solid box, so a player who drives into one feels (and hears) it.
  car.Add<engine::BoxCollider>().SetSize({1.8f, 1.3f, 4.4f}).SetCenter({0, 0.95f, 0});
  // Since i * 7 leaves the same remainder as i, each run of three cars holds all three models, and
  // i / 3 shifts the order from run to run: 0 1 2, then 1 2 0, then 2 0 1.
  const int model = (i * 7 + i / 3) % kModelCount;
  const CarModel& c = kModels[model];
  // The body's underside is 0.3 above the road. The cabin below is sunk 0.04 into the body so that
  // no gap shows between them: on the hatchback the body ends at 1.02 and the cabin starts at
  // 0.98.
  Piece(e, car, "Body", m.body[model], engine::Material::Painted(kCarColours[i % 7], 0.6f),
        {0, 0.3f + c.body.y * 0.5f, 0});
  Piece(e, car, "Cabin", m.cabin[model], engine::Material::Painted({0.16f, 0.22f, 0.28f, 1}, 0.95f),
        {0, 0.3f + c.body.y + c.cabin.y * 0.5f - 0.04f, c.cabinZ});
  auto rubber = engine::Material::Painted({0.09f, 0.09f, 0.09f, 1}, 0.06f);
  if (DrawsFrames(e)) {
    rubber->texture = SurfaceTexture(SurfaceKind::Tyre);
    rubber->color = {0.2f, 0.2f, 0.21f, 1};
  }
  Piece(e, car, "Wheels", m.tyres[model], rubber);
  Piece(e, car, "Rims", m.rims[model], engine::Material::Painted({0.72f, 0.73f, 0.76f, 1}, 0.9f));
  const Vec4 head{1.0f, 0.97f, 0.85f, 1}, tail{0.85f, 0.08f, 0.06f, 1};
  auto& heads = Piece(e, car, "HeadLamps", m.headLamps[model], engine::Material::Colored(head, false));
  auto& tails = Piece(e, car, "TailLamps", m.tailLamps[model], engine::Material::Colored(tail, false));
  // Their lamps glow at dusk without halos: two dozen cars' blended halos
  // would cost more of the frame than all the rest of dusk.
  if (DrawsFrames(e)) {
    MakeLamp(e, heads, head, 0.0f);
    MakeLamp(e, tails, tail, 0.0f);
  }
  return car;
}

// Clothing styles: trousers and a top, a skirt, a coat to the knee; some
// wear a cap.
engine::SceneObject& Person(engine::Engine& e, engine::SceneObject& parent, const Meshes& m, int i) {
  static const Vec4 kSkin[] = {{0.93f, 0.78f, 0.64f, 1}, {0.78f, 0.58f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1}};
  static const Vec4 kHair[] = {{0.12f, 0.1f, 0.08f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.75f, 0.65f, 0.4f, 1},
                               {0.6f, 0.6f, 0.6f, 1}};
  static const Vec4 kTrousers[] = {{0.15f, 0.2f, 0.35f, 1}, {0.25f, 0.25f, 0.27f, 1}, {0.45f, 0.38f, 0.28f, 1}};
  auto& p = e.CreateObject("Pedestrian" + std::to_string(i), &parent);
  const int style = i % 3;
  const auto matt = [](Vec4 c) { return engine::Material::Colored(c); };
  // Skin changes every second person and the top with each one, so the two don't run in step.
  const Vec4 top = kClothes[i % 6], skin = kSkin[(i / 2) % 3];
  Piece(e, p, "Body", m.torso, matt(top), {0, 1.12f, 0});
  if (style == 1) {
    // Bare legs, a shade darker than the skin. The skirt's colour is three places on from the
    // top's in a list of six, so the two never match: person 4 has top 4 and skirt 1.
    Piece(e, p, "Legs", m.legs, matt(skin * 0.95f + Vec4(0, 0, 0, 0.05f)));
    Piece(e, p, "Skirt", m.skirt, matt(kClothes[(i + 3) % 6]), {0, 0.6f, 0});
  } else {
    Piece(e, p, "Legs", m.legs, matt(kTrousers[i % 3]));
  }
  // The coat's lower half is the skirt mesh set higher, from 0.47 to 0.97, overlapping the torso
  // that begins at 0.83.
  if (style == 2) Piece(e, p, "Coat", m.skirt, matt(top * 0.8f + Vec4(0, 0, 0, 0.2f)), {0, 0.72f, 0});
  Piece(e, p, "Arms", m.arms, matt(top));
  Piece(e, p, "Hands", m.hands, matt(skin));
  // Asked for separately from the hands' material, because the face texture is set on it below.
  auto face = matt(skin);
  if (DrawsFrames(e)) face->texture = FaceTexture(i);
  Piece(e, p, "Head", m.head, std::move(face), {0, 1.56f, 0});
  if (i % 4 == 3)
    Piece(e, p, "Cap", m.cap, matt(kClothes[(i + 1) % 6]), {0, 1.66f, 0});
  else
    Piece(e, p, "Hair", m.hair, matt(kHair[i % 4]), {0, 1.6f, -0.02f});
  return p;
}

}  // namespace

void BuildTraffic(engine::Engine& e, const City& city, const Catalogue& catalogue) {
  std::vector<TrafficRoad> roads;
  for (const auto& r : city.roads) roads.push_back({r.from, r.to, r.width});
  auto& root = e.CreateObject("Traffic");
  auto& t = root.Add<Traffic>();
  // Traffic and TrafficSignals hold the same network, so cars and lights agree on the roads.
  t.network = std::make_shared<RoadNetwork>(std::move(roads), city.pavementWidth);
  auto& lights = root.Add<TrafficSignals>();
  lights.network = t.network;
  t.signals = &lights;
  t.carY = kRoadTop;
  t.walkerY = kPavementTop;
  // Pedestrians keep away from wherever a level stops or starts.
  for (const LevelRecord& L : catalogue.levels) {
    // Helicopter levels add no spots at all.
    if (L.IsHelicopter()) continue;
    // Spots are on the ground plane: x and z, with the height dropped. Places used by several
    // levels are simply listed again.
    t.keepClear.push_back({L.startPos.x, L.startPos.z});
    if (L.hasBoarding) t.keepClear.push_back(L.boardingStop);
    for (const Zone* z : {&L.pickupZone, &L.destination, &L.parking, &L.switchZone})
      if (z->present) t.keepClear.push_back(z->center);
    // The exit point counts only when the level has a destination.
    if (L.destination.present) t.keepClear.push_back(L.destinationExit);
  }
  // Made once for all figures; the renderers keep the meshes in use after this local set is gone.
  const Meshes meshes = MakeMeshes();
  auto& cars = e.CreateObject("AmbientCars", &root);
  for (int i = 0; i < TrafficCounts::kCars; ++i) t.AddCar(&Car(e, cars, meshes, i));
  auto& people = e.CreateObject("Pedestrians", &root);
  for (int i = 0; i < TrafficCounts::kWalkers; ++i) t.AddWalker(&Person(e, people, meshes, i));
}

}  // namespace content
