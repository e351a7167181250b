/*
 * Builds primitive meshes on the CPU and hands them out as shared pointers. The flat shapes go
 * through AddQuad and AddTriangle, which settle the winding from a given normal, while the curved
 * ones fill rings or grids of vertices and test their faces against an outward direction. Each
 * builder calls Done, so the bounds are set before the mesh leaves. Boxes, cylinders and spheres
 * then pass through Tagged, which records how they scale a unit shape, and UnitMeshFor turns such
 * a record into one cached mesh per kind and detail.
 */
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <map>
#include <tuple>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A quad a, b, c, d (in order round its edge) facing along normal n; the
// triangles are wound so that cross(b - a, c - a) points along n.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = {1, 1}) {
  // Swapping b and d keeps the corners in order round the edge and only reverses the direction.
  // For a 10 x 10 MakePlane the cross is (0, -100, 0) against a normal of +Y, so the swap happens.
  if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(b, d);
  const uint32_t i = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec2(0, 0) * uvScale});
  m.vertices.push_back({b, n, Vec2(1, 0) * uvScale});
  m.vertices.push_back({c, n, Vec2(1, 1) * uvScale});
  m.vertices.push_back({d, n, Vec2(0, 1) * uvScale});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  // Exchanging two corners of a triangle reverses its winding.
  if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(b, c);
  const uint32_t i = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {0, 1}});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

// An axis-aligned box from lo to hi.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi) {
  // Corners 0 to 3 go round the low z face, 4 to 7 round the high z face in the same order, so p[i
  // + 4] lies straight across from p[i].
  const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  // Each face gets four vertices of its own, 24 in all, because the normals differ where faces
  // meet and shared corners would blur the edges.
  AddQuad(m, p[0], p[1], p[2], p[3], {0, 0, -1});
  AddQuad(m, p[5], p[4], p[7], p[6], {0, 0, 1});
  AddQuad(m, p[4], p[0], p[3], p[7], {-1, 0, 0});
  AddQuad(m, p[1], p[5], p[6], p[2], {1, 0, 0});
  AddQuad(m, p[3], p[2], p[6], p[7], {0, 1, 0});
  AddQuad(m, p[4], p[5], p[1], p[0], {0, -1, 0});
}

// Has to run before Tagged: Changed clears the unit shape, so a tag set earlier would be lost.
MeshPtr Done(MeshPtr m) {
  m->Changed();
  return m;
}

// kNone is 0, the default of UnitShape::kind, so an untagged mesh reads as having no unit shape.
enum UnitKind { kNone, kUnitBox, kUnitCylinder, kUnitSphere };

MeshPtr Tagged(MeshPtr m, int kind, int a, int b, Vec3 scale) {
  // A zero scale has no inverse for the normals: keep such meshes as they are.
  if (scale.x > 1e-6f && scale.y > 1e-6f && scale.z > 1e-6f) m->SetUnitShape({kind, a, b, scale});
  return m;
}

}  // namespace

MeshPtr MakeBox(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  AddBox(*m, -size * 0.5f, size * 0.5f);
  return Tagged(Done(m), kUnitBox, 0, 0, size);
}

