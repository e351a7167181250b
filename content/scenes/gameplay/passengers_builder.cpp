/*
 * Builds the people of a level and the objects that board them, set them down or show them
 * boarding. One path lines up walkers at a stop, hands them with the bus's doors and seats to a
 * PickHandler, then passes the same doors and walkers to a DestinationHandler. The other builds a
 * trigger zone and a switched-off cut-scene whose figures follow fixed clips instead of
 * navigation. Both use the same jointed figure, whose object names must agree with the paths the
 * clips animate.
 */
#include "content/scenes/gameplay/passengers_builder.h"

#include <cmath>

#include "content/art/face_texture.h"
#include "content/scenes/city_builder.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/gameplay/level_objects.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/passengers/destination_handler.h"
#include "game/passengers/pick_handler.h"
#include "game/passengers/door_opening.h"
#include "game/passengers/move_character.h"
#include "game/passengers/pick_passenger.h"
#include "game/sound/scene_sounds.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Figure picks from these four palettes with the literal moduli 6, 5, 4 and 5, so adding or
// removing a colour means changing the matching modulus there.
const Vec4 kShirts[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.85f, 1}, {0.25f, 0.7f, 0.3f, 1},
                        {0.9f, 0.6f, 0.1f, 1}, {0.6f, 0.3f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}};
const Vec4 kTrousers[] = {{0.15f, 0.2f, 0.35f, 1}, {0.25f, 0.25f, 0.27f, 1}, {0.45f, 0.38f, 0.28f, 1},
                          {0.1f, 0.1f, 0.12f, 1}, {0.3f, 0.35f, 0.55f, 1}};
const Vec4 kSkins[] = {{0.95f, 0.8f, 0.65f, 1}, {0.78f, 0.58f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1},
                       {0.9f, 0.72f, 0.56f, 1}};
const Vec4 kHair[] = {{0.15f, 0.1f, 0.06f, 1}, {0.05f, 0.05f, 0.05f, 1}, {0.6f, 0.45f, 0.2f, 1},
                      {0.45f, 0.45f, 0.45f, 1}, {0.35f, 0.18f, 0.08f, 1}};

// Limb poses, degrees about each joint's X axis (negative: forward).
struct Pose {
  // Knee angles are relative to the thigh, because each knee object is a child of its thigh.
  float thighL, thighR, kneeL, kneeR, armL, armR;
};

// Splits whole-body poses into one rotation track per joint, with f choosing the field to read.
// The paths must match the object names made by Figure, and they start at the object that carries
// the AnimationController.
void AnimatePose(engine::AnimationClip& clip, const std::vector<std::pair<float, Pose>>& keys) {
  auto track = [&](const char* path, float Pose::*f) {
    std::vector<std::pair<float, Vec3>> k;
    for (const auto& [t, p] : keys) k.push_back({t, Vec3(p.*f, 0, 0)});
    clip.AnimateRotation(path, std::move(k));
  };
  track("Figure/ThighL", &Pose::thighL);
  track("Figure/ThighR", &Pose::thighR);
  track("Figure/ThighL/KneeL", &Pose::kneeL);
  track("Figure/ThighR/KneeR", &Pose::kneeR);
  track("Figure/ArmL", &Pose::armL);
  track("Figure/ArmR", &Pose::armR);
}

const Pose kStanding{0, 0, 0, 0, 0, 0};
// The thigh turns 90 forward and the knee 90 back, so the shin ends up vertical again. The arms
// reach forward by 35.
const Pose kSeated{-90, -90, 90, 90, -35, -35};
// A stride: one leg forward and straight while the other swings back with a bent knee.
const Pose kStrideA{-28, 22, 5, 35, 25, -25};
// The exact left-right mirror of kStrideA, so alternating the two gives an even gait. In both,
// each arm swings against the leg on its own side.
const Pose kStrideB{22, -28, 35, 5, -25, 25};

