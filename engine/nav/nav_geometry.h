// How level authors mark what the navmesh is baked from.
//
//   auto& ground = CreateObject("Pavement");
//   ground.GetTransform().SetPosition({0, 0, 0});
//   ground.Add<NavWalkable>().SetBox({0, -0.1f, 0}, {40, 0.2f, 3});   // top face at y = 0
//   CreateObject("Kiosk").Add<NavObstacle>().SetBox({0, 1, 0}, {2, 2, 2});
//
// Shapes are in the object's local space; the bake takes the world pose from
// the transform at bake time. Only pieces on active objects with the
// component enabled are baked.
//
// Vehicle floors: a walkable piece that is a child of a vehicle is baked
// where the vehicle stands at bake time. Build the level with the vehicle at
// its boarding pose (the stop), or call NavMesh::Rebake() once it stands
// where passengers walk in or out.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Triangles in world space, the input of a bake.
struct NavTriangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  void AddBox(const Mat4& world, const Vec3& center, const Vec3& size);
  void Append(const Mat4& world, const std::vector<Vec3>& vertices, const std::vector<int>& indices);
};

// Surfaces agents may walk on. Steep faces (above the bake's slope limit)
// are not walkable but still block, so a box is a floor with sides.
class NavWalkable : public Component {
 public:
  enum class Shape { Box, Triangles };

  NavWalkable& SetBox(const Vec3& center, const Vec3& size);
  // Either winding; faces are turned to face up.
  NavWalkable& SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
  // Appends this piece in world space.
  void Collect(NavTriangles& out) const;

  Shape shape = Shape::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// A box nobody walks through or on (buildings, walls, seats). Agents keep
// their radius away from it.
class NavObstacle : public Component {
 public:
  NavObstacle& SetBox(const Vec3& center, const Vec3& size);
  // The box's eight corners in world space.
  void Corners(Vec3 out[8]) const;

  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

}  // namespace engine
