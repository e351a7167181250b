// The road vehicles: the driven ones (physics, wheels, sounds, the bus's door,
// steps and seats) and their menu displays, on the same bodies.
#include <string>

#include "content/scenes/gameplay/road_vehicle_looks.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/road_vehicle.h"
#include "engine/vehicle/vehicle_camera_settings.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"
#include "game/vehicles/steering_wheel_rotation.h"

namespace content {

namespace vehicle_looks {

// The values are filled in by position, so an entry has to follow the field order of Dimensions.
// The axles are signed: the bus's wheels stand at z 3.6 and -3.4. BuildRoadVehicle and
// BuildVehicleDisplay both take their measures from here, so one edit changes the driven vehicle
// and its display alike.
Dimensions DimensionsOf(RoadFamily f) {
  switch (f) {
    case RoadFamily::Bus: return {11.0f, 2.5f, 3.0f, 0.5f, 3.6f, -3.4f, 1.05f, 0.82f, 16, 6.5f};
    case RoadFamily::TrailerTruck: return {14.0f, 2.5f, 3.6f, 0.5f, 5.2f, -5.0f, 1.05f, 0.55f, 20, 7.5f};
    case RoadFamily::CargoTruck: return {8.0f, 2.4f, 3.2f, 0.5f, 2.6f, -2.6f, 1.0f, 0.55f, 14, 6.0f};
    case RoadFamily::Jeep: return {4.2f, 1.9f, 1.8f, 0.42f, 1.35f, -1.35f, 0.8f, 0.45f, 8, 3.2f};
  }
  // Reached only by a value outside the four families; every measure is then zero.
  return {};
}

}  // namespace vehicle_looks

using namespace vehicle_looks;

namespace {

std::shared_ptr<engine::AnimationGraph> MakeDoorGraph() {
  auto open = std::make_shared<engine::AnimationClip>("VehicleDoorOpen");
  // The track finds its target by name, so the object that BuildRoadVehicle hangs the leaf on has
  // to stay "Hinge".
  open->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {0.6f, {0, 100, 0}}});
  auto closed = std::make_shared<engine::AnimationClip>("VehicleDoorClosed");
  closed->AnimateRotation("Hinge", {{0, {0, 100, 0}}, {0.6f, {0, 0, 0}}});
  auto g = std::make_shared<engine::AnimationGraph>("VehicleDoor");
  g->AddBool("DoorOpen").AddBool("DoorClose");
  auto& base = g->AddLayer("Base");
  base.entry = "Closed";
  // Closed has no clip, and no transition leads back to it: once used, a shut door rests at the
  // end of Closing, at the same 0 degrees.
  base.AddState("Closed", nullptr);
  base.AddState("Opening", open);
  base.AddState("Closing", closed);
  base.AddTransition("Closed", "Opening").WhenTrue("DoorOpen");
  base.AddTransition("Opening", "Closing").WhenTrue("DoorClose");
  // DoorClose wins when both flags are set. Opening gives way to Closing on DoorClose alone, so
  // without the second condition here a door with both flags on would keep swinging to and fro.
  base.AddTransition("Closing", "Opening").WhenTrue("DoorOpen").WhenFalse("DoorClose");
  return g;
}

}  // namespace

// Built on the first call and then shared, read-only, by the doors of every bus.
std::shared_ptr<const engine::AnimationGraph> VehicleDoorGraph() {
  static std::shared_ptr<const engine::AnimationGraph> g = MakeDoorGraph();
  return g;
}