// The graph is built on the first call and shared by all walkers, which is possible because its
// clips hold only offsets and joint angles. The cut-scene graph further down keys actual places
// and so is made per passenger.
std::shared_ptr<const engine::AnimationGraph> WalkerGraph() {
  static std::shared_ptr<const engine::AnimationGraph> graph = [] {
    auto sit = std::make_shared<engine::AnimationClip>("PassengerSit");
    // Sinking by 0.45 takes the hip joint from 0.9 to 0.45, about one shin length (0.44) above the
    // feet, so the folded legs still reach the floor.
    sit->AnimatePosition("Figure", {{0, {0, 0, 0}}, {0.4f, {0, -0.45f, 0}}});
    AnimatePose(*sit, {{0, kStanding}, {0.4f, kSeated}});
    auto stand = std::make_shared<engine::AnimationClip>("PassengerStand");
    // Standing is keyed explicitly, both the height and the joints, so that Idle writes zeros over
    // whatever bob or stride Walk left behind.
    stand->AnimatePosition("Figure", {{0, {0, 0, 0}}, {0.1f, {0, 0, 0}}});
    AnimatePose(*stand, {{0, kStanding}, {0.1f, kStanding}});
    auto walk = std::make_shared<engine::AnimationClip>("PassengerWalk");
    walk->loop = true;
    // The body rises twice per 0.8 second cycle, at 0.2 and 0.6, when the legs pass each other
    // between the full strides at 0 and 0.4. The last key equals the first in this track and in
    // the poses, so the loop closes without a jump.
    walk->AnimatePosition("Figure", {{0, {0, 0, 0}}, {0.2f, {0, 0.06f, 0}}, {0.4f, {0, 0, 0}},
                                     {0.6f, {0, 0.06f, 0}}, {0.8f, {0, 0, 0}}});
    AnimatePose(*walk, {{0, kStrideA}, {0.4f, kStrideB}, {0.8f, kStrideA}});
    auto g = std::make_shared<engine::AnimationGraph>("Passenger");
    g->AddFloat("Speed").AddBool("Sit");
    auto& base = g->AddLayer("Base");
    base.AddState("Idle", stand);
    base.AddState("Walk", walk);
    base.AddState("Sit", sit);
    base.AddTransition("Idle", "Walk").WhenGreater("Speed", 0.1f);
    base.AddTransition("Walk", "Idle").WhenLess("Speed", 0.1f);
    base.AddTransition("", "Sit").WhenTrue("Sit");
    // Clearing Sit leads to Idle, so a passenger who gets up and moves off goes through Idle
    // before Walk.
    base.AddTransition("Sit", "Idle").WhenFalse("Sit");
    return g;
  }();
  return graph;
}

// The position is relative to the parent, which is what makes a piece swing with its joint. The
// object is returned so that the caller can still scale it or alter its material.
SceneObject& Piece(engine::Engine& e, SceneObject& parent, const char* name, const engine::MeshPtr& mesh, Vec3 at,
                   Vec4 color) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  o.Add<engine::MeshRenderer>(mesh, engine::Material::Colored(color));
  return o;
}

