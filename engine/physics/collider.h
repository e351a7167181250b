// Collider: a shape of the physics world, and the contacts it reports.
//
// A collider belongs to the nearest RigidBody on its object or an ancestor;
// without one it stays where its transform puts it (moved by code or
// animation, it still meets triggers). A trigger collider takes part in no
// collision; it reports overlaps instead:
//
//   class Zone : public Component {
//    public:
//     void OnTriggerEntered(Collider& other) override {
//       if (other.Object().CompareTag("Player")) ...
//     }
//   };
//
// Contact hooks run after each physics step, on every enabled component of
// the collider's object (and of its body's object when that is another
// one), only while that object is active. A deactivated or removed collider
// ends its contacts: the other side gets its exit hook.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
class SceneObject;
struct ColliderRecord;

// What a collision hook receives, seen from the side that gets the hook.
struct Contact {
  Collider* collider = nullptr;      // the other collider
  SceneObject* object = nullptr;     // the other collider's own object (zones test its tag)
  RigidBody* body = nullptr;         // the body the other collider belongs to, if any
  Collider* thisCollider = nullptr;  // our side of the contact
  Vec3 point{0.0f};                  // a contact point, world
  Vec3 normal{0.0f};                 // points from the other collider towards ours
  Vec3 relativeVelocity{0.0f};       // ours minus theirs at the point
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  // Offset of the shape's centre in the object's own axes.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& c);
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider moves with, or nullptr.
  RigidBody* AttachedBody() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  // The shape at the given world scale, without the centre offset; nullptr
  // when it cannot be made (the world logs why).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  // Concave shapes (triangle meshes) cannot move with a dynamic body.
  virtual bool IsConcave() const { return false; }
  // Geometry changed: the world rebuilds the shape at its next sync.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  friend struct WorldAccess;
  PhysicsWorld* world_ = nullptr;
  Vec3 center_{0.0f};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  bool trigger_ = false;
  struct ColliderRecord* record_ = nullptr;  // the world's bookkeeping
};

}  // namespace engine
