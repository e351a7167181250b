// Small components of the gameplay scene: the water hazard, the watch on
// vehicles that left the world, the scene reset button, timed removal,
// delayed activation and the self-hiding black-out.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class GamePlayController;

// On the water's solid collider: a vehicle tagged "Player" that touches it
// fails the level one second of game time later.
class UnderWaterDetection : public engine::Component {
 public:
  engine::Ref<GamePlayController> gpController;

  void OnCreated() override;
  void OnCollisionStarted(engine::Contact& contact) override;
  void LevelFailedNow();
  const engine::Operations* GetOperations() const override;
};

// The last resort behind the city's rails and walls: a vehicle tagged
// "Player" that stays outside the city's square (x, z within CityMin..
// CityMax) or below FloorY for Grace seconds of game time fails the level,
// as water does. Vehicles waiting off the map carry no tag and are ignored.
class OffWorldDetection : public engine::Component {
 public:
  engine::Ref<GamePlayController> gpController;
  engine::Vec2 CityMin{-250.0f}, CityMax{250.0f};
  float FloorY = -10.0f;
  float Grace = 1.0f;
  float OffFor = 0.0f;  // seconds of game time the vehicle has been off the world

  void OnCreated() override;
  void OnFrame() override;
  bool OffTheWorld(engine::Vec3 p) const;

 private:
  bool fired_ = false;
  bool wasOff_ = false;
};

// Reloads the first loaded scene when the virtual button "ResetObject" goes down.
class ForcedResets : public engine::Component {
 public:
  void OnFrame() override;
};

// Removes its own object once destroyTime seconds of game time have passed.
class destroyAfter : public engine::Component {
 public:
  float destroyTime = 5.0f;
  float timer = 0.0f;
  void OnFrame() override;
};

// Activates ObjectsToEnable 0.3 seconds of game time after creation.
class SceneObjectsForcFullyEnable : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> ObjectsToEnable;
  void OnCreated() override;
  void Enables();
  const engine::Operations* GetOperations() const override;
};

// The black-out overlay hides itself through hide(), bound to the end of its fade.
class BlackOutControll : public engine::Component {
 public:
  void hide();
  const engine::Operations* GetOperations() const override;
};