// A person under a child "Figure" that the clips move: torso, head with
// hair, arms from the shoulders, legs from the hips with knees, so walking
// swings the limbs and sitting folds the legs. look picks the clothes.
SceneObject& Figure(engine::Engine& e, SceneObject& parent, const std::string& name, Vec3 pos, int look) {
  // The meshes are static and shared by all figures; people differ in colours, face texture and
  // backpack.
  static const engine::MeshPtr torso = engine::MakeBox({0.44f, 0.58f, 0.26f});
  static const engine::MeshPtr hips = engine::MakeBox({0.4f, 0.2f, 0.24f});
  static const engine::MeshPtr head = engine::MakeSphere(0.13f, 8, 12);
  static const engine::MeshPtr hair = engine::MakeSphere(0.14f, 6, 10);
  static const engine::MeshPtr neck = engine::MakeCylinder(0.05f, 0.1f, 6);
  static const engine::MeshPtr arm = engine::MakeBox({0.11f, 0.58f, 0.12f});
  static const engine::MeshPtr hand = engine::MakeSphere(0.055f, 4, 6);
  static const engine::MeshPtr thigh = engine::MakeBox({0.16f, 0.44f, 0.17f});
  static const engine::MeshPtr shin = engine::MakeBox({0.14f, 0.44f, 0.15f});
  static const engine::MeshPtr shoe = engine::MakeBox({0.14f, 0.08f, 0.26f});
  static const engine::MeshPtr bag = engine::MakeBox({0.3f, 0.36f, 0.12f});
  // The multipliers keep the palettes from changing in step, so neighbouring looks differ in more
  // than the shirt. Look 4 takes shirt 4, trousers 13 % 5 = 3, skin 30 % 4 = 2 and hair 9 % 5 = 4.
  // A negative look would index before the arrays.
  const Vec4 shirt = kShirts[look % 6], legs = kTrousers[(look * 3 + 1) % 5], skin = kSkins[(look * 7 + 2) % 4];
  const Vec4 hairColor = kHair[(look * 2 + 1) % 5], shoes{0.1f, 0.08f, 0.07f, 1};
  auto& p = e.CreateObject(name, &parent);
  // The position is a world one and marks the soles: hip 0.9, less 0.44 to the knee, 0.42 to the
  // shoe's centre and 0.04 for half the shoe, comes to 0.
  p.GetTransform().SetPosition(pos);
  // This extra level separates the two kinds of movement: clips bob or lower Figure while the
  // parent is moved through the scene.
  auto& fig = e.CreateObject("Figure", &p);
  Piece(e, fig, "Body", torso, {0, 1.22f, 0}, shirt);
  Piece(e, fig, "Hips", hips, {0, 0.9f, 0}, legs);
  Piece(e, fig, "Neck", neck, {0, 1.55f, 0}, skin);
  auto& face = Piece(e, fig, "Head", head, {0, 1.7f, 0}, skin);
  if (DrawsFrames(e)) face.Get<engine::MeshRenderer>()->material->texture = FaceTexture(look);
  // Hair: a flattened cap over the back and top of the head, the face left clear.
  Piece(e, fig, "Hair", hair, {0, 1.77f, -0.03f}, hairColor).GetTransform().SetLocalScale({1.0f, 0.62f, 1.0f});
  // Looks 1, 4, 7 and so on carry a bag in a darker shade of the trousers; the added 0.2 restores
  // alpha to 1.
  if (look % 3 == 1) Piece(e, fig, "Backpack", bag, {0, 1.25f, -0.19f}, legs * 0.8f + Vec4(0, 0, 0, 0.2f));
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the left at negative x. At 0.285 the arm clears the torso, whose half width is
    // 0.22, by 0.01.
    const float x = side ? 0.285f : -0.285f;
    auto& shoulder = e.CreateObject(side ? "ArmR" : "ArmL", &fig);
    shoulder.GetTransform().SetLocalPosition({x, 1.48f, 0});
    Piece(e, shoulder, "Sleeve", arm, {0, -0.27f, 0}, shirt);
    Piece(e, shoulder, "Hand", hand, {0, -0.6f, 0}, skin);
    // The joint is an empty object at the top of the limb, with the mesh hung half its length
    // below. Rotating the joint then swings the leg from the hip instead of spinning it about its
    // middle.
    auto& hip = e.CreateObject(side ? "ThighR" : "ThighL", &fig);
    hip.GetTransform().SetLocalPosition({x * 0.38f, 0.9f, 0});
    Piece(e, hip, "Thigh", thigh, {0, -0.22f, 0}, legs);
    // Parented to the hip at the thigh's lower end, so the shin and shoe follow the thigh before
    // the knee's own bend is added.
    auto& knee = e.CreateObject(side ? "KneeR" : "KneeL", &hip);
    knee.GetTransform().SetLocalPosition({0, -0.44f, 0});
    Piece(e, knee, "Shin", shin, {0, -0.22f, 0}, legs);
    Piece(e, knee, "Shoe", shoe, {0, -0.42f, 0.05f}, shoes);
  }
  return p;
}

