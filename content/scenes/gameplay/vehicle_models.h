// The vehicles of the gameplay scene, built from primitives: road vehicles
// on the road-vehicle package (colliders on the root, which carries the tag
// "Player" while in use) and the two helicopters on the flight model.
// Built in road_vehicle_models.cpp and helicopter_models.cpp from the shared
// pieces of vehicle_parts.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/engine.h"

namespace content {

enum class RoadFamily { Bus, TrailerTruck, CargoTruck, Jeep };

struct RoadVehicleModel {
  engine::SceneObject* root = nullptr;
  // Door animators (bools "DoorOpen" and "DoorClose"); buses only.
  std::vector<engine::AnimationController*> doors;
  // Seat targets inside the vehicle, children of the root.
  std::vector<engine::SceneObject*> seats;
  // The door opening, in the vehicle's own axes, where passengers step in.
  engine::Vec3 doorLocal{0};
  // Interior floor (top face), in the vehicle's own axes.
  engine::Vec3 floorCenter{0}, floorSize{0};
  float length = 4, width = 2;
};

RoadVehicleModel BuildRoadVehicle(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                  RoadFamily family, engine::Vec4 color);

// The same looks without physics or controls, standing with its wheels on
// the ground when its origin is at RoadVehicleRestHeight (menu backdrops).
engine::SceneObject& BuildVehicleDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                         RoadFamily family, engine::Vec4 color);

struct HelicopterModel {
  engine::SceneObject* root = nullptr;
};

// A helicopter's looks alone, standing on its skids at its origin (menu backdrops).
engine::SceneObject& BuildHelicopterDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                            bool cargo, engine::Vec4 color);

HelicopterModel BuildHelicopter(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                bool cargo, engine::Vec4 color);

// The door graph shared by every vehicle door: Closed -> Open on "DoorOpen",
// Open -> Closed on "DoorClose"; the clip swings the child "Hinge".
std::shared_ptr<const engine::AnimationGraph> VehicleDoorGraph();

// Ground clearance of a road vehicle's origin (its centre of mass) when resting.
float RoadVehicleRestHeight(RoadFamily family);

}  // namespace content
