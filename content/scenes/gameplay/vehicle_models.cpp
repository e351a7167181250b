#include "content/scenes/gameplay/vehicle_models.h"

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

const Vec4 kGlass{0.25f, 0.35f, 0.45f, 1};
const Vec4 kTyre{0.08f, 0.08f, 0.08f, 1};
const Vec4 kSeat{0.5f, 0.2f, 0.2f, 1};

engine::SceneObject& Part(engine::Engine& e, engine::SceneObject& parent, const std::string& name,
                          const engine::MeshPtr& mesh, Vec3 local, Vec4 color) {
  auto& o = e.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(local);
  o.Add<engine::MeshRenderer>(mesh, engine::Material::Colored(color));
  return o;
}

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
  return {};
}

std::shared_ptr<engine::AnimationGraph> MakeDoorGraph() {
  auto open = std::make_shared<engine::AnimationClip>("VehicleDoorOpen");
  open->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {0.6f, {0, 100, 0}}});
  auto closed = std::make_shared<engine::AnimationClip>("VehicleDoorClosed");
  closed->AnimateRotation("Hinge", {{0, {0, 100, 0}}, {0.6f, {0, 0, 0}}});
  auto g = std::make_shared<engine::AnimationGraph>("VehicleDoor");
  g->AddBool("DoorOpen").AddBool("DoorClose");
  auto& base = g->AddLayer("Base");
  base.entry = "Closed";
  base.AddState("Closed", nullptr);
  base.AddState("Opening", open);
  base.AddState("Closing", closed);
  base.AddTransition("Closed", "Opening").WhenTrue("DoorOpen");
  base.AddTransition("Opening", "Closing").WhenTrue("DoorClose");
  base.AddTransition("Closing", "Opening").WhenTrue("DoorOpen").WhenFalse("DoorClose");
  return g;
}

}  // namespace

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
      car.tuning.mass *= 1.4f;
      car.tuning.maxTorque *= 1.3f;
      break;
    case RoadFamily::CargoTruck: car.tuning = engine::VehicleTuning::Truck(); break;
    case RoadFamily::Jeep: car.tuning = engine::VehicleTuning::Jeep(); break;
  }
  auto wheelMesh = engine::MakeCylinder(d.wheelRadius, 0.35f, 16);
  int wi = 0;
  for (float z : {d.frontAxle, d.rearAxle}) {
    for (float x : {-d.track, d.track}) {
      auto& w = e.CreateObject("Wheel" + std::to_string(wi++), &root);
      auto& vis = e.CreateObject("Tyre", &w);
      vis.GetTransform().SetLocalEulerAngles({0, 0, 90});
      vis.Add<engine::MeshRenderer>(wheelMesh, engine::Material::Colored(kTyre));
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
    Part(e, body, "Shell", engine::MakeBox({d.width, bodyHeight, d.length}), {0, bodyBottom + bodyHeight * 0.5f, 0}, color);
    Part(e, body, "Windows", engine::MakeBox({d.width + 0.02f, 0.9f, d.length - 1.2f}),
         {0, bodyBottom + bodyHeight - 0.8f, -0.2f}, kGlass);
    Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.3f, 1.2f, 0.05f}),
         {0, bodyBottom + bodyHeight - 0.9f, d.length * 0.5f + 0.01f}, kGlass);
    // The door on the kerb side (right), near the front, swinging about its hinge.
    m.doorLocal = {d.width * 0.5f + 0.6f, -d.rest + 0.15f, d.length * 0.5f - 1.6f};
    auto& doorRoot = e.CreateObject("FrontDoor", &root);
    doorRoot.GetTransform().SetLocalPosition({d.width * 0.5f + 0.02f, bodyBottom, d.length * 0.5f - 1.0f});
    auto& hinge = e.CreateObject("Hinge", &doorRoot);
    Part(e, hinge, "Leaf", engine::MakeBox({0.06f, bodyHeight - 0.3f, 1.2f}), {0, (bodyHeight - 0.3f) * 0.5f, -0.6f},
         color * 0.8f + Vec4(0, 0, 0, 0.2f));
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
    stepObj.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 1.575f, -0.42f, doorZ}, {1.05f, 0.1f, 1.4f});
    auto& upper = e.CreateObject("DoorStepUpper", &root);
    upper.Add<engine::NavWalkable>().SetBox({d.width * 0.5f + 0.525f, -0.12f, doorZ}, {1.05f, 0.1f, 1.4f});
    // Seats in two rows, behind the door.
    m.floorCenter = {0, bodyBottom + 0.05f, -0.8f};
    m.floorSize = {d.width - 0.4f, 0.1f, d.length - 3.0f};
    for (int i = 0; i < 6; ++i) {
      float x = (i % 2 == 0 ? -0.6f : 0.6f);
      float z = 2.0f - 1.4f * static_cast<float>(i / 2);
      auto& seat = e.CreateObject("Seat" + std::to_string(i), &root);
      seat.GetTransform().SetLocalPosition({x, bodyBottom + 0.1f, z});
      seat.GetTransform().SetLocalEulerAngles({0, 0, 0});
      Part(e, seat, "Cushion", engine::MakeBox({0.6f, 0.45f, 0.5f}), {x > 0 ? 0.15f : -0.15f, 0.22f, -0.35f}, kSeat);
      m.seats.push_back(&seat);
    }
  } else if (family == RoadFamily::Jeep) {
    Part(e, body, "Chassis", engine::MakeBox({d.width, 0.7f, d.length}), {0, bodyBottom + 0.35f, 0}, color);
    Part(e, body, "Cabin", engine::MakeBox({d.width - 0.2f, 0.7f, 1.8f}), {0, bodyBottom + 1.05f, -0.3f}, kGlass);
    Part(e, body, "Bonnet", engine::MakeBox({d.width - 0.1f, 0.2f, 1.3f}), {0, bodyBottom + 0.8f, 1.3f}, color * 0.9f);
    Part(e, body, "Spare", engine::MakeCylinder(0.38f, 0.25f, 14), {0, bodyBottom + 0.7f, -d.length * 0.5f - 0.1f}, kTyre)
        .GetTransform()
        .SetLocalEulerAngles({90, 0, 0});
  } else {
    // Trucks: a cab in front and a load behind it.
    const float cab = family == RoadFamily::TrailerTruck ? 3.0f : 2.4f;
    Part(e, body, "Cab", engine::MakeBox({d.width, bodyHeight, cab}), {0, bodyBottom + bodyHeight * 0.5f, d.length * 0.5f - cab * 0.5f},
         color);
    Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.3f, 0.9f, 0.05f}),
         {0, bodyBottom + bodyHeight - 0.7f, d.length * 0.5f + 0.01f}, kGlass);
    Vec4 load = family == RoadFamily::TrailerTruck ? Vec4{0.85f, 0.85f, 0.88f, 1} : Vec4{0.55f, 0.4f, 0.25f, 1};
    Part(e, body, family == RoadFamily::TrailerTruck ? "Trailer" : "Cargo",
         engine::MakeBox({d.width, bodyHeight + 0.3f, d.length - cab - 0.4f}),
         {0, bodyBottom + (bodyHeight + 0.3f) * 0.5f, -cab * 0.5f - 0.2f}, load);
  }
  return m;
}