// Both points are in world space, and the eye is set before LookAt because the direction depends
// on it. The camera comes back inactive, so it shows nothing until someone switches it on.
SceneObject& CutCamera(engine::Engine& e, SceneObject& parent, const std::string& name, Vec3 eye, Vec3 at) {
  auto& cam = e.CreateObject(name, &parent);
  cam.GetTransform().SetPosition(eye);
  cam.GetTransform().LookAt(at);
  auto& c = cam.Add<engine::Camera>();
  c.depth = 2;  // drawn over the driving camera while it is up
  c.farClip = 1500;
  cam.SetActive(false);
  return cam;
}

// Turns an offset from a vehicle's frame (x to the side, z ahead) into world directions. At yaw
// 90, {0, 0, 1} becomes {1, 0, 0}. It only rotates, so callers add the base point themselves.
Vec3 Yawed(float yawDeg, Vec3 local) { return engine::FromEuler({0, yawDeg, 0}) * local; }

}  // namespace

// The order matters: the PickHandler's doors and characters are filled first, because the
// destination half takes both lists from it and makes one exit per character. A level without a
// destination gets the stop alone.
void BuildBoardingAndDropOff(engine::Engine& e, SceneObject& root, const LevelRecord& L, const RoadVehicleModel& bus,
                             const City& city) {
  auto& pick = e.CreateObject("PickHandler", &root).Add<PickHandler>();
  for (auto* d : bus.doors) pick.Doors.push_back(d);
  Vec3 start = L.startPos;
  // The door is worked out from the level's start pose, so the camera is fixed on where the bus
  // stands at the start and does not follow it.
  Vec3 door = start + Yawed(L.startYaw, bus.doorLocal);
  pick.AnimCamera = &CutCamera(e, root, "PickCamera", start + Yawed(L.startYaw, {9, 3.5f, 8}), door);

  auto& group = e.CreateObject("Passengers", &root);
  // The stop may lie on the road or on the pavement, and the surface there sets the height of
  // sign, shelter and people alike.
  const float stopY = city.OnRoad(L.boardingStop) ? kRoadTop : kPavementTop;
  // The stop's sign, a little ahead of the waiting passengers.
  auto& stopSign = e.CreateObject("BusStopSign", &root);
  stopSign.GetTransform().SetPosition(Vec3(L.boardingStop.x, stopY, L.boardingStop.y) + Yawed(L.startYaw, {0, 0, 3.5f}));
  auto& pole = e.CreateObject("Pole", &stopSign);
  pole.GetTransform().SetLocalPosition({0, 1.4f, 0});
  pole.Add<engine::MeshRenderer>(engine::MakeCylinder(0.05f, 2.8f, 8), engine::Material::Colored({0.3f, 0.3f, 0.3f, 1}));
  auto& plate = e.CreateObject("Plate", &stopSign);
  plate.GetTransform().SetLocalPosition({0, 2.7f, 0});
  // The plate is thin along z, so the extra 90 turns its broad faces towards the sides of the
  // start heading.
  plate.GetTransform().SetEulerAngles({0, L.startYaw + 90, 0});
  plate.Add<engine::MeshRenderer>(engine::MakeBox({0.7f, 0.5f, 0.06f}), engine::Material::Colored({0.95f, 0.75f, 0.1f, 1}));
  // The shelter consists of renderers only and no handler refers to it, so runs that draw no
  // frames can leave it out.
  if (DrawsFrames(e)) {
    // A shelter behind the waiting passengers: roof, glass back, posts and a bench.
    auto& shelter = e.CreateObject("BusShelter", &root);
    shelter.GetTransform().SetPosition(Vec3(L.boardingStop.x, stopY, L.boardingStop.y) + Yawed(L.startYaw, {2.6f, 0, -1.0f}));
    shelter.GetTransform().SetEulerAngles({0, L.startYaw, 0});
    const Vec4 frame{0.3f, 0.32f, 0.35f, 1}, glass{0.55f, 0.7f, 0.8f, 0.35f};
    auto piece = [&](const char* n, Vec3 size, Vec3 at, engine::MaterialPtr mat) {
      auto& o = e.CreateObject(n, &shelter);
      o.GetTransform().SetLocalPosition(at);
      o.Add<engine::MeshRenderer>(engine::MakeBox(size), std::move(mat));
    };
    piece("ShelterRoof", {1.7f, 0.1f, 3.8f}, {0, 2.5f, 0}, engine::Material::Colored(frame));
    auto pane = engine::Material::Colored(glass);
    pane->transparent = true;
    piece("ShelterBack", {0.04f, 2.2f, 3.6f}, {0.75f, 1.2f, 0}, pane);
    for (float z : {-1.8f, 1.8f}) piece("ShelterPost", {0.08f, 2.5f, 0.08f}, {0.75f, 1.25f, z}, engine::Material::Colored(frame));
    piece("ShelterBench", {0.45f, 0.08f, 2.6f}, {0.45f, 0.48f, 0}, engine::Material::Colored({0.55f, 0.38f, 0.22f, 1}));
    piece("ShelterSign", {0.06f, 0.5f, 1.2f}, {0.78f, 2.2f, 1.1f}, engine::Material::Colored({0.95f, 0.75f, 0.1f, 1}, false));
  }
  // The seat count caps the passengers, since each one needs a seat of the same index: 5
  // passengers and 3 seats give 3 figures.
  for (int i = 0; i < L.passengers && i < static_cast<int>(bus.seats.size()); ++i) {
    // The row is centred on the second person: x offsets are -1.2, 0, 1.2 and onwards, with odd
    // ones 0.5 back in z. These offsets follow the world axes, not the start yaw.
    Vec3 pos{L.boardingStop.x + (static_cast<float>(i) - 1) * 1.2f, stopY, L.boardingStop.y - 0.5f * (i % 2)};
    auto& p = Figure(e, group, "Passenger" + std::to_string(i), pos, i);
    if (DrawsFrames(e)) {
      // Waiting people look along the pavement, towards the stop's camera;
      // their agent turns them once they walk. Looks only.
      const Vec3 watch = pick.AnimCamera->GetTransform().Position();
      // Height is dropped so that the figure turns without leaning. Yaw 0 faces +z, hence atan2(x,
      // z): an offset of {1, 0, 1} gives 45 degrees.
      const Vec3 to(watch.x - pos.x, 0, watch.z - pos.z);
      p.GetTransform().SetEulerAngles({0, glm::degrees(std::atan2(to.x, to.z)), 0});
    }
    auto& agent = p.Add<engine::NavAgent>();
    agent.speed = 1.8f;
    agent.radius = 0.3f;
    agent.stoppingDistance = 0.35f;
    p.Add<engine::AnimationController>(WalkerGraph());
    FootstepSound::Attach(p);
    auto& m = p.Add<MoveCharacter>();
    m.ParentDrop = &group;
    m.speed = 1.0f;
    // Characters and InPositions grow together, so passenger i and seat i keep the same index.
    pick.Characters.push_back(&p);
    pick.InPositions.push_back(bus.seats[static_cast<size_t>(i)]);
  }

  if (!L.destination.present) return;
  const Zone& z = L.destination;
  auto& zone = e.CreateObject("Destination", &root);
  zone.GetTransform().SetPosition({z.center.x, kRoadTop, z.center.y});
  // The sign: a tall post with a board, shown until the bus arrives.
  auto& sign = e.CreateObject("DestinationSign", &zone);
  // The sign is a child of the zone but is placed in world space, at the exit point where
  // passengers end up and not at the bay's centre.
  sign.GetTransform().SetPosition({L.destinationExit.x, 0, L.destinationExit.y});
  auto& post = e.CreateObject("Post", &sign);
  post.GetTransform().SetLocalPosition({0, 1.5f, 0});
  post.Add<engine::MeshRenderer>(engine::MakeBox({0.15f, 3, 0.15f}), engine::Material::Colored({0.3f, 0.3f, 0.3f, 1}));
  auto& board = e.CreateObject("Board", &sign);
  board.GetTransform().SetLocalPosition({0, 3.1f, 0});
  board.Add<engine::MeshRenderer>(engine::MakeBox({1.2f, 0.8f, 0.1f}), engine::Material::Colored({0.1f, 0.5f, 0.9f, 1}));
  // A height of 4 with the centre 2 up puts the bottom of the box at road level.
  zone.Add<engine::BoxCollider>().SetSize({z.size.x, 4, z.size.y}).SetCenter({0, 2, 0});
  zone.Get<engine::BoxCollider>()->SetTrigger(true);
  PaintBay(e, zone, z.size, {0.1f, 0.6f, 1.0f, 1});
  auto& dest = zone.Add<DestinationHandler>();
  dest.Doors = pick.Doors;
  dest.Characters = pick.Characters;
  dest.destinationParent = &group;
  auto& pose = e.CreateObject("VehiclePos", &root);
  // The height is the resting height of the Bus family, whichever model was passed in.
  pose.GetTransform().SetPosition({L.destinationVehiclePos.x, RoadVehicleRestHeight(RoadFamily::Bus),
                                   L.destinationVehiclePos.y});
  pose.GetTransform().SetEulerAngles({0, L.destinationYaw, 0});
  dest.VehiclePos = &pose;
  // The same door offset as at the stop, now applied to the parked pose, so the drop-off camera
  // frames the door there.
  Vec3 dropDoor = pose.GetTransform().Position() + Yawed(L.destinationYaw, bus.doorLocal);
  dest.AnimCamera = &CutCamera(e, root, "DropCamera",
                               pose.GetTransform().Position() + Yawed(L.destinationYaw, {9, 3.5f, 8}), dropDoor);
  const float exitY = city.OnRoad(L.destinationExit) ? kRoadTop : kPavementTop;
  for (size_t i = 0; i < pick.Characters.size(); ++i) {
    auto& out = e.CreateObject("Exit" + std::to_string(i), &root);
    // Exits lie 1.3 apart along the parked bus, centred on the second. The index becomes a float
    // before 1 is subtracted; in size_t, index 0 would wrap to a huge number instead of giving -1.
    Vec3 along = Yawed(L.destinationYaw, {0, 0, 1.3f * (static_cast<float>(i) - 1)});
    out.GetTransform().SetPosition(Vec3(L.destinationExit.x, exitY, L.destinationExit.y) + along);
    dest.OutPositions.push_back(&out);
  }
}

