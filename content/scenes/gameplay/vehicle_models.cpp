/*
 * Builds the gameplay vehicles out of simple meshes: a drivable road vehicle or a flyable
 * helicopter with physics, control and sound, or a display copy with the looks alone. Both kinds
 * of build share the same Looks functions, and the road vehicles one size table, so a display copy
 * matches the real one in shape. The full builders make the root and its physics first, then
 * create the visible parts and hand the moving ones to the components that turn them. Positions
 * are local to the parent, with +z towards the front and +x to the right.
 */
#include "content/scenes/gameplay/vehicle_models.h"

#include <array>
#include <map>

#include "content/art/surface_textures.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/gameplay/rotor_blur.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/vehicle/road_vehicle.h"
#include "engine/vehicle/vehicle_camera_settings.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/rotor_spinner.h"
#include "game/vehicles/steering_wheel_rotation.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

// These colours are also keys. FinishedMaterial compares a part's colour with them to choose its
// gloss, so a part gets the glass or rubber finish only when it is given exactly the constant.
const Vec4 kGlass{0.2f, 0.27f, 0.34f, 1};
const Vec4 kTyre{0.08f, 0.08f, 0.08f, 1};
const Vec4 kSeat{0.5f, 0.2f, 0.2f, 1};
const Vec4 kRim{0.75f, 0.76f, 0.78f, 1};
const Vec4 kDark{0.12f, 0.12f, 0.13f, 1};
const Vec4 kChrome{0.7f, 0.72f, 0.75f, 1};

// How shiny each kind of part is: glass and chrome mirror the sky, the
// body's paint has a clear coat, rubber and plastics barely shine.
struct Finishes {
  float glass = 0.95f, chrome = 0.9f, paint = 0.6f, plastic = 0.22f, rubber = 0.06f;
};
constexpr Finishes kFinish;

// Auto takes the gloss from the colour; Matt skips gloss altogether and is used for the crates and
// sacks that are carried as load.
enum class Finish { Auto, Matt };

// The comparison is exact, so a shade derived from a constant no longer matches it: kDark gets the
// plastic gloss of 0.22, while a literal 0.1 grey falls through to the paint gloss of 0.6. If two
// constants were given the same value, the earlier test would win.
engine::MaterialPtr FinishedMaterial(const Vec4& color, Finish f) {
  if (f == Finish::Matt) return engine::Material::Colored(color);
  const float gloss = color == kGlass                     ? kFinish.glass
                      : color == kChrome || color == kRim ? kFinish.chrome
                      : color == kTyre                    ? kFinish.rubber
                      : color == kDark                    ? kFinish.plastic
                                                          : kFinish.paint;
  return engine::Material::Painted(color, gloss);
}

// Rounded edges for the big panels of a body.
engine::MeshPtr Panel(Vec3 size, float radius = 0.12f) { return engine::MakeRoundedBox(size, radius); }

// The position is relative to parent and the part starts unrotated and unscaled. The object is
// returned so that callers can tilt it, stretch it or hang further parts on it, as WheelLooks does
// with the rim and hub.
engine::SceneObject& Part(engine::Engine& e, engine::SceneObject& parent, const std::string& name,
                          const engine::MeshPtr& mesh, Vec3 local, Vec4 color, Finish finish = Finish::Auto) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(local);
  o.Add<engine::MeshRenderer>(mesh, FinishedMaterial(color, finish));
  return o;
}

// Placed like a Part, but it makes its own box and bypasses FinishedMaterial, so a lamp's colour
// never selects a gloss.
engine::SceneObject& Lamp(engine::Engine& e, engine::SceneObject& parent, const std::string& name, Vec3 size,
                          Vec3 local, Vec4 color) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(local);
  // Lamps glow: unlit, so shade never dims them.
  o.Add<engine::MeshRenderer>(engine::MakeBox(size), engine::Material::Colored(color, false));
  return o;
}

// Sets the rotation outright instead of adding to it, and returns the same object, so that a Part
// call can be wrapped in it.
engine::SceneObject& Tilted(engine::SceneObject& o, Vec3 euler) {
  o.GetTransform().SetLocalEulerAngles(euler);
  return o;
}

const Vec4 kHeadLamp{1.0f, 0.97f, 0.85f, 1};
const Vec4 kTailLamp{0.85f, 0.08f, 0.06f, 1};
const Vec4 kIndicator{1.0f, 0.6f, 0.1f, 1};

// A wheel under its turning object: tyre, rim, hub and spokes, so the turn shows.
void WheelLooks(engine::Engine& e, engine::SceneObject& wheel, float radius, float width) {
  // Wheels of one size share their four meshes, which stay alive for the rest of the program. The
  // key is the size cut to whole millimetres, so a 0.5 m by 0.35 m wheel is {500, 350}, and two
  // sizes that differ by less than a millimetre can end up with the same meshes.
  static std::map<std::pair<int, int>, std::array<engine::MeshPtr, 4>> cache;
  auto& m = cache[{int(radius * 1000), int(width * 1000)}];
  // Looking up a new key makes an entry of four null pointers, so an empty first mesh means this
  // size has not been built yet.
  if (!m[0]) {
    // Each inner piece is a little wider than the tyre so that it shows on both faces: for a width
    // of 0.35 the rim is 0.37, the spokes 0.39 and the hub 0.40. A spoke bar is 1.2 radii long and
    // ends at 0.6 radius, just inside the rim's 0.62.
    m[0] = engine::MakeCylinder(radius, width, 18);
    m[1] = engine::MakeCylinder(radius * 0.62f, width + 0.02f, 16);
    m[2] = engine::MakeCylinder(radius * 0.2f, width + 0.05f, 10);
    m[3] = engine::MakeBox({radius * 0.16f, width + 0.04f, radius * 1.2f});
  }
  // The cylinders stand along their own y axis; the quarter turn lays that axis along the axle. It
  // sits on this child so that the wheel object's own rotation stays free for whatever turns the
  // wheel.
  auto& vis = e.CreateObject("Tyre", &wheel);
  vis.GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto rubber = FinishedMaterial(kTyre, Finish::Auto);
  if (DrawsFrames(e)) {
    rubber->texture = SurfaceTexture(SurfaceKind::Tyre);  // the tread
    // Lightened only after the material was made from kTyre: starting from this grey would have
    // missed the rubber gloss and given the paint one.
    rubber->color = Vec4(0.2f, 0.2f, 0.21f, 1);
  }
  vis.Add<engine::MeshRenderer>(m[0], rubber);
  Part(e, vis, "Rim", m[1], {0, 0, 0}, kRim);
  Part(e, vis, "Hub", m[2], {0, 0, 0}, kDark);
  // Each bar runs right across the wheel, so three bars 60 degrees apart look like six spokes. The
  // turn is about y, which the parent has laid along the axle.
  for (float a : {0.0f, 60.0f, 120.0f}) Tilted(Part(e, vis, "Spoke", m[3], {0, 0, 0}, kDark), {0, a, 0});
}

