// Generated primitives, centred on the origin unless said otherwise. Sizes
// are full sizes in world units.
#pragma once

#include "engine/render/mesh.h"

namespace engine {

MeshPtr MakeBox(const Vec3& size = {1, 1, 1});
// A box whose edges and corners are rounded with the given radius (clamped
// to half the smallest side), smoothly shaded: vehicle bodies, cabins.
// Each one is a mesh of its own (not a shared unit shape).
MeshPtr MakeRoundedBox(const Vec3& size, float radius, int edgeSteps = 2);
// Axis along Y.
MeshPtr MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr MakeSphere(float radius = 0.5f, int rings = 12, int segments = 24);
// Lies in the XZ plane, facing up (+Y). uvRepeat tiles the texture.
MeshPtr MakePlane(float width = 10.0f, float depth = 10.0f, float uvRepeat = 1.0f);
// A wedge rising along +Z: height 0 at -Z, size.y at +Z; bottom at y = 0.
MeshPtr MakeRamp(const Vec3& size = {4, 1, 6});
// A flat road piece along +Z starting at the origin: a surface of the given
// width with kerbs of kerbHeight on both sides, and a centre line strip
// (slightly raised) when centreLine is true. Texture v runs along the road.
MeshPtr MakeRoadSegment(float length = 20.0f, float width = 8.0f, float kerbHeight = 0.15f,
                        bool centreLine = true);

// The unit mesh that a generated shape scales (Mesh::Unit()); shared.
MeshPtr UnitMeshFor(const Mesh::UnitShape& u);

}  // namespace engine
