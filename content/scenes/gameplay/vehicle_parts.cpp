/*
 * Places small meshes as child objects of a wheel or body, picking each material's shine from its
 * colour. Part handles shiny or matt pieces and Lamp the unlit ones; WheelLooks, Mirror and
 * LampsAndBumpers assemble them into larger groups. Positions are local to the parent, with x
 * across the vehicle, y up and front at a greater z than rear.
 */
#include "content/scenes/gameplay/vehicle_parts.h"

#include <array>
#include <map>

#include "content/art/surface_textures.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/time_of_day.h"
#include "engine/render/mesh_renderer.h"

namespace content::vehicle_looks {

engine::MaterialPtr FinishedMaterial(const Vec4& color, Finish f) {
  if (f == Finish::Matt) return engine::Material::Colored(color);
  // A part gets a special gloss by passing the shared constant itself; a colour merely close to it
  // falls through to paint. kSeat is not listed, so a seat in the Auto finish shines like
  // bodywork, at 0.6.
  const float gloss = color == kGlass                     ? kFinish.glass
                      : color == kChrome || color == kRim ? kFinish.chrome
                      : color == kTyre                    ? kFinish.rubber
                      : color == kDark                    ? kFinish.plastic
                                                          : kFinish.paint;
  return engine::Material::Painted(color, gloss);
}

engine::MeshPtr Panel(Vec3 size, float radius) { return engine::MakeRoundedBox(size, radius); }

engine::SceneObject& Part(engine::Engine& e, engine::SceneObject& parent, const std::string& name,
                          const engine::MeshPtr& mesh, Vec3 local, Vec4 color, Finish finish) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(local);
  o.Add<engine::MeshRenderer>(mesh, FinishedMaterial(color, finish));
  return o;
}

engine::SceneObject& Lamp(engine::Engine& e, engine::SceneObject& parent, const std::string& name, Vec3 size,
                          Vec3 local, Vec4 color, float halo) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(local);
  // Lamps glow: unlit, so shade never dims them.
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), engine::Material::Colored(color, false));
  if (DrawsFrames(e)) MakeLamp(e, o, color, halo);
  return o;
}

engine::SceneObject& Tilted(engine::SceneObject& o, Vec3 euler) {
  o.GetTransform().SetLocalEulerAngles(euler);
  return o;
}

void WheelLooks(engine::Engine& e, engine::SceneObject& wheel, float radius, float width) {
  // Meshes are shared between wheels of equal size, keyed in whole millimetres: radii 0.5 and
  // 0.5004 both give 500, and the size built first serves both.
  static std::map<std::pair<int, int>, std::array<engine::MeshPtr, 4>> cache;
  auto& m = cache[{int(radius * 1000), int(width * 1000)}];
  // A new key starts with four empty pointers, so an empty first slot means the set is not built
  // yet.
  if (!m[0]) {
    m[0] = engine::MakeCylinder(radius, width, 18);
    // Each inner piece is longer than the tyre is wide, or it would be buried in it: the rim
    // stands out 0.01 on each side, the spokes 0.02 and the hub 0.025.
    m[1] = engine::MakeCylinder(radius * 0.62f, width + 0.02f, 16);
    m[2] = engine::MakeCylinder(radius * 0.2f, width + 0.05f, 10);
    m[3] = engine::MakeBox({radius * 0.16f, width + 0.04f, radius * 1.2f});
  }
  auto& vis = e.CreateObject("Tyre", &wheel);
  // Lays the cylinder's axis along the axle. The tilt sits on this child, leaving the wheel
  // object's own rotation free for turning, and the rim, hub and spokes inherit it.
  vis.GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto rubber = FinishedMaterial(kTyre, Finish::Auto);
  // The gloss was already chosen from kTyre, so changing the colour here keeps the rubber shine.
  if (DrawsFrames(e)) {
    rubber->texture = SurfaceTexture(SurfaceKind::Tyre);  // the tread
    rubber->color = Vec4(0.2f, 0.2f, 0.21f, 1);
  }
  vis.Add<engine::MeshRenderer>(m[0], rubber);
  Part(e, vis, "Rim", m[1], {0, 0, 0}, kRim);
  Part(e, vis, "Hub", m[2], {0, 0, 0}, kDark);
  // Each bar crosses the whole hub, so three bars at 60 degree steps show as six spokes.
  for (float a : {0.0f, 60.0f, 120.0f}) Tilted(Part(e, vis, "Spoke", m[3], {0, 0, 0}, kDark), {0, a, 0});
}

// With halfWidth 1 the arm runs from 0.995 to 1.345, starting just inside the body, and the mirror
// from 1.32 to 1.4, overlapping the arm's end so no gap shows.
void Mirror(engine::Engine& e, engine::SceneObject& body, float side, float halfWidth, float y, float z) {
  Part(e, body, "MirrorArm", engine::MakeBox({0.35f, 0.05f, 0.05f}), {side * (halfWidth + 0.17f), y, z}, kDark);
  Part(e, body, "Mirror", engine::MakeBox({0.08f, 0.4f, 0.22f}), {side * (halfWidth + 0.36f), y - 0.1f, z}, kDark);
}

// Lamps and bumpers are sunk slightly into the body ends, so they look attached. With halfWidth
// 1.2 the indicator spans 1.04 to 1.2, flush with the side, and the head lamp 0.65 to 1.05, just
// meeting it.
void LampsAndBumpers(engine::Engine& e, engine::SceneObject& body, float halfWidth, float front, float rear,
                     float lampY, float bumperY) {
  for (float side : {-1.0f, 1.0f}) {
    Lamp(e, body, "HeadLamp", {0.4f, 0.22f, 0.06f}, {side * (halfWidth - 0.35f), lampY, front + 0.02f}, kHeadLamp,
         1.0f);
    Lamp(e, body, "Indicator", {0.16f, 0.14f, 0.06f}, {side * (halfWidth - 0.08f), lampY, front + 0.02f},
         kIndicator);
    Lamp(e, body, "TailLamp", {0.3f, 0.3f, 0.06f}, {side * (halfWidth - 0.25f), lampY + 0.1f, rear - 0.02f},
         kTailLamp, 0.9f);
  }
  Part(e, body, "FrontBumper", Panel({halfWidth * 2 + 0.04f, 0.28f, 0.18f}, 0.07f), {0, bumperY, front + 0.06f},
       kDark);
  Part(e, body, "RearBumper", Panel({halfWidth * 2 + 0.04f, 0.28f, 0.18f}, 0.07f), {0, bumperY, rear - 0.06f},
       kDark);
}

}  // namespace content::vehicle_looks