// Side mirror on an arm, sticking out at side (-1 left, 1 right).
void Mirror(engine::Engine& e, engine::SceneObject& body, float side, float halfWidth, float y, float z) {
  // The arm is 0.35 long and centred 0.17 outside the body, so its inner end just enters the side.
  // With a half width of 1.25 it runs from 1.245 to 1.595, and the mirror, from 1.57 to 1.65,
  // overlaps its outer end.
  Part(e, body, "MirrorArm", engine::MakeBox({0.35f, 0.05f, 0.05f}), {side * (halfWidth + 0.17f), y, z}, kDark);
  Part(e, body, "Mirror", engine::MakeBox({0.08f, 0.4f, 0.22f}), {side * (halfWidth + 0.36f), y - 0.1f, z}, kDark);
}

// Head, tail and indicator lamps and bumpers at both ends of a body.
void LampsAndBumpers(engine::Engine& e, engine::SceneObject& body, float halfWidth, float front, float rear,
                     float lampY, float bumperY) {
  for (float side : {-1.0f, 1.0f}) {
    // Lamps are 0.06 deep and centred 0.02 beyond the body's end: 1 cm is sunk in, which leaves no
    // gap, and 5 cm stands out. Since rear is negative, the parts at the back subtract their
    // offset instead of adding it.
    Lamp(e, body, "HeadLamp", {0.4f, 0.22f, 0.06f}, {side * (halfWidth - 0.35f), lampY, front + 0.02f}, kHeadLamp);
    Lamp(e, body, "Indicator", {0.16f, 0.14f, 0.06f}, {side * (halfWidth - 0.08f), lampY, front + 0.02f},
         kIndicator);
    Lamp(e, body, "TailLamp", {0.3f, 0.3f, 0.06f}, {side * (halfWidth - 0.25f), lampY + 0.1f, rear - 0.02f},
         kTailLamp);
  }
  // The bumpers reach 0.15 beyond the body's ends. They are looks only, and the box collider that
  // BuildRoadVehicle makes ends at the body's length.
  Part(e, body, "FrontBumper", Panel({halfWidth * 2 + 0.04f, 0.28f, 0.18f}, 0.07f), {0, bumperY, front + 0.06f},
       kDark);
  Part(e, body, "RearBumper", Panel({halfWidth * 2 + 0.04f, 0.28f, 0.18f}, 0.07f), {0, bumperY, rear - 0.06f},
       kDark);
}

// Sizes in metres, filled by position in DimensionsOf, so the order of the fields must match the
// rows there. The axles are z offsets from the root. The wheels stand at plus and minus track, so
// track is half the distance between them: 1.05 puts them 2.1 apart. rest is the height of the
// root above the ground when the vehicle stands on its wheels.
struct Dimensions {
  float length, width, height, wheelRadius, frontAxle, rearAxle, track, rest;
  float cameraDistance, cameraHeight;
};

Dimensions DimensionsOf(RoadFamily f) {
  switch (f) {
    case RoadFamily::Bus: return {11.0f, 2.5f, 3.0f, 0.5f, 3.6f, -3.4f, 1.05f, 0.82f, 16, 6.5f};
    case RoadFamily::TrailerTruck: return {14.0f, 2.5f, 3.6f, 0.5f, 5.2f, -5.0f, 1.05f, 0.55f, 20, 7.5f};
    case RoadFamily::CargoTruck: return {8.0f, 2.4f, 3.2f, 0.5f, 2.6f, -2.6f, 1.0f, 0.55f, 14, 6.0f};
    case RoadFamily::Jeep: return {4.2f, 1.9f, 1.8f, 0.42f, 1.35f, -1.35f, 0.8f, 0.45f, 8, 3.2f};
  }
  // A family without a row above gets all zeros, so a new family needs its row before anything is
  // built from it.
  return {};
}

// The clips find the object they turn by the name "Hinge", which BuildRoadVehicle gives to the
// child of the door root. Renaming it in one place only would leave the door still.
std::shared_ptr<engine::AnimationGraph> MakeDoorGraph() {
  auto open = std::make_shared<engine::AnimationClip>("VehicleDoorOpen");
  open->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {0.6f, {0, 100, 0}}});
  auto closed = std::make_shared<engine::AnimationClip>("VehicleDoorClosed");
  closed->AnimateRotation("Hinge", {{0, {0, 100, 0}}, {0.6f, {0, 0, 0}}});
  auto g = std::make_shared<engine::AnimationGraph>("VehicleDoor");
  g->AddBool("DoorOpen").AddBool("DoorClose");
  auto& base = g->AddLayer("Base");
  base.entry = "Closed";
  // Closed has no clip and no transition leads back to it. Once used, a door that has shut rests
  // at the end of Closing, at 0 degrees.
  base.AddState("Closed", nullptr);
  base.AddState("Opening", open);
  base.AddState("Closing", closed);
  base.AddTransition("Closed", "Opening").WhenTrue("DoorOpen");
  base.AddTransition("Opening", "Closing").WhenTrue("DoorClose");
  // The extra test on DoorClose keeps the door from flapping when both flags are set: it goes from
  // Opening to Closing and stays there until DoorClose is cleared.
  base.AddTransition("Closing", "Opening").WhenTrue("DoorOpen").WhenFalse("DoorClose");
  return g;
}


