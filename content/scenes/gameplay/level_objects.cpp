/*
 * Turns one level record into scene objects under a new Level root: a start pose, trigger zones
 * with painted bays, and circle markers on the minimap layer. BuildLevelObjects follows the
 * record's flags, so a zone that is not present leaves no object behind. The parking and switch
 * zones share one recipe: MakeZone for the trigger box, a game component on top, then PaintBay for
 * the kerb lines. Boarding and pickup are handed to the passenger builders, which fill the same
 * root. Road vehicles must already be in ctx.roadVehicles, since they are looked up by name and
 * not created here.
 */
#include "content/scenes/gameplay/level_objects.h"

#include <algorithm>

#include "content/scenes/city_builder.h"
#include "content/scenes/gameplay/passengers_builder.h"
#include "engine/physics/colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_layers.h"
#include "engine/render/sprite.h"
#include "game/navaids/map_point.h"
#include "game/navaids/mid_point.h"
#include "game/zones/next_vehicle.h"
#include "game/zones/parking_controller.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

const Vec4 kParkingPaint{1.0f, 0.85f, 0.1f, 1};
const Vec4 kSwitchPaint{0.2f, 0.8f, 1.0f, 1};

// The city is asked about this one point, so a zone that straddles a kerb lies wholly at the
// height of its centre.
float GroundAt(const City& city, Vec2 p) { return city.OnRoad(p) ? kRoadTop : kPavementTop; }

// The object sits on the ground and the box is raised by half its height, so the trigger stands on
// the ground instead of sinking into it: height 4 gives a centre at 2 and a span from 0 to 4 above
// groundY. The y of the plan size runs along world z.
engine::SceneObject& MakeZone(engine::Engine& e, engine::SceneObject& parent, const std::string& name, const content::Zone& z,
                          float groundY, float height) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetPosition({z.center.x, groundY, z.center.y});
  o.Add<engine::BoxCollider>().SetSize({z.size.x, height, z.size.y}).SetCenter({0, height * 0.5f, 0});
  o.Get<engine::BoxCollider>()->SetTrigger(true);
  return o;
}

// Farther than this a target is off the minimap (it shows about 90 m
// around the vehicle): its arrow stands at the map's edge instead.
constexpr float kMapArrowDistance = 78.0f;

// Returns a recipe, not an object: the arrow is built when the template is called. Root and
// picture are each put on the minimap layer by hand.
engine::Template MapArrowTemplate() {
  return [](engine::Engine& e) -> engine::SceneObject& {
    auto& root = e.CreateObject("MapArrow");
    root.SetLayer(engine::layers::Minimap);
    root.Add<MidPoint>().Distance = kMapArrowDistance;
    auto& pic = e.CreateObject("ArrowImage", &root);
    pic.SetLayer(engine::layers::Minimap);
    auto& s = pic.Add<engine::Sprite>();
    s.shape = engine::SpriteShape::Arrow;
    s.color = {1, 0.85f, 0.1f, 1};
    s.size = {20, 20};
    return root;
  };
}

void MapMarker(engine::Engine& e, engine::SceneObject& parent, Vec2 p, Vec4 color) {
  auto& m = e.CreateObject("MapMarker", &parent);
  m.SetLayer(engine::layers::Minimap);
  m.GetTransform().SetPosition({p.x, 2.0f, p.y});
  auto& s = m.Add<engine::Sprite>();
  s.shape = engine::SpriteShape::Circle;
  s.color = color;
  s.size = {18, 18};
  m.Add<MapPoint>().MapPointMidPoint = MapArrowTemplate();
}

// A helicopter pad as it looks from above: a filled square and an H.
void PadMarking(engine::Engine& e, engine::SceneObject& zone, Vec2 size) {
  auto& pad = e.CreateObject("PadMarking", &zone);
  pad.GetTransform().SetLocalPosition({0, 0.02f, 0});
  pad.Add<engine::MeshRenderer>(engine::MakeBox({size.x * 0.92f, 0.02f, size.y * 0.92f}),
                                engine::Material::Colored({0.95f, 0.55f, 0.1f, 0.55f}));
  auto white = engine::Material::Colored({1, 1, 1, 1}, false);
  // The uprights stand at -w and w and the crossbar is 2 * w long, so it ends on their centre
  // lines. For a 10 by 10 pad w is 2.8 and h is 5; bar would be 0.8 by either rule, and grows only
  // on pads wider than 10.
  const float h = size.y * 0.5f, w = size.x * 0.28f, bar = std::max(0.8f, size.x * 0.08f);
  struct Part { Vec3 c, s; };
  const Part parts[] = {{{-w, 0.05f, 0}, {bar, 0.02f, h}}, {{w, 0.05f, 0}, {bar, 0.02f, h}},
                        {{0, 0.05f, 0}, {2 * w, 0.02f, bar}}};
  for (const auto& p : parts) {
    auto& o = e.CreateObject("PadH", &pad);
    o.GetTransform().SetLocalPosition(p.c);
    o.Add<engine::MeshRenderer>(engine::MakeBox(p.s), white);
  }
}

}  // namespace

