// Test scenery: a flat road mesh and a bus and a jeep built the way the
// game's scenes build them (colliders on the root, origin low).
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"

namespace engine::testing {

// A flat square of triangles at y = 0, 20 m cells.
inline SceneObject& FlatRoad(Engine& e, float half = 400.0f) {
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  // The default half of 400 gives 40 cells a side. A half that is no multiple of 10 is cut down to
  // whole cells, leaving the +X and +Z edges short.
  const int cells = static_cast<int>(half * 2 / 20.0f);
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) v.push_back({-half + x * 20.0f, 0.0f, -half + z * 20.0f});
  // One more vertex than cells in each line, so 41 by default.
  const uint32_t row = cells + 1;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // a and b lie on the near edge, c and d one row further along +Z. The order a, c, b and b,
      // c, d makes both triangles face up.
      const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  auto& road = e.CreateObject("Road");
  road.Add<MeshCollider>().SetMesh(std::move(v), std::move(idx));
  return road;
}

inline RoadVehicle& MakeBus(Engine& e, Vec3 at) {
  auto& bus = e.CreateObject("Bus");
  bus.GetTransform().SetPosition(at);
  // The box bottom is 1.6 - 1.2 = 0.4 m above the origin, which keeps the body clear of the road
  // while the wheels carry it.
  bus.Add<BoxCollider>().SetSize({2.5f, 2.4f, 11.0f}).SetCenter({0, 1.6f, 0});
  auto& v = bus.Add<RoadVehicle>();
  v.tuning = VehicleTuning::Bus();
  // Left side first, front before rear, so index 0 is the front left wheel; the tyre test depends
  // on this order.
  for (float x : {-1.05f, 1.05f}) {
    v.AddWheel({.position = {x, 0.4f, 3.6f}, .radius = 0.5f, .steered = true});
    v.AddWheel({.position = {x, 0.4f, -3.4f}, .radius = 0.5f, .driven = true, .handbrake = true});
  }
  auto& cam = bus.Add<VehicleCameraSettings>();
  cam.distance = 14.0f;
  cam.height = 5.0f;
  return v;
}

inline RoadVehicle& MakeJeep(Engine& e, Vec3 at) {
  auto& jeep = e.CreateObject("Jeep");
  jeep.GetTransform().SetPosition(at);
  jeep.Add<BoxCollider>().SetSize({1.8f, 1.3f, 4.0f}).SetCenter({0, 0.9f, 0});
  auto& v = jeep.Add<RoadVehicle>();
  v.tuning = VehicleTuning::Jeep();
  // All four wheels are driven, but only the front pair steers and only the rear pair has the
  // handbrake.
  for (float x : {-0.8f, 0.8f}) {
    v.AddWheel({.position = {x, 0.3f, 1.35f}, .radius = 0.4f, .steered = true, .driven = true});
    v.AddWheel({.position = {x, 0.3f, -1.35f}, .radius = 0.4f, .driven = true, .handbrake = true});
  }
  jeep.Add<VehicleCameraSettings>();
  return v;
}

}  // namespace engine::testing