// Stacks the bus from bottom up to bottom + height. The parts overlap or stand slightly proud of
// each other on purpose, as two faces in the same plane would flicker.
void BusLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, float height,
              Vec4 color) {
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  // For the bus, with bottom 0.15 and height 2.3, the sill is at 1.20 and the top at 2.45. The
  // shell fills 0.15 to 1.20, the glass 1.20 to 2.10 and the roof the last 0.35.
  const float sill = bottom + 1.05f, top = bottom + height;
  const Vec4 trim = Vec4(0.95f, 0.95f, 0.93f, 1);
  // Lower body, a window band of glass with pillars, the roof above.
  Part(e, body, "Shell", Panel({d.width, sill - bottom, d.length}, 0.14f), {0, (bottom + sill) * 0.5f, 0}, color);
  Part(e, body, "Windows", engine::MakeBox({d.width - 0.04f, top - 0.35f - sill, d.length - 0.1f}),
       {0, (sill + top - 0.35f) * 0.5f, 0}, kGlass);
  Part(e, body, "Roof", Panel({d.width, 0.35f, d.length}, 0.16f), {0, top - 0.175f, 0}, color);
  Part(e, body, "RoofPod", Panel({d.width - 0.7f, 0.28f, 2.4f}), {0, top + 0.14f, -1.5f}, trim * 0.9f);
  Part(e, body, "Stripe", engine::MakeBox({d.width + 0.02f, 0.16f, d.length - 0.3f}), {0, sill - 0.12f, 0}, trim);
  const float bandH = top - 0.35f - sill, bandY = (sill + top - 0.35f) * 0.5f;
  auto pillar = engine::MakeBox({0.05f, bandH, 0.14f});
  // With a length of 11 the pillars run from z -4.9 to 3.8 in steps of 1.45, seven on the left. On
  // the right the one at 3.8 is left out, because the doorway lies between about 3.3 and 4.5.
  for (float z = rear + 0.6f; z < front - 0.6f; z += 1.45f)
    for (float side : {-1.0f, 1.0f}) {
      if (side > 0 && z > front - 2.3f) continue;  // the door's place
      Part(e, body, "Pillar", pillar, {side * (hw - 0.005f), bandY, z}, color);
    }
  // Front: a tall windscreen, the destination sign above it, lamps, grille.
  Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.2f, top - 0.45f - (bottom + 0.95f), 0.05f}),
       {0, (bottom + 0.95f + top - 0.45f) * 0.5f, front + 0.01f}, kGlass);
  Part(e, body, "SignBox", engine::MakeBox({d.width - 0.3f, 0.34f, 0.06f}), {0, top - 0.25f, front + 0.03f}, kDark);
  // The sign box ends 0.06 in front of the body, exactly where the back of this lit panel begins;
  // moving one of them means moving the other.
  Lamp(e, body, "DestinationSign", {d.width - 0.6f, 0.2f, 0.02f}, {0, top - 0.25f, front + 0.07f},
       {1.0f, 0.68f, 0.1f, 1});
  Lamp(e, body, "RouteNumber", {0.4f, 0.2f, 0.02f}, {hw - 0.45f, top - 0.25f, rear - 0.05f}, {1.0f, 0.68f, 0.1f, 1});
  Part(e, body, "RearWindow", engine::MakeBox({d.width - 0.5f, 0.7f, 0.05f}), {0, top - 0.8f, rear - 0.01f}, kGlass);
  Part(e, body, "Grille", engine::MakeBox({1.2f, 0.3f, 0.05f}), {0, bottom + 0.55f, front + 0.02f}, kDark);
  LampsAndBumpers(e, body, hw, front, rear, bottom + 0.55f, bottom + 0.12f);
  for (float side : {-1.0f, 1.0f}) Mirror(e, body, side, hw, top - 0.6f, front - 0.15f);
  // Dark wheel arches, and the doorway behind the leaf.
  for (float z : {d.frontAxle, d.rearAxle})
    Part(e, body, "WheelArch", engine::MakeBox({d.width + 0.01f, 0.45f, 1.35f}), {0, bottom + 0.2f, z}, kDark);
  // There is no real hole in the shell. This dark panel stands just outside it and passes for the
  // opening when the leaf swings away; its height of height - 0.3 is also the leaf's.
  Part(e, body, "Doorway", engine::MakeBox({0.02f, height - 0.3f, 1.15f}),
       {hw + 0.005f, bottom + (height - 0.3f) * 0.5f, front - 1.6f}, kDark);
  // Inside: the driver's seat and the dashboard under the windscreen.
  Part(e, body, "DriverSeat", engine::MakeBox({0.55f, 0.9f, 0.5f}), {-hw + 0.6f, bottom + 0.55f, front - 1.4f}, kDark);
  Part(e, body, "Dashboard", engine::MakeBox({d.width - 0.3f, 0.35f, 0.5f}), {0, bottom + 0.9f, front - 0.3f}, kDark);
}

// Takes no body height: the cabin and roof are fixed offsets from bottom, so a change of the
// jeep's height in DimensionsOf moves its collider but not these parts.
void JeepLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, Vec4 color) {
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  // Scaling a Vec4 scales its alpha as well, so the added 0.45 brings the alpha of an opaque
  // colour back to 1. The same pairing, such as 0.92 with 0.08, is used for other shades below.
  const Vec4 dark = color * 0.55f + Vec4(0, 0, 0, 0.45f);
  Part(e, body, "Chassis", Panel({d.width - 0.1f, 0.6f, d.length}, 0.15f), {0, bottom + 0.35f, 0}, color);
  Part(e, body, "Bonnet", Panel({d.width - 0.2f, 0.16f, 1.35f}, 0.07f), {0, bottom + 0.72f, front - 0.68f},
       color * 0.92f + Vec4(0, 0, 0, 0.08f));
  // Flared wings over the wheels.
  for (float z : {d.frontAxle, d.rearAxle})
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "Wing", Panel({0.22f, 0.12f, 1.1f}, 0.05f), {side * (hw - 0.02f), bottom + 0.62f, z}, dark);
  // A hard top on four pillars, glass all round.
  const float cabinFront = front - 1.45f, cabinRear = rear + 0.15f, roofY = bottom + 1.42f;
  Part(e, body, "Cabin", engine::MakeBox({d.width - 0.24f, 0.62f, cabinFront - cabinRear}),
       {0, bottom + 1.0f, (cabinFront + cabinRear) * 0.5f}, kGlass);
  Part(e, body, "HardTop", Panel({d.width - 0.16f, 0.1f, cabinFront - cabinRear + 0.05f}, 0.05f),
       {0, roofY, (cabinFront + cabinRear) * 0.5f}, dark);
  auto post = engine::MakeBox({0.08f, 0.62f, 0.08f});
  // Posts stand at the front, middle and rear of the cabin, at z 0.65, -0.65 and -1.95 for a
  // length of 4.2. Their outer faces are 3 cm outside the glass, so they are not buried in it.
  for (float z : {cabinFront, (cabinFront + cabinRear) * 0.5f, cabinRear})
    for (float side : {-1.0f, 1.0f}) Part(e, body, "Pillar", post, {side * (hw - 0.13f), bottom + 1.0f, z}, dark);
  Part(e, body, "RoofRack", engine::MakeBox({d.width - 0.5f, 0.06f, 1.4f}), {0, roofY + 0.1f, -0.3f}, kDark);
  Part(e, body, "Grille", engine::MakeBox({d.width - 0.7f, 0.34f, 0.05f}), {0, bottom + 0.5f, front + 0.01f}, kDark);
  for (int i = 0; i < 5; ++i)
    Part(e, body, "GrilleSlot", engine::MakeBox({0.06f, 0.3f, 0.02f}), {-0.4f + 0.2f * i, bottom + 0.5f, front + 0.04f},
         kChrome);
  // The chassis is 0.1 narrower than the jeep's full width, so the half width passed on is smaller
  // by 0.05 to line the lamps and bumpers up with it.
  LampsAndBumpers(e, body, hw - 0.05f, front, rear, bottom + 0.5f, bottom + 0.08f);
  for (float side : {-1.0f, 1.0f}) {
    Mirror(e, body, side, hw - 0.1f, bottom + 0.95f, cabinFront - 0.05f);
    Part(e, body, "SideStep", engine::MakeBox({0.22f, 0.06f, 1.6f}), {side * (hw + 0.05f), bottom - 0.02f, -0.1f},
         kDark);
  }
  // The tilt about x points the cylinder's axis backwards, so the spare hangs flat against the
  // tail. The rim is 2 cm thicker than the tyre and shows on its face.
  Tilted(Part(e, body, "Spare", engine::MakeCylinder(0.38f, 0.25f, 14), {0, bottom + 0.7f, rear - 0.15f}, kTyre),
         {90, 0, 0});
  Tilted(Part(e, body, "SpareRim", engine::MakeCylinder(0.22f, 0.27f, 12), {0, bottom + 0.7f, rear - 0.15f}, kRim),
         {90, 0, 0});
  Part(e, body, "Seats", engine::MakeBox({d.width - 0.5f, 0.5f, 0.5f}), {0, bottom + 0.85f, -0.2f}, kDark);
}