// Each strip is centred on the zone's edge, so 0.15 of its 0.3 width lies outside the trigger box.
void PaintBay(engine::Engine& e, engine::SceneObject& zone, Vec2 size, Vec4 color) {
  auto mat = engine::Material::Colored(color, false);
  const float t = 0.3f;
  struct Line { Vec3 c, s; };
  const Line lines[] = {{{0, 0.03f, size.y * 0.5f}, {size.x, 0.02f, t}},
                        {{0, 0.03f, -size.y * 0.5f}, {size.x, 0.02f, t}},
                        {{size.x * 0.5f, 0.03f, 0}, {t, 0.02f, size.y}},
                        {{-size.x * 0.5f, 0.03f, 0}, {t, 0.02f, size.y}}};
  for (const auto& l : lines) {
    auto& o = e.CreateObject("Paint", &zone);
    o.GetTransform().SetLocalPosition(l.c);
    o.Add<engine::MeshRenderer>(engine::MakeBox(l.s), mat);
  }
}

LevelObjects BuildLevelObjects(LevelContext& ctx, const LevelRecord& L) {
  engine::Engine& e = ctx.engine;
  LevelObjects out;
  auto& root = e.CreateObject("Level" + std::to_string(L.index));
  out.root = &root;
  auto& start = e.CreateObject("Start" + std::to_string(L.index), &root);
  start.GetTransform().SetPosition(L.startPos);
  start.GetTransform().SetEulerAngles({0, L.startYaw, 0});
  out.start = &start;

  const float zoneHeight = L.IsHelicopter() ? 6.0f : 4.0f;
  if (L.parking.present) {
    // Helicopter pads use a fixed height and do not ask the city for road or pavement.
    float y = L.IsHelicopter() ? 0.1f : GroundAt(ctx.city, L.parking.center);
    auto& z = MakeZone(e, root, "ParkingZone", L.parking, y, zoneHeight);
    z.Add<ParkingController>();
    PaintBay(e, z, L.parking.size, kParkingPaint);
    if (L.IsHelicopter()) PadMarking(e, z, L.parking.size);
  }
  if (L.switchZone.present) {
    auto& z = MakeZone(e, root, "SwitchZone", L.switchZone, GroundAt(ctx.city, L.switchZone.center), zoneHeight);
    auto& nv = z.Add<NextVehicle>();
    PaintBay(e, z, L.switchZone.size, kSwitchPaint);
    // The slot hangs under the root beside the zone, at 0.8 of the zone's size: a bay 10 long gets
    // a slot 8 long, clear of the kerb lines.
    auto& slot = e.CreateObject("ParkingSlot", &root);
    slot.GetTransform().SetPosition({L.switchZone.center.x, 0.05f, L.switchZone.center.y});
    slot.Add<engine::MeshRenderer>(engine::MakeBox({L.switchZone.size.x * 0.8f, 0.04f, L.switchZone.size.y * 0.8f}),
                                   engine::Material::Colored({0.2f, 0.8f, 1.0f, 0.5f}));
    nv.ParkingSlot = &slot;
    // Looking up with find keeps an unknown name from adding an empty entry to the shared map.
    auto it = ctx.roadVehicles.find(L.switchVehicle);
    if (it != ctx.roadVehicles.end()) nv.Vehicle = it->second.root;
  }
  if (L.hasBoarding) {
    // Boarding needs the model's doors and seats, so without a matching road vehicle no stop is
    // built.
    auto it = ctx.roadVehicles.find(L.vehicle);
    if (it != ctx.roadVehicles.end()) BuildBoardingAndDropOff(e, root, L, it->second, ctx.city);
  }
  if (L.pickupZone.present) {
    DrivingScene driving{ctx.blackOut, ctx.hideDuringCutScene};
    BuildPickupZone(e, root, L, driving, ctx.city);
  }
  for (Vec2 p : L.mapPoints) MapMarker(e, root, p, {1, 0.3f, 0.2f, 1});
  return out;
}

}  // namespace content