float RoadVehicleRestHeight(RoadFamily family) { return DimensionsOf(family).rest; }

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
  // For the trucks this brings the collider's top to the full height above the road: 0.55 at rest
  // + 0.15 + (3.6 - 0.7) = 3.6 m for the trailer truck.
  const float bodyHeight = d.height - 0.7f;
  root.Add<engine::BoxCollider>()
      .SetSize({d.width, bodyHeight, d.length})
      .SetCenter({0, bodyBottom + bodyHeight * 0.5f, 0});
  auto& chassis = root.Add<engine::RigidBody>();
  auto& car = root.Add<engine::RoadVehicle>();
  switch (family) {
    case RoadFamily::Bus: car.tuning = engine::VehicleTuning::Bus(); break;
    case RoadFamily::TrailerTruck:
      car.tuning = engine::VehicleTuning::Truck();
      // Scales the shared truck tuning. Torque grows less than mass, 1.3 against 1.4, so the
      // trailer truck has about 7% less torque for its mass than the cargo truck.
      car.tuning.mass *= 1.4f;
      car.tuning.maxTorque *= 1.3f;
      break;
    case RoadFamily::CargoTruck: car.tuning = engine::VehicleTuning::Truck(); break;
    case RoadFamily::Jeep: car.tuning = engine::VehicleTuning::Jeep(); break;
  }
  int wi = 0;
  // Front axle first, negative x first: Wheel0 and Wheel1 are the front pair, Wheel2 and Wheel3
  // the rear. The sign of z settles the duties: the front pair steers, the rear pair drives and
  // takes the handbrake, and on the jeep all four drive.
  for (float z : {d.frontAxle, d.rearAxle}) {
    for (float x : {-d.track, d.track}) {
      auto& w = e.CreateObject("Wheel" + std::to_string(wi++), &root);
      WheelLooks(e, w, d.wheelRadius, family == RoadFamily::Jeep ? 0.32f : 0.35f);
      engine::WheelSetup ws;
      ws.position = {x, 0.0f, z};
      ws.radius = d.wheelRadius;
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
  // The tilt belongs to the mount, so SteeringWheel below it starts with a local rotation of zero.
  // The rim's own quarter turn, which lays the cylinder's axis along z, is likewise kept off the
  // object that turns.
  wheelMount.GetTransform().SetLocalEulerAngles({-55, 0, 0});
  auto& steer = e.CreateObject("SteeringWheel", &wheelMount);
  Part(e, steer, "Rim", engine::MakeCylinder(0.22f, 0.04f, 16), {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1})
      .GetTransform()
      .SetLocalEulerAngles({90, 0, 0});
  Part(e, steer, "Spoke", engine::MakeBox({0.4f, 0.03f, 0.05f}), {0, 0, 0}, {0.3f, 0.3f, 0.3f, 1});
  auto& wheelTurn = root.Add<SteeringWheelRotation>();
  wheelTurn.steerWheel = &steer;
  wheelTurn.RB = &chassis;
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
    // This object stands at the leaf's front edge, z 4.5 on the bus. The leaf hangs 0.6 m behind
    // it, so its middle is at 3.9, the same length / 2 - 1.6 that doorLocal and the steps use.
    auto& doorRoot = e.CreateObject("FrontDoor", &root);
    doorRoot.GetTransform().SetLocalPosition({d.width * 0.5f + 0.02f, bodyBottom, d.length * 0.5f - 1.0f});
    auto& hinge = e.CreateObject("Hinge", &doorRoot);
    // Adding 0.2 of alpha after scaling by 0.8 keeps an opaque colour opaque (1 * 0.8 + 0.2 = 1)
    // while the paint gets darker.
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
    // With the origin at 0.82 m the lower step's top is at 0.45 m, the upper's at 0.75 m and the
    // floor's at 1.02 m. Each step is 1.05 m wide and they meet edge to edge outwards from the
    // bus's side; moving one alone opens a gap or changes a climb.
    stepObj.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 1.575f, -0.42f, doorZ}, {1.05f, 0.1f, 1.4f});
    auto& upper = e.CreateObject("DoorStepUpper", &root);
    upper.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 0.525f, -0.12f, doorZ}, {1.05f, 0.1f, 1.4f});
    // Seats in two rows, behind the door.
    m.floorCenter = {0, bodyBottom + 0.05f, -0.8f};
    // 8 m long about z -0.8, so it runs from -4.8 to 3.2 and ends just behind the door leaf, whose
    // rear edge is at 3.3.
    m.floorSize = {d.width - 0.4f, 0.1f, d.length - 3.0f};
    for (int i = 0; i < 6; ++i) {
      float x = (i % 2 == 0 ? -0.6f : 0.6f);
      // Integer division makes rows of two: seats 0 and 1 are at z 2.0, seats 2 and 3 at 0.6,
      // seats 4 and 5 at -0.8.
      float z = 2.0f - 1.4f * static_cast<float>(i / 2);
      auto& seat = e.CreateObject("Seat" + std::to_string(i), &root);
      seat.GetTransform().SetLocalPosition({x, bodyBottom + 0.1f, z});
      seat.GetTransform().SetLocalEulerAngles({0, 0, 0});
      // Only the cushion is shifted, 0.15 m towards the side wall and 0.35 m back; the object
      // handed out in m.seats stays at the unshifted point.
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

engine::SceneObject& BuildVehicleDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                         RoadFamily family, Vec4 color) {
  const Dimensions d = DimensionsOf(family);
  auto& root = e.CreateObject(name, parent);
  const float bodyBottom = 0.15f, bodyHeight = d.height - 0.7f;
  int wi = 0;
  for (float z : {d.frontAxle, d.rearAxle})
    for (float x : {-d.track, d.track}) {
      auto& w = e.CreateObject("Wheel" + std::to_string(wi++), &root);
      // No suspension settles a display, so the wheels are placed as if at rest: the tyres' lowest
      // point is `rest` below the root. For the bus the centres are at 0.5 - 0.82 = -0.32. The
      // root has to stand at RoadVehicleRestHeight for the tyres to touch the ground.
      w.GetTransform().SetLocalPosition({x, d.wheelRadius - d.rest, z});
      WheelLooks(e, w, d.wheelRadius, family == RoadFamily::Jeep ? 0.32f : 0.35f);
    }
  auto& body = e.CreateObject("Body", &root);
  if (family == RoadFamily::Bus) {
    BusLooks(e, body, d, bodyBottom, bodyHeight, color);
    // A fixed leaf in the place the driven bus's door has when shut; there is no hinge or animator
    // here.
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

}  // namespace content