// Draws both truck families: a common frame and cab, then either a box trailer or an open bed.
// Only the trailer's roof follows height; the cab, bed and load are set by fixed offsets.
void TruckLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, RoadFamily family, float bottom,
                float height, Vec4 color) {
  const bool trailer = family == RoadFamily::TrailerTruck;
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  // For the cargo truck, with bottom 0.15, the cab's top is at 2.75 and the frame's at 0.60; for
  // the trailer truck the cab's top is at 3.05.
  const float cab = trailer ? 2.6f : 2.3f, cabTop = bottom + (trailer ? 2.9f : 2.6f);
  const float frameTop = bottom + 0.45f;
  // The chassis frame the whole length, the cab on its front.
  for (float side : {-1.0f, 1.0f})
    Part(e, body, "FrameRail", engine::MakeBox({0.18f, 0.3f, d.length - 0.2f}), {side * 0.55f, bottom + 0.3f, 0}, kDark);
  const float cabZ = front - cab * 0.5f;
  // Painted metal ends 0.6 below the cab's top and the glass takes the rest: on the cargo truck
  // paint runs from 0.60 to 2.15 and glass from 2.15 to 2.75.
  Part(e, body, "Cab", Panel({d.width, cabTop - frameTop - 0.6f, cab}, 0.16f),
       {0, frameTop + (cabTop - frameTop - 0.6f) * 0.5f, cabZ}, color);
  Part(e, body, "CabGlass", engine::MakeBox({d.width - 0.06f, 0.6f, cab - 0.3f}), {0, cabTop - 0.3f, cabZ + 0.1f},
       kGlass);
  Part(e, body, "CabRoof", Panel({d.width, 0.12f, cab}, 0.06f), {0, cabTop + 0.06f, cabZ}, color);
  Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.2f, 0.9f, 0.05f}), {0, cabTop - 0.5f, front + 0.01f},
       kGlass);
  if (trailer) {
    // A wind deflector on the roof up to the trailer's height.
    Tilted(Part(e, body, "Deflector", engine::MakeBox({d.width - 0.2f, 0.08f, 1.4f}),
                {0, cabTop + 0.45f, cabZ - 0.2f}, color * 0.9f + Vec4(0, 0, 0, 0.1f)),
           {-22, 0, 0});
  }
  Part(e, body, "Grille", engine::MakeBox({d.width - 0.6f, 0.7f, 0.05f}), {0, frameTop + 0.45f, front + 0.02f}, kDark);
  for (int i = 0; i < 4; ++i)
    Part(e, body, "GrilleBar", engine::MakeBox({d.width - 0.7f, 0.05f, 0.02f}),
         {0, frameTop + 0.2f + 0.17f * i, front + 0.05f}, kChrome);
  LampsAndBumpers(e, body, hw, front, rear, frameTop + 0.2f, bottom + 0.15f);
  for (float side : {-1.0f, 1.0f}) {
    Mirror(e, body, side, hw, cabTop - 0.4f, front - 0.2f);
    Part(e, body, "CabStep", engine::MakeBox({0.2f, 0.08f, 0.6f}), {side * (hw + 0.02f), bottom + 0.1f, front - 1.2f},
         kChrome);
  }
  // Fuel tank and air tank under the cab, an exhaust stack behind it.
  Tilted(Part(e, body, "FuelTank", engine::MakeCylinder(0.3f, 1.2f, 14), {-hw + 0.35f, bottom + 0.25f, front - cab - 0.8f},
              kChrome),
         {90, 0, 0});
  Part(e, body, "Exhaust", engine::MakeCylinder(0.08f, 1.6f, 10), {hw - 0.25f, cabTop - 0.1f, front - cab - 0.1f}, kChrome);
  if (trailer) {
    // The coupling: a fifth-wheel plate behind the cab, the trailer's kingpin over it.
    const float coupleZ = front - cab - 1.1f;
    Part(e, body, "FifthWheel", engine::MakeCylinder(0.55f, 0.12f, 16), {0, frameTop + 0.06f, coupleZ}, kDark);
    Part(e, body, "Kingpin", engine::MakeCylinder(0.12f, 0.3f, 8), {0, frameTop + 0.25f, coupleZ}, kChrome);
    // With a length of 14 the coupling is at z 3.3, so the trailer runs from 4.0 back to -7.0 and
    // leaves 0.4 between it and the cab's back at 4.4. It hangs on the same body object as the
    // cab, so the two turn as one rigid vehicle and do not bend at the coupling.
    const float tFront = coupleZ + 0.7f, tRear = rear, tBottom = frameTop + 0.4f, tTop = bottom + height + 0.35f;
    const Vec4 box{0.88f, 0.88f, 0.9f, 1};
    Part(e, body, "Trailer", Panel({d.width, tTop - tBottom, tFront - tRear}, 0.1f),
         {0, (tTop + tBottom) * 0.5f, (tFront + tRear) * 0.5f}, box);
    // For that trailer the ribs start at z -6.6 and end at 3.0, nine on each side. They stand 1 cm
    // further out than the stripe, so the stripe seems to pass behind them.
    for (float z = tRear + 0.4f; z < tFront; z += 1.2f)
      for (float side : {-1.0f, 1.0f})
        Part(e, body, "Rib", engine::MakeBox({0.04f, tTop - tBottom - 0.1f, 0.08f}),
             {side * (hw + 0.02f), (tTop + tBottom) * 0.5f, z}, box * 0.8f + Vec4(0, 0, 0, 0.2f));
    Part(e, body, "TrailerStripe", engine::MakeBox({d.width + 0.06f, 0.5f, tFront - tRear - 1.0f}),
         {0, tTop - 0.9f, (tFront + tRear) * 0.5f}, color);
    Part(e, body, "UnderRun", engine::MakeBox({d.width - 0.3f, 0.12f, 0.1f}), {0, bottom + 0.1f, tRear + 0.05f}, kDark);
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "LandingLeg", engine::MakeBox({0.12f, tBottom - bottom + 0.1f, 0.12f}),
           {side * 0.8f, (tBottom + bottom) * 0.5f - 0.2f, tFront - 2.0f}, kDark);
  } else {
    // An open bed with drop sides and its load of crates and a sack pile.
    const float bFront = front - cab - 0.15f, bRear = rear + 0.05f, bBottom = frameTop + 0.12f;
    // On the 8 m truck the bed runs from z 1.55 back to -3.95, so len is 5.5 and mid is -1.2. The
    // load is placed around mid, so it moves along when the cab or the length changes.
    const float len = bFront - bRear, mid = (bFront + bRear) * 0.5f;
    Part(e, body, "Bed", engine::MakeBox({d.width, 0.12f, len}), {0, bBottom, mid}, kDark * 1.6f + Vec4(0, 0, 0, 0.4f));
    const Vec4 boards = color * 0.9f + Vec4(0, 0, 0, 0.1f);
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "SideBoard", engine::MakeBox({0.06f, 0.55f, len}), {side * (hw - 0.03f), bBottom + 0.33f, mid}, boards);
    Part(e, body, "TailBoard", engine::MakeBox({d.width, 0.55f, 0.06f}), {0, bBottom + 0.33f, bRear + 0.03f}, boards);
    Part(e, body, "HeadBoard", engine::MakeBox({d.width, 1.3f, 0.08f}), {0, bBottom + 0.7f, bFront - 0.04f}, kDark);
    const Vec4 wood{0.62f, 0.45f, 0.25f, 1}, wood2{0.5f, 0.36f, 0.2f, 1}, sack{0.78f, 0.72f, 0.55f, 1};
    struct Crate { Vec3 at, size; Vec4 c; };
    // Heights here are measured from the bed's centre plane, while z already includes mid; that is
    // why the loop below adds only bBottom. The lower crates rise from 0.05 to 0.85, and the one
    // stacked on them starts at 0.85, so changing a lower size means moving the upper one.
    const Crate load[] = {{{-0.55f, 0.45f, mid + 1.2f}, {1.0f, 0.8f, 1.0f}, wood},
                          {{0.55f, 0.45f, mid + 1.2f}, {1.0f, 0.8f, 1.0f}, wood2},
                          {{-0.5f, 1.2f, mid + 1.2f}, {0.9f, 0.7f, 0.9f}, wood2},
                          {{0.0f, 0.4f, mid - 0.3f}, {2.0f, 0.7f, 1.2f}, sack},
                          {{0.0f, 0.95f, mid - 0.3f}, {1.6f, 0.45f, 1.0f}, sack * 0.92f + Vec4(0, 0, 0, 0.08f)},
                          {{-0.5f, 0.45f, mid - 1.7f}, {0.9f, 0.8f, 1.1f}, wood},
                          {{0.55f, 0.35f, mid - 1.7f}, {0.9f, 0.6f, 1.1f}, {0.3f, 0.45f, 0.6f, 1}}};
    for (const Crate& c : load)
      Part(e, body, "Load", engine::MakeBox(c.size), c.at + Vec3(0, bBottom, 0), c.c, Finish::Matt);
  }
}

