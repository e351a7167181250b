// A bus stop and a destination in the gameplay test scene, for the boarding
// and drop-off tests: a walkable ground, a bus with a raised walkable floor,
// a door with a real animation graph, three seats, passengers with agents
// and animators, and a destination zone with its parking pose and exits.
//
// The bus is built away from its start pose, so the boarding handler's
// rebake is what puts its floor where the passengers walk.
//
// Header-only: it is for test executables, not for the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_graph.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/passengers/destination_handler.h"
#include "game/gameplay/gameplay_test_scene.h"
#include "game/passengers/pick_handler.h"
#include "game/passengers/move_character.h"

namespace boarding_test {

inline std::shared_ptr<engine::AnimationGraph> BusDoorGraph() {
  auto g = std::make_shared<engine::AnimationGraph>("BusDoor");
  g->AddBool("DoorOpen").AddBool("DoorClose");
  auto& base = g->AddLayer("Base");
  base.AddState("Closed");
  base.AddState("Open");
  base.AddTransition("Closed", "Open").WhenTrue("DoorOpen");
  base.AddTransition("Open", "Closed").WhenTrue("DoorClose");
  return g;
}

inline std::shared_ptr<engine::AnimationGraph> PassengerGraph() {
  auto g = std::make_shared<engine::AnimationGraph>("Passenger");
  g->AddFloat("Speed").AddBool("Sit");
  auto& base = g->AddLayer("Base");
  base.AddState("Idle");
  base.AddState("Walk");
  base.AddState("Sit");
  base.AddTransition("Idle", "Walk").WhenGreater("Speed", 0.1f);
  base.AddTransition("Walk", "Idle").WhenLess("Speed", 0.1f);
  base.AddTransition("", "Sit").WhenTrue("Sit");
  base.AddTransition("Sit", "Idle").WhenFalse("Sit");
  return g;
}

struct Options {
  int passengers = 3;
  bool destination = true;
};

// Level 0 is a bus level that starts at the origin, facing +Z.
inline void BuildBoardingScene(engine::Engine& e, const Options& opt) {
  GameplayTestOptions o;
  o.kinds = {};
  gameplay_test::BuildGameplayTestScene(e, o);
  engine::SceneObject* level = e.FindByName("Level0");
  e.FindByName("Start0")->GetTransform().SetPosition({0, 0, 0});
  e.FindByName("Start0")->GetTransform().SetEulerAngles({0, 0, 0});

  e.CreateObject("Ground").Add<engine::NavWalkable>().SetBox({0, -0.1f, 0}, {80, 0.2f, 80});

  engine::SceneObject* bus = e.FindByName("Vehicle0");
  bus->SetTag("Player");
  bus->GetTransform().SetPosition({200, 0, 200});
  bus->Add<engine::BoxCollider>().SetSize({3, 2, 8}).SetCenter({0, 1, 0});
  auto& body = bus->Add<engine::RigidBody>();
  body.SetUseGravity(false);
  e.CreateObject("Floor", bus).Add<engine::NavWalkable>().SetBox({0, 0.15f, 0}, {3, 0.3f, 8});
  auto& door = e.CreateObject("Door", bus).Add<engine::AnimationController>(BusDoorGraph());
  door.SetEnabled(false);

  auto& pick = e.CreateObject("PickHandler", level).Add<PickHandler>();
  pick.Doors = {&door};
  pick.AnimCamera = &e.CreateObject("PickCamera", level);
  pick.AnimCamera->SetActive(false);
  engine::SceneObject& group = e.CreateObject("Passengers", level);
  for (int i = 0; i < opt.passengers; ++i) {
    const std::string n = std::to_string(i);
    engine::SceneObject& seat = e.CreateObject("Seat" + n, bus);
    seat.GetTransform().SetLocalPosition({-0.8f + 0.8f * i, 0.3f, -2.0f});
    seat.GetTransform().SetLocalEulerAngles({0, 180, 0});
    pick.InPositions.push_back(&seat);

    engine::SceneObject& p = e.CreateObject("Passenger" + n, &group);
    p.GetTransform().SetPosition({-4.0f + 4.0f * i, 0, 10});
    auto& agent = p.Add<engine::NavAgent>();
    agent.speed = 3.0f;
    agent.stoppingDistance = 0.2f;
    p.Add<engine::AnimationController>(PassengerGraph());
    auto& m = p.Add<MoveCharacter>();
    m.ParentDrop = &group;
    m.speed = 1.0f;
    pick.Characters.push_back(&p);
  }

  if (!opt.destination) return;
  engine::SceneObject& zone = e.CreateObject("Destination", level);
  zone.GetTransform().SetPosition({25, 0, 0});
  engine::SceneObject& sign = e.CreateObject("DestinationSign", &zone);
  sign.SetActive(false);
  zone.Add<engine::BoxCollider>().SetSize({6, 4, 12}).SetTrigger(true);
  auto& dest = zone.Add<DestinationHandler>();
  dest.Doors = {&door};
  dest.Characters = pick.Characters;
  dest.destinationParent = &group;
  dest.AnimCamera = &e.CreateObject("DropCamera", level);
  dest.VehiclePos = &e.CreateObject("ParkingPose", level);
  dest.VehiclePos->GetTransform().SetPosition({25, 0, 1});
  dest.VehiclePos->GetTransform().SetEulerAngles({0, 90, 0});
  for (int i = 0; i < opt.passengers; ++i) {
    engine::SceneObject& out = e.CreateObject("Exit" + std::to_string(i), level);
    out.GetTransform().SetPosition({23.0f + 2.0f * i, 0, -6});
    dest.OutPositions.push_back(&out);
  }
}

inline void RegisterBoardingScene(engine::Engine& e, Options opt = {}) {
  gameplay_test::RegisterGameplayTestScene(e);
  e.Scenes().Register("Gameplay", [opt](engine::Engine& en) { BuildBoardingScene(en, opt); });
}

}  // namespace boarding_test