MeshPtr MakeRoundedBox(const Vec3& size, float radius, int edgeSteps) {
  const Vec3 h = size * 0.5f;
  // No side can be shorter than two radii, which keeps inner at zero or above and the clamp in
  // vertex valid. Size (2, 1, 4) with radius 0.8 gives r = 0.5 and inner = (0.5, 0, 1.5).
  const float r = std::max(0.0f, std::min({radius, h.x, h.y, h.z}));
  edgeSteps = std::clamp(edgeSteps, 1, 6);
  const Vec3 inner = h - Vec3(r);
  // Grid positions along one axis of a face, as fractions of the half size:
  // the flat middle, then edgeSteps rings round each rounded edge.
  auto ticks = [&](float half, float in) {
    std::vector<float> t;
    // Counts down so the positions rise from -half, where the sine is 1, to -in; the last loop
    // mirrors this up to +half. With edgeSteps 2 that makes 6 positions, so 36 vertices a face.
    for (int i = edgeSteps; i >= 1; --i) t.push_back(-in - (half - in) * std::sin(kPi * 0.5f * i / edgeSteps));
    t.push_back(-in);
    t.push_back(in);
    for (int i = 1; i <= edgeSteps; ++i) t.push_back(in + (half - in) * std::sin(kPi * 0.5f * i / edgeSteps));
    return t;
  };
  const std::vector<float> tx = ticks(h.x, inner.x), ty = ticks(h.y, inner.y), tz = ticks(h.z, inner.z);
  auto m = std::make_shared<Mesh>();
  // A point of the box's surface pushed onto the rounded shape: the nearest
  // point of the inner box plus the radius along the way out.
  auto vertex = [&](Vec3 p, Vec3 faceN) {
    const Vec3 q = glm::clamp(p, -inner, inner);
    Vec3 d = p - q;
    const float len = glm::length(d);
    // With a radius of zero the point lies on the inner box and d has no direction, so the face's
    // own normal stands in.
    const Vec3 n = len > 1e-6f ? d / len : faceN;
    return Vertex{q + n * r, n, {0.5f + p.x / size.x + p.z / size.z, 0.5f - p.y / size.y}};
  };
  // Each face rounds its share of an edge up to the 45 degree line. Neighbouring faces start from
  // the same points there and get the same positions and normals, so the shading runs on smoothly
  // although they share no vertices.
  for (int axis = 0; axis < 3; ++axis)
    for (float sgn : {-1.0f, 1.0f}) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const std::vector<float>& tu = ua == 0 ? tx : ua == 1 ? ty : tz;
      const std::vector<float>& tv = va == 0 ? tx : va == 1 ? ty : tz;
      Vec3 faceN(0);
      faceN[axis] = sgn;
      const uint32_t base = static_cast<uint32_t>(m->vertices.size());
      for (float v : tv)
        for (float u : tu) {
          Vec3 p(0);
          p[axis] = sgn * h[axis];
          p[ua] = u;
          p[va] = v;
          m->vertices.push_back(vertex(p, faceN));
        }
      const uint32_t nu = uint32_t(tu.size());
      for (uint32_t j = 0; j + 1 < tv.size(); ++j)
        for (uint32_t i = 0; i + 1 < nu; ++i) {
          uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
          // Wound so that the face looks outwards.
          // The diagonals' cross: sound even where a rounded corner pinches a quad.
          const Vec3 cr = glm::cross(m->vertices[c].position - m->vertices[a].position,
                                     m->vertices[d].position - m->vertices[b].position);
          if (glm::dot(cr, faceN) < 0) std::swap(b, d);
          m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    }
  return Done(m);
}

MeshPtr MakeCylinder(float radius, float height, int segments) {
  if (segments < 3) segments = 3;
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  // Shared vertices (smooth sides, one ring per cap): the renderer's cost
  // is mostly per vertex.
  auto tri = [&](uint32_t i, uint32_t j, uint32_t k, Vec3 out) {
    const Vec3 cr = glm::cross(m->vertices[j].position - m->vertices[i].position,
                               m->vertices[k].position - m->vertices[i].position);
    if (glm::dot(cr, out) >= 0)
      m->indices.insert(m->indices.end(), {i, j, k});
    else
      m->indices.insert(m->indices.end(), {i, k, j});
  };
  // One pair more than there are segments: the last repeats the first position with u = 1 instead
  // of 0, so the texture does not run backwards across the closing segment.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments, u = float(i) / segments;
    const Vec3 d(std::cos(a), 0, std::sin(a));
    m->vertices.push_back({d * radius + Vec3(0, -h, 0), d, {u, 0}});
    m->vertices.push_back({d * radius + Vec3(0, h, 0), d, {u, 1}});
  }
  for (int i = 0; i < segments; ++i) {
    // Bottom and top vertices alternate, so segment i starts at index 2 * i and its far side is
    // the next pair.
    const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    const Vec3 out = m->vertices[b0].normal + m->vertices[b1].normal;
    tri(b0, b1, t1, out);
    tri(b0, t1, t0, out);
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? h : -h;
    const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
    const uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    // The caps need vertices of their own, since their normals point along Y while the side's
    // point outwards.
    m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
      const float a = 2 * kPi * i / segments;
      const Vec3 d(std::cos(a), 0, std::sin(a));
      m->vertices.push_back({d * radius + Vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
    }
    for (int i = 0; i < segments; ++i)
      tri(centre, centre + 1 + i, centre + 1 + (i + 1) % segments, n);
  }
  // The unit cylinder has radius 0.5 and height 1, so the scale across is the diameter: radius 0.3
  // and height 2 give (0.6, 2, 0.6). The detail recorded is the segment count after the minimum of
  // 3 was applied.
  return Tagged(Done(m), kUnitCylinder, segments, 0, {radius * 2, height, radius * 2});
}