// Fuselage, canopy, tail boom, skids and the two rotors (their objects in rotors[0], rotors[1]).
void HelicopterLooks(engine::Engine& e, engine::SceneObject& root, bool cargo, Vec4 color,
                     engine::SceneObject* rotors[2]) {
  // The static parts hang on the fuselage, but the two rotors hang directly on the root as objects
  // of their own, so they can spin without turning anything else.
  auto& fuselage = e.CreateObject("Fuselage", &root);
  // The lengths differ by 1.4, and nose is the front reference from which the canopy, side windows
  // and door lines are measured, so they shift with it.
  const float len = cargo ? 6.0f : 4.6f, nose = 0.3f + len * 0.5f;
  const Vec4 trim = cargo ? Vec4(0.2f, 0.2f, 0.22f, 1) : Vec4(0.15f, 0.35f, 0.75f, 1);
  const Vec4 blade{0.15f, 0.15f, 0.15f, 1};
  // The cabin: a rounded body (a stretched sphere over a box), the canopy
  // bubble at its nose, a trim band and side windows.
  auto& cabin = Part(e, fuselage, "Cabin", Panel({2.1f, 1.5f, len - 1.2f}, 0.5f), {0, 1.35f, 0.0f}, color);
  (void)cabin;
  auto& shell = Part(e, fuselage, "Shell", engine::MakeSphere(0.5f, 14, 24), {0, 1.45f, 0.2f}, color);
  // The sphere has a diameter of 1, so the scale is simply the finished size in metres: 2.3 wide,
  // 1.9 high and 0.4 longer than len. The canopy below is sized in the same way.
  shell.GetTransform().SetLocalScale({2.3f, 1.9f, len + 0.4f});
  auto& canopy = Part(e, fuselage, "Glass", engine::MakeSphere(0.5f, 14, 24), {0, 1.6f, nose - 1.1f}, kGlass);
  canopy.GetTransform().SetLocalScale({1.95f, 1.5f, 2.3f});
  Part(e, fuselage, "Trim", engine::MakeBox({2.32f, 0.14f, len - 0.6f}), {0, 1.1f, -0.1f}, trim);
  for (float side : {-1.0f, 1.0f}) {
    const int windows = cargo ? 2 : 3;
    // Windows run backwards from the nose, 0.85 apart: at z 0.9 and 0.05 on the cargo type, at
    // 0.2, -0.65 and -1.5 on the other.
    for (int i = 0; i < windows; ++i)
      Part(e, fuselage, "SideWindow", engine::MakeBox({0.05f, 0.55f, 0.7f}),
           {side * 1.12f, 1.75f, nose - 2.4f - 0.85f * i}, kGlass);
    Part(e, fuselage, "DoorLine", engine::MakeBox({0.03f, 1.1f, 0.04f}), {side * 1.14f, 1.4f, nose - 1.9f}, trim);
  }
  // Engine cowling and mast on top, the tail boom with fin, stabiliser and rotor.
  Part(e, fuselage, "Cowling", Panel({1.2f, 0.55f, 2.2f}, 0.22f), {0, 2.45f, -0.5f}, color * 0.92f + Vec4(0, 0, 0, 0.08f));
  Part(e, fuselage, "Exhaust", engine::MakeCylinder(0.14f, 0.5f, 10), {0.35f, 2.5f, -1.7f}, kDark)
      .GetTransform()
      .SetLocalEulerAngles({90, 0, 0});
  Part(e, fuselage, "Mast", engine::MakeCylinder(0.12f, 0.45f, 10), {0, 2.75f, 0.2f}, kDark);
  // The boom follows len, but the fin, stabiliser and tail rotor stay at fixed z. The 5 m boom
  // ends at z -7.4 on the cargo type and -6.7 on the other, which still reaches the fin around
  // -6.8. A shorter body would need these positions checked.
  const float boomStart = -len * 0.5f + 0.4f;
  auto& boom = Part(e, fuselage, "TailBoom", engine::MakeCylinder(0.26f, 5.0f, 12), {0, 1.8f, boomStart - 2.3f},
                    color * 0.85f + Vec4(0, 0, 0, 0.15f));
  boom.GetTransform().SetLocalEulerAngles({90, 0, 0});
  Part(e, fuselage, "BoomStripe", engine::MakeBox({0.54f, 0.12f, 3.5f}), {0, 1.8f, boomStart - 2.6f}, trim);
  auto& fin = Part(e, fuselage, "Fin", engine::MakeBox({0.12f, 1.4f, 0.8f}), {0, 2.4f, -6.8f}, color * 0.85f);
  fin.GetTransform().SetLocalEulerAngles({-15, 0, 0});
  Part(e, fuselage, "Stabiliser", engine::MakeBox({1.6f, 0.08f, 0.45f}), {0, 1.85f, -6.2f}, color * 0.85f);
  // Skids: two tubes on cross struts, turned up at the front.
  for (float x : {-1.1f, 1.1f}) {
    // The tube's radius equals its height, so its underside is at y 0. The helicopter's origin is
    // therefore where the skids touch the ground, unlike a road vehicle's, which lies above the
    // ground by its rest height.
    Part(e, fuselage, "Skid", engine::MakeCylinder(0.07f, 4.4f, 8), {x, 0.07f, 0.1f}, {0.2f, 0.2f, 0.2f, 1})
        .GetTransform()
        .SetLocalEulerAngles({90, 0, 0});
    Part(e, fuselage, "SkidTip", engine::MakeCylinder(0.07f, 0.6f, 8), {x, 0.2f, 2.45f}, {0.2f, 0.2f, 0.2f, 1})
        .GetTransform()
        .SetLocalEulerAngles({60, 0, 0});
    for (float z : {-1.2f, 1.3f})
      Part(e, fuselage, "Strut", engine::MakeBox({0.08f, 0.75f, 0.1f}), {x * 0.85f, 0.45f, z}, {0.2f, 0.2f, 0.2f, 1})
          .GetTransform()
          .SetLocalEulerAngles({0, 0, x > 0 ? 25.0f : -25.0f});
  }
  Lamp(e, fuselage, "Beacon", {0.15f, 0.1f, 0.15f}, {0, 2.75f, -1.4f}, {1, 0.15f, 0.1f, 1});
  Lamp(e, fuselage, "NavLeft", {0.08f, 0.08f, 0.08f}, {-0.8f, 0.95f, -6.2f}, {1, 0.1f, 0.1f, 1});
  Lamp(e, fuselage, "NavRight", {0.08f, 0.08f, 0.08f}, {0.8f, 0.95f, -6.2f}, {0.1f, 1, 0.2f, 1});
  if (cargo) {
    Part(e, fuselage, "Crate", engine::MakeBox({1.4f, 1.2f, 1.4f}), {0, -0.4f, 0}, {0.6f, 0.45f, 0.2f, 1},
         Finish::Matt);
    // The straps are 0.05 larger than the crate in height and depth, so they show 2.5 cm outside
    // its faces.
    for (float x : {-0.5f, 0.5f}) Part(e, fuselage, "Strap", engine::MakeBox({0.06f, 1.25f, 1.45f}), {x, -0.4f, 0}, kDark);
  }

  // The object sits on the mast's axis and the blades are centred on it, so turning it about its
  // own y spins them in place. The blades span 11 m; BuildHelicopter's disc repeats that as a
  // radius of 5.5.
  auto& mainRotor = e.CreateObject("MainRotor", &root);
  mainRotor.GetTransform().SetLocalPosition({0, 2.95f, 0.2f});
  Part(e, mainRotor, "BladeA", engine::MakeBox({11.0f, 0.05f, 0.35f}), {0, 0, 0}, blade);
  Part(e, mainRotor, "BladeB", engine::MakeBox({0.35f, 0.05f, 11.0f}), {0, 0, 0}, blade);
  Part(e, mainRotor, "Hub", engine::MakeCylinder(0.28f, 0.2f, 12), {0, 0.05f, 0}, kDark);
  for (float x : {-5.3f, 5.3f}) Part(e, mainRotor, "BladeTip", engine::MakeBox({0.4f, 0.06f, 0.36f}), {x, 0, 0}, {0.95f, 0.8f, 0.1f, 1});
  // These blades lie in the y-z plane, so this rotor has to turn about x, which is the axis
  // BuildHelicopter sets for it.
  auto& tailRotor = e.CreateObject("TailRotor", &root);
  tailRotor.GetTransform().SetLocalPosition({0.3f, 2.2f, -6.9f});
  Part(e, tailRotor, "Blade", engine::MakeBox({0.05f, 1.6f, 0.2f}), {0, 0, 0}, blade);
  Part(e, tailRotor, "BladeCross", engine::MakeBox({0.05f, 0.2f, 1.6f}), {0, 0, 0}, blade);
  Part(e, tailRotor, "TailHub", engine::MakeCylinder(0.1f, 0.15f, 8), {0, 0, 0}, kDark)
      .GetTransform()
      .SetLocalEulerAngles({0, 0, 90});
  // The caller's array must have room for two: main rotor first, tail rotor second.
  rotors[0] = &mainRotor;
  rotors[1] = &tailRotor;
}

}  // namespace

