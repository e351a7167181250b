#include "engine/nav/nav_geometry.h"

#include "engine/core/scene_object.h"

namespace engine {

namespace {
Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Corner i of a box: bit 0 = +x, bit 1 = +y, bit 2 = +z.
Vec3 Corner(const Vec3& c, const Vec3& s, int i) {
  Vec3 h = s * 0.5f;
  return c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
}
}  // namespace

void NavTriangles::AddBox(const Mat4& world, const Vec3& center, const Vec3& size) {
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) vertices.push_back(Apply(world, Corner(center, size, i)));
  // The top faces up; the sides are steep and never walkable. No bottom:
  // what lies under a floor piece is never walked on, and rasterizing it
  // would double the cost of a large ground box.
  static const int faces[10][3] = {{2, 6, 7}, {2, 7, 3},   // top (+y)
                                   {0, 4, 6}, {0, 6, 2},   // -x
                                   {1, 3, 7}, {1, 7, 5},   // +x
                                   {0, 2, 3}, {0, 3, 1},   // -z
                                   {4, 5, 7}, {4, 7, 6}};  // +z
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) indices.push_back(base + f[k]);
}

void NavTriangles::Append(const Mat4& world, const std::vector<Vec3>& verts,
                          const std::vector<int>& idx) {
  int base = static_cast<int>(vertices.size());
  for (const Vec3& v : verts) vertices.push_back(Apply(world, v));
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    int a = idx[i], b = idx[i + 1], c = idx[i + 2];
    int n = static_cast<int>(verts.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // skip bad indices
    // Authors need not care about winding: a floor faces up either way.
    Vec3 na = vertices[base + a], nb = vertices[base + b], nc = vertices[base + c];
    if (glm::cross(nb - na, nc - na).y < 0) std::swap(b, c);
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
  }
}

NavWalkable& NavWalkable::SetBox(const Vec3& c, const Vec3& s) {
  shape = Shape::Box;
  center = c;
  size = s;
  return *this;
}

NavWalkable& NavWalkable::SetTriangles(std::vector<Vec3> v, std::vector<int> i) {
  shape = Shape::Triangles;
  vertices = std::move(v);
  indices = std::move(i);
  return *this;
}

void NavWalkable::Collect(NavTriangles& out) const {
  Mat4 world = Object().GetTransform().WorldMatrix();
  if (shape == Shape::Box) out.AddBox(world, center, size);
  else out.Append(world, vertices, indices);
}

NavObstacle& NavObstacle::SetBox(const Vec3& c, const Vec3& s) {
  center = c;
  size = s;
  return *this;
}

void NavObstacle::Corners(Vec3 out[8]) const {
  Mat4 world = Object().GetTransform().WorldMatrix();
  for (int i = 0; i < 8; ++i) out[i] = Apply(world, Corner(center, size, i));
}

}  // namespace engine
