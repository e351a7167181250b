// PhysicsWorld: the Bullet world behind the rigid bodies and colliders.
//
// It creates itself on first use (PhysicsWorld::Of(engine)) and runs as an
// engine service: each physics step of the frame (right after the
// components' OnPhysicsStep) it brings the bodies up to date with their
// transforms, steps Bullet once by the fixed step, writes the poses back and
// reports the contacts that started and ended in that step.
//
//   RaycastHit hit;
//   if (PhysicsWorld::Of(engine).Raycast(origin, axis::Up * -1.0f, 10.0f, &hit))
//     ground = hit.point;
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

class btDiscreteDynamicsWorld;
class btActionInterface;
class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;
  const btCollisionObject* native = nullptr;  // the Bullet object hit, for packages
};

struct RaycastOptions {
  bool hitTriggers = false;
  const RigidBody* ignore = nullptr;  // e.g. the body that casts
  // Body-less colliders the ray passes through, as it does through zones
  // (the vehicle package: surfaces that carry no wheels).
  bool (*passThrough)(const Collider&) = nullptr;
};

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The engine's world, created on first use.
  static PhysicsWorld& Of(Engine& engine);

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);

  // Closest hit along direction (need not be unit length) within maxDistance.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
               RaycastHit* hit = nullptr, const RaycastOptions& options = {});
  // The same without the sync: for code that runs inside a step (vehicles).
  bool RaycastNow(const Vec3& origin, const Vec3& direction, float maxDistance,
                  RaycastHit* hit = nullptr, const RaycastOptions& options = {});

  // Brings Bullet up to date with the objects (added, removed, moved);
  // done before every step and query, callable by packages before they
  // touch the native world.
  void Sync();
  btDiscreteDynamicsWorld& Native();

  // Actions that run at the start of every Bullet step, before velocities
  // are integrated (so a wheel's push and gravity meet within one step).
  void AddStepAction(btActionInterface* action);
  void RemoveStepAction(btActionInterface* action);

  // How many colliders and bodies are in the world now.
  int ColliderCount() const;
  int BodyCount() const;

  // --- EngineSystem ---
  int Priority() const override { return -100; }
  void PhysicsStep(float step) override;
  void ObjectReleased(SceneObject& object) override;

  struct Impl;

 private:
  friend struct WorldAccess;  // what colliders and bodies tell the world
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

// Rays in the current engine's world, in the game's own words.
inline bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                    RaycastHit* hit = nullptr, const RaycastOptions& options = {}) {
  return PhysicsWorld::Of(Engine::Current()).Raycast(origin, direction, maxDistance, hit, options);
}

}  // namespace engine