// Made on the first call and then shared by every door. It is handed out as const, so one door
// cannot alter the states of the others.
std::shared_ptr<const engine::AnimationGraph> VehicleDoorGraph() {
  static std::shared_ptr<const engine::AnimationGraph> g = MakeDoorGraph();
  return g;
}

// The height at which to set a root above flat ground so that its wheels touch it.
// BuildRoadVehicle subtracts the same value for the bus's doorLocal: 0.15 - 0.82 = -0.67 from the
// root is 0.15 above the ground.
float RoadVehicleRestHeight(RoadFamily family) { return DimensionsOf(family).rest; }

// Only the bus fills doors, seats, the floor area and doorLocal; for the other families these keep
// their defaults, so users must expect empty lists. The looks are added last and carry no
// colliders: the single box on the root is the vehicle's whole body shape.
RoadVehicleModel BuildRoadVehicle(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                  RoadFamily family, Vec4 color) {
  const Dimensions d = DimensionsOf(family);
  RoadVehicleModel m;
  m.length = d.length;
  m.width = d.width;
  auto& root = e.CreateObject(name, parent);
  m.root = &root;
  // The body's bottom sits just above the wheels' centres; colliders on the root.
  const float bodyBottom = 0.15f;
  // The bus gets 2.3, so its box runs from 0.15 to 2.45 above the root. BuildVehicleDisplay
  // repeats both numbers and must be changed with these.
  const float bodyHeight = d.height - 0.7f;
  root.Add<engine::BoxCollider>()
      .SetSize({d.width, bodyHeight, d.length})
      .SetCenter({0, bodyBottom + bodyHeight * 0.5f, 0});
  auto& chassis = root.Add<engine::RigidBody>();
  auto& car = root.Add<engine::RoadVehicle>();
  // Each preset replaces the whole tuning, so changes for a scene, such as those of
  // ApplyRoadHandling, must be made after this function has returned.
  switch (family) {
    case RoadFamily::Bus: car.tuning = engine::VehicleTuning::Bus(); break;
    case RoadFamily::TrailerTruck:
      car.tuning = engine::VehicleTuning::Truck();
      // The tractor with its trailer is the truck preset made 40% heavier with 30% more torque, so
      // it has about 0.93 of the plain truck's torque per kilogram.
      car.tuning.mass *= 1.4f;
      car.tuning.maxTorque *= 1.3f;
      break;
    case RoadFamily::CargoTruck: car.tuning = engine::VehicleTuning::Truck(); break;
    case RoadFamily::Jeep: car.tuning = engine::VehicleTuning::Jeep(); break;
  }
  int wi = 0;
  for (float z : {d.frontAxle, d.rearAxle}) {
    for (float x : {-d.track, d.track}) {
      // The loops number the wheels front left 0, front right 1, rear left 2 and rear right 3.
      auto& w = e.CreateObject("Wheel" + std::to_string(wi++), &root);
      WheelLooks(e, w, d.wheelRadius, family == RoadFamily::Jeep ? 0.32f : 0.35f);
      engine::WheelSetup ws;
      ws.position = {x, 0.0f, z};
      ws.radius = d.wheelRadius;
      // The sign of z tells the axles apart: front wheels steer, rear wheels take the handbrake
      // and drive, and the jeep drives all four. This needs one axle on each side of the root's
      // centre.
      ws.steered = z > 0;
      ws.driven = z < 0 || family == RoadFamily::Jeep;
      ws.handbrake = z < 0;
      ws.visual = &w;
      car.AddWheel(ws);
    }
  }
  // The cockpit wheel turns with the steering input (and shakes at speed).
  auto& wheelMount = e.CreateObject("Cockpit", &root);
  wheelMount.GetTransform().SetLocalPosition({-d.width * 0.25f, bodyBottom + 1.0f, d.length * 0.5f - 0.7f});
  // The column's tilt is on the mount and the steering wheel starts unrotated inside it, so
  // turning the wheel does not have to take the tilt into account.
  wheelMount.GetTransform().SetLocalEulerAngles({-55, 0, 0});
  auto& steer = e.CreateObject("SteeringWheel", &wheelMount);
  Part(e, steer, "Rim", engine::MakeCylinder(0.22f, 0.04f, 16), {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1})
      .GetTransform()
      .SetLocalEulerAngles({90, 0, 0});
  Part(e, steer, "Spoke", engine::MakeBox({0.4f, 0.03f, 0.05f}), {0, 0, 0}, {0.3f, 0.3f, 0.3f, 1});
  auto& wheelTurn = root.Add<SteeringWheelRotation>();
  wheelTurn.steerWheel = &steer;
  wheelTurn.RB = &chassis;
  // Both truck families fall through to the same engine sound.
  RoadVehicleSound::Attach(root, family == RoadFamily::Bus    ? GameSound::BusEngine
                                 : family == RoadFamily::Jeep ? GameSound::JeepEngine
                                                              : GameSound::TruckEngine);
  ImpactSound::Attach(root);
  auto& cam = root.Add<engine::VehicleCameraSettings>();
  cam.distance = d.cameraDistance;
  cam.height = d.cameraHeight;

  // Looks.
  auto& body = e.CreateObject("Body", &root);
  if (family == RoadFamily::Bus) {
    BusLooks(e, body, d, bodyBottom, bodyHeight, color);
    // The door on the kerb side (right), near the front, swinging about its hinge.
    m.doorLocal = {d.width * 0.5f + 0.6f, -d.rest + 0.15f, d.length * 0.5f - 1.6f};
    auto& doorRoot = e.CreateObject("FrontDoor", &root);
    doorRoot.GetTransform().SetLocalPosition({d.width * 0.5f + 0.02f, bodyBottom, d.length * 0.5f - 1.0f});
    // The hinge is 1.0 behind the bus's front and the leaf's centre 0.6 behind the hinge. The 1.2
    // wide leaf thus has its front edge on the hinge, covers z 3.3 to 4.5 and turns about that
    // edge, not about its middle.
    auto& hinge = e.CreateObject("Hinge", &doorRoot);
    auto& leaf = Part(e, hinge, "Leaf", engine::MakeBox({0.06f, bodyHeight - 0.3f, 1.2f}),
                      {0, (bodyHeight - 0.3f) * 0.5f, -0.6f}, color * 0.8f + Vec4(0, 0, 0, 0.2f));
    // Glazed door: two panes and a grab rail, so the leaf reads as a door when it swings out.
    for (float z : {-0.3f, 0.3f})
      Part(e, leaf, "Pane", engine::MakeBox({0.08f, bodyHeight * 0.55f, 0.46f}), {0, 0.18f, z}, kGlass);
    Part(e, leaf, "Rail", engine::MakeBox({0.1f, 0.06f, 1.0f}), {0, -0.25f, 0}, kChrome);
    auto& anim = doorRoot.Add<engine::AnimationController>(VehicleDoorGraph());
    anim.SetEnabled(false);  // the gameplay enables door animators when the doors are used
    m.doors.push_back(&anim);
    DoorSound::Attach(doorRoot);
    // Walkable floor and a door step, so passengers walk in from the kerb;
    // the boarding handler rebakes the navmesh once the bus stands at the stop.
    root.Add<engine::NavWalkable>().SetBox({0, bodyBottom, -0.2f}, {d.width - 0.3f, 0.1f, d.length - 1.5f});
    // Two steps from the kerb up to the floor, each within what a passenger
    // climbs; heights are for the bus resting on its springs (origin ~0.82 m).
    auto& stepObj = e.CreateObject("DoorStep", &root);
    const float doorZ = d.length * 0.5f - 1.6f;
    // The lower step begins where the upper one ends, 1.05 out from the bus's side, so the path
    // has no gap. Their tops are at -0.37 and -0.07 and the floor's is at 0.20, so the climbs
    // between them are 0.30 and 0.27.
    stepObj.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 1.575f, -0.42f, doorZ}, {1.05f, 0.1f, 1.4f});
    auto& upper = e.CreateObject("DoorStepUpper", &root);
    upper.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 0.525f, -0.12f, doorZ}, {1.05f, 0.1f, 1.4f});
    // Seats in two rows, behind the door.
    m.floorCenter = {0, bodyBottom + 0.05f, -0.8f};
    // With the centre at z -0.8 this area runs from -4.8 to 3.2 and stops just short of the
    // doorway, which begins at about 3.3.
    m.floorSize = {d.width - 0.4f, 0.1f, d.length - 3.0f};
    for (int i = 0; i < 6; ++i) {
      float x = (i % 2 == 0 ? -0.6f : 0.6f);
      // The integer division gives the row: seats 0 and 1 are at z 2.0, 2 and 3 at 0.6, 4 and 5 at
      // -0.8. Even numbers are on the left and odd ones on the right, and m.seats keeps this
      // order.
      float z = 2.0f - 1.4f * static_cast<float>(i / 2);
      auto& seat = e.CreateObject("Seat" + std::to_string(i), &root);
      seat.GetTransform().SetLocalPosition({x, bodyBottom + 0.1f, z});
      seat.GetTransform().SetLocalEulerAngles({0, 0, 0});
      // The seat object itself only marks the place; its cushion is set 0.35 behind it and 0.15
      // towards the bus's side.
      Part(e, seat, "Cushion", engine::MakeBox({0.6f, 0.45f, 0.5f}), {x > 0 ? 0.15f : -0.15f, 0.22f, -0.35f}, kSeat);
      m.seats.push_back(&seat);
    }
  } else if (family == RoadFamily::Jeep) {
    JeepLooks(e, body, d, bodyBottom, color);
  } else {
    TruckLooks(e, body, d, family, bodyBottom, bodyHeight, color);
  }
  return m;
}