namespace {

// A one-way sequence: no transition leads back to Closed, so one graph run covers a single opening
// and closing. Finished has no clip of its own.
std::shared_ptr<engine::AnimationGraph> CutSceneDoorGraph() {
  auto open = std::make_shared<engine::AnimationClip>("CutDoorOpen");
  open->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {0.6f, {0, 100, 0}}});
  auto close = std::make_shared<engine::AnimationClip>("CutDoorClose");
  close->AnimateRotation("Hinge", {{0, {0, 100, 0}}, {0.8f, {0, 0, 0}}});
  auto g = std::make_shared<engine::AnimationGraph>("CutSceneDoor");
  g->AddBool("doorOpen").AddBool("doorClosed");
  auto& base = g->AddLayer("Base");
  base.entry = "Closed";
  base.AddState("Closed");
  base.AddState("Open", open);
  base.AddState("Closing", close);
  base.AddState("Finished");
  base.AddTransition("Closed", "Open").WhenTrue("doorOpen");
  base.AddTransition("Open", "Closing").WhenTrue("doorClosed");
  base.AddTransition("Closing", "Finished").AtExitTime(1.0f);
  return g;
}

// Walks up to the door, waits for it ("doorOpen"), climbs in and sits ("sitting").
std::shared_ptr<engine::AnimationGraph> CutScenePassengerGraph(Vec3 from, Vec3 doorStep, Vec3 seat, float delay) {
  // The clips here move the passenger object itself between given points, so each passenger needs
  // a graph of their own. It stands still for delay seconds, then takes 2 seconds to reach
  // doorStep.
  auto walk = std::make_shared<engine::AnimationClip>("CutWalk");
  walk->AnimatePosition("", {{0, from}, {delay, from}, {delay + 2.0f, doorStep}});
  std::vector<std::pair<float, Pose>> strides{{0, kStanding}, {delay, kStanding}};
  // The list already holds two keys, so the first stride is B and the parity then alternates. With
  // delay 0 the strides fall at 0.2, 0.6, 1.0, 1.4 and 1.8, and the key at 2.0 brings the legs
  // together on arrival.
  for (float t = delay + 0.2f; t < delay + 2.0f; t += 0.4f) strides.push_back({t, strides.size() % 2 ? kStrideA : kStrideB});
  strides.push_back({delay + 2.0f, kStanding});
  AnimatePose(*walk, strides);
  auto wait = std::make_shared<engine::AnimationClip>("CutWait");
  // The hold of 0.8 seconds is longer than the 0.6 the door clip takes to swing open.
  wait->AnimatePosition("", {{0, doorStep}, {0.8f, doorStep}});
  auto board = std::make_shared<engine::AnimationClip>("CutBoard");
  board->AnimatePosition("", {{0, doorStep}, {1.2f, seat}});
  auto sit = std::make_shared<engine::AnimationClip>("CutSit");
  sit->AnimatePosition("", {{0, seat}, {0.5f, seat - Vec3(0, 0.4f, 0)}});
  AnimatePose(*sit, {{0, kStanding}, {0.5f, kSeated}});
  auto g = std::make_shared<engine::AnimationGraph>("CutScenePassenger");
  g->AddBool("OpenDoor");
  auto& base = g->AddLayer("Base");
  base.entry = "walk";
  base.AddState("walk", walk);
  base.AddState("doorOpen", wait);
  base.AddState("boarding", board);
  base.AddState("sitting", sit);
  // Both conditions apply, so an early OpenDoor does not cut the walk short. The later steps
  // depend on time alone and end in sitting, which has no way out.
  base.AddTransition("walk", "doorOpen").WhenTrue("OpenDoor").AtExitTime(1.0f);
  base.AddTransition("doorOpen", "boarding").AtExitTime(1.0f);
  base.AddTransition("boarding", "sitting").AtExitTime(1.0f);
  return g;
}

}  // namespace