HelicopterModel BuildHelicopter(engine::Engine& e, engine::SceneObject* parent, const std::string& name, bool cargo,
                                Vec4 color) {
  HelicopterModel m;
  auto& root = e.CreateObject(name, parent);
  m.root = &root;
  // The skids define the footprint it stands on.
  root.Add<engine::BoxCollider>().SetSize({2.6f, 2.2f, 6.0f}).SetCenter({0, 1.1f, 0});
  auto& body = root.Add<engine::RigidBody>();
  body.SetMass(HelicopterController::kActiveMass);
  auto& fuselage = e.CreateObject("Fuselage", &root);
  Part(e, fuselage, "Cabin", engine::MakeBox({2.2f, 1.9f, cargo ? 6.0f : 4.6f}), {0, 1.35f, 0.3f}, color);
  Part(e, fuselage, "Glass", engine::MakeBox({2.0f, 1.0f, 0.9f}), {0, 1.6f, cargo ? 3.0f : 2.3f}, kGlass);
  Part(e, fuselage, "TailBoom", engine::MakeBox({0.5f, 0.5f, 5.0f}), {0, 1.8f, -4.5f}, color * 0.85f);
  Part(e, fuselage, "Fin", engine::MakeBox({0.15f, 1.4f, 0.8f}), {0, 2.4f, -6.8f}, color * 0.85f);
  for (float x : {-1.1f, 1.1f})
    Part(e, fuselage, "Skid", engine::MakeBox({0.12f, 0.12f, 4.8f}), {x, 0.06f, 0.2f}, {0.2f, 0.2f, 0.2f, 1});
  if (cargo) Part(e, fuselage, "Crate", engine::MakeBox({1.4f, 1.2f, 1.4f}), {0, -0.4f, 0}, {0.6f, 0.45f, 0.2f, 1});

  auto& mainRotor = e.CreateObject("MainRotor", &root);
  mainRotor.GetTransform().SetLocalPosition({0, 2.55f, 0.2f});
  Part(e, mainRotor, "BladeA", engine::MakeBox({11.0f, 0.05f, 0.35f}), {0, 0, 0}, {0.15f, 0.15f, 0.15f, 1});
  Part(e, mainRotor, "BladeB", engine::MakeBox({0.35f, 0.05f, 11.0f}), {0, 0, 0}, {0.15f, 0.15f, 0.15f, 1});
  auto& tailRotor = e.CreateObject("TailRotor", &root);
  tailRotor.GetTransform().SetLocalPosition({0.3f, 2.2f, -6.9f});
  Part(e, tailRotor, "Blade", engine::MakeBox({0.05f, 1.6f, 0.2f}), {0, 0, 0}, {0.15f, 0.15f, 0.15f, 1});

  auto& mainSpin = mainRotor.Add<HeliRotorController>();
  mainSpin.RotateAxis = RotorAxis::Y;
  auto& tailSpin = tailRotor.Add<HeliRotorController>();
  tailSpin.RotateAxis = RotorAxis::X;

  // The rotor's sound, its pitch and loudness following the power.
  auto& soundObj = e.CreateObject("HeliSound", &root);
  auto& sound = soundObj.Add<engine::AudioSource>();
  sound.clip = SoundOf(cargo ? GameSound::CargoRotor : GameSound::PassengerRotor);
  sound.loop = true;
  sound.playOnStart = true;
  sound.volume = 0.5f;
  ImpactSound::Attach(root);

  auto& heli = root.Add<HelicopterController>();
  heli.HelicopterModel = &body;
  heli.MainRotorController = &mainSpin;
  heli.SubRotorController = &tailSpin;
  heli.HelicopterSound = &sound;
  heli.HeliSound = &soundObj;
  auto& loudness = root.Add<RotorSound>();
  loudness.helicopter = &heli;
  loudness.source = &sound;
  return m;
}

}  // namespace content