// Looks without physics, control, sound or animation. The root has the same origin as the drivable
// vehicle, so it too belongs at RoadVehicleRestHeight above the ground.
engine::SceneObject& BuildVehicleDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                         RoadFamily family, Vec4 color) {
  const Dimensions d = DimensionsOf(family);
  auto& root = e.CreateObject(name, parent);
  const float bodyBottom = 0.15f, bodyHeight = d.height - 0.7f;
  int wi = 0;
  for (float z : {d.frontAxle, d.rearAxle})
    for (float x : {-d.track, d.track}) {
      auto& w = e.CreateObject("Wheel" + std::to_string(wi++), &root);
      // Nothing moves these wheels into place, so they are set where they would stand at rest: for
      // the bus 0.5 - 0.82 = -0.32, which puts the tyre's underside 0.82 below the root.
      w.GetTransform().SetLocalPosition({x, d.wheelRadius - d.rest, z});
      WheelLooks(e, w, d.wheelRadius, family == RoadFamily::Jeep ? 0.32f : 0.35f);
    }
  auto& body = e.CreateObject("Body", &root);
  if (family == RoadFamily::Bus) {
    BusLooks(e, body, d, bodyBottom, bodyHeight, color);
    // A fixed leaf in the place where the hinged one of the drivable bus rests when shut; move the
    // two together.
    Part(e, body, "DoorLeaf", engine::MakeBox({0.06f, bodyHeight - 0.3f, 1.2f}),
         {d.width * 0.5f + 0.02f, bodyBottom + (bodyHeight - 0.3f) * 0.5f, d.length * 0.5f - 1.6f},
         color * 0.8f + Vec4(0, 0, 0, 0.2f));
  } else if (family == RoadFamily::Jeep) {
    JeepLooks(e, body, d, bodyBottom, color);
  } else {
    TruckLooks(e, body, d, family, bodyBottom, bodyHeight, color);
  }
  return root;
}