void BuildPickupZone(engine::Engine& e, SceneObject& root, const LevelRecord& L, const DrivingScene& driving,
                     const City&) {
  const Zone& z = L.pickupZone;
  auto& zone = e.CreateObject("PickupZone", &root);
  zone.GetTransform().SetPosition({z.center.x, kRoadTop, z.center.y});
  zone.Add<engine::BoxCollider>().SetSize({z.size.x, 4, z.size.y}).SetCenter({0, 2, 0});
  zone.Get<engine::BoxCollider>()->SetTrigger(true);
  PaintBay(e, zone, z.size, {0.9f, 0.3f, 0.9f, 1});
  auto& pp = zone.Add<PickPassenger>();
  pp.BlackOut = driving.blackOut;
  for (auto* o : driving.hideDuringCutScene) pp.inactiveObjects.push_back(o);

  // The zone's own indicator: a small ring on its own canvas.
  auto& ui = e.CreateObject("PickupIndicatorCanvas", &root);
  ui.Add<engine::UiRect>().SetStretch();
  ui.Add<engine::UiCanvas>().sortOrder = 1;
  auto& ring = e.CreateObject("PickupIndicator", &ui);
  ring.Add<engine::UiRect>().SetAnchored({0.5f, 0}, {0, 90}, {120, 120});
  auto& img = ring.Add<engine::UiImage>();
  img.fillMode = engine::UiFillMode::Radial360;
  img.color = {0.9f, 0.3f, 0.9f, 0.9f};
  // The ring only displays, so presses on it should reach the controls beneath.
  img.raycastTarget = false;
  pp.ParkingController = &ring;

  // The cut-scene: a coach at the stop, its door, three passengers and a camera.
  auto& cut = e.CreateObject("PickupCutScene", &root);
  // Only the pointer is stored, so everything added under cut below belongs to the swap as well.
  pp.activeObjects.push_back(&cut);
  const float yaw = L.startYaw;
  const Vec3 c{z.center.x, 0, z.center.y};
  auto& coach = e.CreateObject("Coach", &cut);
  coach.GetTransform().SetPosition(c + Vec3(0, 1.5f, 0));
  coach.GetTransform().SetEulerAngles({0, yaw, 0});
  coach.Add<engine::MeshRenderer>(engine::MakeBox({2.5f, 2.6f, 10}), engine::Material::Colored({0.95f, 0.75f, 0.1f, 1}));
  auto& doorObj = e.CreateObject("CutSceneDoor", &cut);
  // The coach is 2.5 wide, so 1.3 puts the door 0.05 outside its side panel.
  doorObj.GetTransform().SetPosition(c + Yawed(yaw, {1.3f, 0.3f, 3.0f}));
  doorObj.GetTransform().SetEulerAngles({0, yaw, 0});
  auto& hinge = e.CreateObject("Hinge", &doorObj);
  auto& leaf = e.CreateObject("Leaf", &hinge);
  // Half the leaf's width back and half its height up, so the hinge runs along the front edge and
  // the leaf swings from there.
  leaf.GetTransform().SetLocalPosition({0, 1.1f, -0.6f});
  leaf.Add<engine::MeshRenderer>(engine::MakeBox({0.06f, 2.2f, 1.2f}), engine::Material::Colored({0.7f, 0.55f, 0.1f, 1}));
  auto& doorAnim = doorObj.Add<engine::AnimationController>(CutSceneDoorGraph());
  // The same controller also goes to the door trigger below, so the zone and the trigger act on
  // one door.
  pp.doorClosed = &doorAnim;
  // Must match the state name used in CutSceneDoorGraph.
  DoorSound::Attach(doorObj).openState = "Open";

  auto& trigger = e.CreateObject("DoorTrigger", &cut);
  // The leaf spans 3.0 back to 1.8 along the coach, so 2.4 is the point in front of its middle.
  Vec3 step = c + Yawed(yaw, {2.4f, kPavementTop, 2.4f});
  trigger.GetTransform().SetPosition(step + Vec3(0, 1, 0));
  // The box reaches from the pavement to 2 above it. Passengers start at least 3.1 from its
  // centre, beyond its corners at about 1.8, so they enter it by walking.
  trigger.Add<engine::BoxCollider>().SetSize({2.5f, 2, 2.5f}).SetTrigger(true);
  auto& opening = trigger.Add<DoorOpening>();
  opening.door = &doorAnim;
  auto& target = e.CreateObject("PassengersTarget", &cut);
  target.GetTransform().SetPosition(step);
  opening.targetPosition = &target;
  for (int i = 0; i < 3; ++i) {
    Vec3 from = c + Yawed(yaw, {5.5f, kPavementTop, 2.0f + 1.4f * static_cast<float>(i)});
    Vec3 seat = c + Yawed(yaw, {0.4f * static_cast<float>(i - 1), 0.9f, 1.0f - 1.2f * static_cast<float>(i)});
    // Looks 3 to 5 differ from those of the first three people at a stop.
    auto& p = Figure(e, cut, "CutScenePassenger" + std::to_string(i), from, i + 3);
    p.SetTag("Passenger");
    p.Add<engine::CapsuleCollider>().SetRadius(0.25f).SetHeight(1.6f).SetCenter({0, 0.8f, 0});
    // Kinematic, because the clips set these positions and gravity or contacts would fight them.
    p.Add<engine::RigidBody>().SetKinematic(true);
    // Staggered starts bring the three to the door after 2.0, 2.4 and 2.8 seconds.
    auto& anim = p.Add<engine::AnimationController>(CutScenePassengerGraph(from, step, seat, 0.4f * i));
    opening.Passengers.push_back(&anim);
    opening.PassengersPosition.push_back(&p);
  }
  // Switched on here, unlike the other cut cameras, so that it comes up together with its parent
  // cut, which stays off until the scene is wanted.
  CutCamera(e, cut, "PickupCamera", c + Yawed(yaw, {10, 4, 10}), c + Vec3(0, 1, 0)).SetActive(true);
  cut.SetActive(false);
}

}  // namespace content
