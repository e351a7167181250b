/*
 * Fills the gameplay scene with ambient cars and pedestrians: one object carries the Traffic
 * component, which gets the road network, the ground heights and the points to keep clear before
 * the first figure is added. Each figure is a small tree of simple shapes whose origin is at
 * ground level, so it can be set straight onto a road or pavement. The shapes are built once and
 * shared, while materials are made for each figure.
 */
#include "content/scenes/gameplay/traffic_builder.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/levels/level_data.h"
#include "content/scenes/city_builder.h"
#include "engine/physics/colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "game/traffic/traffic.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

// Car picks from here with a literal modulo 7, so the length and that number must change together;
// car 7 gets the colour of car 0 again.
const Vec4 kCarColours[] = {{0.8f, 0.1f, 0.1f, 1},  {0.1f, 0.3f, 0.75f, 1}, {0.9f, 0.9f, 0.9f, 1},
                            {0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.55f, 0.3f, 1}, {0.85f, 0.7f, 0.15f, 1},
                            {0.55f, 0.55f, 0.6f, 1}};
// Tied in the same way to the modulo 6 in Person.
const Vec4 kClothes[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.25f, 0.6f, 0.3f, 1},
                         {0.9f, 0.75f, 0.2f, 1}, {0.5f, 0.3f, 0.6f, 1}, {0.3f, 0.3f, 0.32f, 1}};

struct Meshes {
  engine::MeshPtr body, cabin, wheels, person, head;
};

Meshes MakeMeshes() {
  Meshes m;
  m.body = engine::MakeBox({1.8f, 0.7f, 4.4f});
  m.cabin = engine::MakeBox({1.6f, 0.6f, 2.2f});
  // Four wheels in one mesh.
  auto wheels = std::make_shared<engine::Mesh>();
  // The cylinder's axis is upright, so each copy is first rolled 90 degrees about z to lay it
  // along x, then lifted by its radius, 0.33, so that it touches y = 0.
  auto wheel = engine::MakeCylinder(0.33f, 0.25f, 10);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.4f, 1.4f})
      wheels->Append(*wheel, glm::rotate(glm::translate(engine::Mat4(1), Vec3(x, 0.33f, z)), glm::radians(90.0f),
                                         Vec3(0, 0, 1)));
  wheels->Changed();
  m.wheels = wheels;
  m.person = engine::MakeCylinder(0.2f, 1.1f, 8);
  m.head = engine::MakeSphere(0.16f, 6, 8);
  return m;
}

engine::SceneObject& Car(engine::Engine& e, engine::SceneObject& parent, const Meshes& m, int i) {
  auto& car = e.CreateObject("AmbientCar" + std::to_string(i), &parent);
  // A solid box, so a player who drives into one feels (and hears) it.
  car.Add<engine::BoxCollider>().SetSize({1.8f, 1.3f, 4.4f}).SetCenter({0, 0.95f, 0});
  auto colour = engine::Material::Colored(kCarColours[i % 7]);
  auto& body = e.CreateObject("Body", &car);
  body.GetTransform().SetLocalPosition({0, 0.65f, 0});
  body.Add<engine::MeshRenderer>(m.body, colour);
  auto& cabin = e.CreateObject("Cabin", &car);
  cabin.GetTransform().SetLocalPosition({0, 1.3f, -0.2f});
  cabin.Add<engine::MeshRenderer>(m.cabin, engine::Material::Colored({0.25f, 0.32f, 0.4f, 1}));
  auto& wheels = e.CreateObject("Wheels", &car);
  wheels.Add<engine::MeshRenderer>(m.wheels, engine::Material::Colored({0.08f, 0.08f, 0.08f, 1}));
  return car;
}

// The body reaches from 0 to 1.1 and the head from 1.14 to 1.46. Unlike a car, a person gets no
// collider here.
engine::SceneObject& Person(engine::Engine& e, engine::SceneObject& parent, const Meshes& m, int i) {
  auto& p = e.CreateObject("Pedestrian" + std::to_string(i), &parent);
  auto& body = e.CreateObject("Body", &p);
  body.GetTransform().SetLocalPosition({0, 0.55f, 0});
  body.Add<engine::MeshRenderer>(m.person, engine::Material::Colored(kClothes[i % 6]));
  auto& head = e.CreateObject("Head", &p);
  head.GetTransform().SetLocalPosition({0, 1.3f, 0});
  head.Add<engine::MeshRenderer>(m.head, engine::Material::Colored({0.9f, 0.75f, 0.6f, 1}));
  return p;
}

}  // namespace

void BuildTraffic(engine::Engine& e, const City& city, const Catalogue& catalogue) {
  std::vector<TrafficRoad> roads;
  for (const auto& r : city.roads) roads.push_back({r.from, r.to, r.width});
  auto& root = e.CreateObject("Traffic");
  auto& t = root.Add<Traffic>();
  t.network = std::make_shared<RoadNetwork>(std::move(roads), city.pavementWidth);
  t.carY = kRoadTop;
  t.walkerY = kPavementTop;
  // Pedestrians keep away from wherever a level stops or starts.
  for (const LevelRecord& L : catalogue.levels) {
    // Helicopter levels add no points, not even their start.
    if (L.IsHelicopter()) continue;
    t.keepClear.push_back({L.startPos.x, L.startPos.z});
    if (L.hasBoarding) t.keepClear.push_back(L.boardingStop);
    for (const Zone* z : {&L.pickupZone, &L.destination, &L.parking, &L.switchZone})
      if (z->present) t.keepClear.push_back(z->center);
    if (L.destination.present) t.keepClear.push_back(L.destinationExit);
  }
  const Meshes meshes = MakeMeshes();
  auto& cars = e.CreateObject("AmbientCars", &root);
  for (int i = 0; i < TrafficCounts::kCars; ++i) t.AddCar(&Car(e, cars, meshes, i));
  auto& people = e.CreateObject("Pedestrians", &root);
  for (int i = 0; i < TrafficCounts::kWalkers; ++i) t.AddWalker(&Person(e, people, meshes, i));
}

}  // namespace content