// Uses the same looks as BuildHelicopter but drops the rotor pointers, so the blades stand still
// and there is no blurred disc.
engine::SceneObject& BuildHelicopterDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                            bool cargo, Vec4 color) {
  auto& root = e.CreateObject(name, parent);
  engine::SceneObject* rotors[2] = {};
  HelicopterLooks(e, root, cargo, color, rotors);
  return root;
}

// Both types share one collision box of 2.6 by 2.2 by 6.0, whatever the length of their looks,
// with its base at the skids' height. ApplyHelicopterHandling looks for the controller and the
// colliders on this root, so it can only run after this.
HelicopterModel BuildHelicopter(engine::Engine& e, engine::SceneObject* parent, const std::string& name, bool cargo,
                                Vec4 color) {
  HelicopterModel m;
  auto& root = e.CreateObject(name, parent);
  m.root = &root;
  // The skids define the footprint it stands on.
  root.Add<engine::BoxCollider>().SetSize({2.6f, 2.2f, 6.0f}).SetCenter({0, 1.1f, 0});
  auto& body = root.Add<engine::RigidBody>();
  body.SetMass(HelicopterController::kActiveMass);
  engine::SceneObject* rotors[2] = {};
  HelicopterLooks(e, root, cargo, color, rotors);
  // Valid only after HelicopterLooks has filled the array, so the looks must be built before the
  // rotors' components are added.
  auto& mainRotor = *rotors[0];
  auto& tailRotor = *rotors[1];

  auto& mainSpin = mainRotor.Add<HeliRotorController>();
  mainSpin.RotateAxis = RotorAxis::Y;
  auto& tailSpin = tailRotor.Add<HeliRotorController>();
  tailSpin.RotateAxis = RotorAxis::X;
  // The disc the blades sweep, fading in as they spin up.
  auto& disc = e.CreateObject("RotorDisc", &mainRotor);
  // Each helicopter needs its own disc material, because the blur component is given this very
  // material to fade; the mesh never changes and is shared by all. The alpha starts at 0 and the
  // renderer switched off, so nothing shows before the rotor turns.
  auto discMat = engine::Material::Colored({0.12f, 0.12f, 0.13f, 0.0f});
  discMat->transparent = true;
  static const engine::MeshPtr discMesh = engine::MakeCylinder(5.5f, 0.02f, 48);
  disc.Add<engine::MeshRenderer>(discMesh, discMat).SetEnabled(false);
  auto& blur = disc.Add<RotorBlur>();
  blur.rotor = &mainSpin;
  blur.disc = discMat;

  // The rotor's sound, its pitch and loudness following the power.
  auto& soundObj = e.CreateObject("HeliSound", &root);
  auto& sound = soundObj.Add<engine::AudioSource>();
  sound.clip = SoundOf(cargo ? GameSound::CargoRotor : GameSound::PassengerRotor);
  sound.loop = true;
  sound.playOnStart = true;
  sound.volume = 0.5f;
  ImpactSound::Attach(root);

  auto& heli = root.Add<HelicopterController>();
  // Despite its name this field takes the rigid body, not the HelicopterModel that is returned.
  // The controller works through the pointers set here, so the rotors, the sound and the body must
  // exist before this point.
  heli.HelicopterModel = &body;
  heli.MainRotorController = &mainSpin;
  heli.SubRotorController = &tailSpin;
  heli.HelicopterSound = &sound;
  heli.HeliSound = &soundObj;
  // Ties the source to the controller so that the sound can follow it; the volume of 0.5 set above
  // is only the starting value.
  auto& loudness = root.Add<RotorSound>();
  loudness.helicopter = &heli;
  loudness.source = &sound;
  return m;
}

}  // namespace content