MeshPtr MakeSphere(float radius, int rings, int segments) {
  if (rings < 2) rings = 2;
  if (segments < 3) segments = 3;
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / rings, phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / segments, th = u * 2 * kPi;
      // phi runs from 0 at the bottom pole to pi at the top, so v = 0 is the lowest row. Each pole
      // is a whole row of vertices at one place, differing in u.
      const Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      m->vertices.push_back({n * radius, n, {u, v}});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      // Pick the winding from the geometry so it stays right at the poles.
      const Vec3 mid = m->vertices[a].normal + m->vertices[c].normal;
      auto tri = [&](uint32_t i, uint32_t j, uint32_t k) {
        const Vec3 cr = glm::cross(m->vertices[j].position - m->vertices[i].position,
                                   m->vertices[k].position - m->vertices[i].position);
        // Next to a pole one of the quad's two triangles has two corners in the same place.
        // Dropping it leaves 528 triangles of 576 for 12 rings and 24 segments.
        if (glm::dot(cr, cr) < 1e-12f) return;  // degenerate at a pole
        if (glm::dot(cr, mid) >= 0)
          m->indices.insert(m->indices.end(), {i, j, k});
        else
          m->indices.insert(m->indices.end(), {i, k, j});
      };
      tri(a, b, c);
      tri(a, c, d);
    }
  return Tagged(Done(m), kUnitSphere, rings, segments, Vec3(radius * 2));
}

MeshPtr MakePlane(float width, float depth, float uvRepeat) {
  auto m = std::make_shared<Mesh>();
  const float w = width * 0.5f, d = depth * 0.5f;
  AddQuad(*m, {-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}, {0, 1, 0}, {uvRepeat, uvRepeat});
  return Done(m);
}

MeshPtr MakeRamp(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  const float w = size.x * 0.5f, h = size.y, l = size.z * 0.5f;
  const Vec3 a(-w, 0, -l), b(w, 0, -l), c(w, 0, l), d(-w, 0, l), e(w, h, l), f(-w, h, l);
  AddQuad(*m, a, b, c, d, {0, -1, 0});                                     // bottom
  AddQuad(*m, d, c, e, f, {0, 0, 1});                                      // high end
  // The slope climbs along (0, size.y, size.z), and this normal is at right angles to it: for size
  // (4, 1, 6), (0, 6, -1) dot (0, 1, 6) = 0.
  AddQuad(*m, a, b, e, f, glm::normalize(Vec3(0, size.z, -size.y)));       // slope
  AddTriangle(*m, a, d, f, {-1, 0, 0});
  AddTriangle(*m, b, c, e, {1, 0, 0});
  return Done(m);
}

MeshPtr MakeRoadSegment(float length, float width, float kerbHeight, bool centreLine) {
  auto m = std::make_shared<Mesh>();
  const float w = width * 0.5f;
  const float vRepeat = length / std::max(width, 0.01f);
  AddQuad(*m, {-w, 0, 0}, {w, 0, 0}, {w, 0, length}, {-w, 0, length}, {0, 1, 0}, {1, vRepeat});
  if (kerbHeight > 0) {
    // The kerbs stand outside the given width, so a road 8 wide takes up 8.6 with them.
    const float k = 0.3f;
    AddBox(*m, {-w - k, 0, 0}, {-w, kerbHeight, length});
    AddBox(*m, {w, 0, 0}, {w + k, kerbHeight, length});
  }
  if (centreLine) {
    // Half the strip's width: 0.15 on a road 8 wide, but 0.1 on one 2 wide, so narrow roads get a
    // thinner line. The 0.01 lift keeps it from fighting the surface for depth.
    const float lw = std::min(0.15f, w * 0.1f);
    AddQuad(*m, {-lw, 0.01f, 0}, {lw, 0.01f, 0}, {lw, 0.01f, length}, {-lw, 0.01f, length}, {0, 1, 0});
  }
  return Done(m);
}

MeshPtr UnitMeshFor(const Mesh::UnitShape& u) {
  static std::map<std::tuple<int, int, int>, MeshPtr> cache;
  // A reference into the map, so assigning m below fills the cache. Every caller with the same key
  // gets the same mesh, and editing it would change it for all of them.
  MeshPtr& m = cache[{u.kind, u.detailA, u.detailB}];
  if (m) return m;
  switch (u.kind) {
    case kUnitBox: m = MakeBox({1, 1, 1}); break;
    case kUnitCylinder: m = MakeCylinder(0.5f, 1, u.detailA); break;
    case kUnitSphere: m = MakeSphere(0.5f, u.detailA, u.detailB); break;
    // An unknown kind, including kNone, yields null, so callers have to check.
    default: return nullptr;
  }
  return m;
}

}  // namespace engine
