// RigidBody: a body that the physics world moves.
//
//   auto& crate = CreateObject("Crate");
//   crate.Add<BoxCollider>().SetSize({1, 1, 1});
//   auto& rb = crate.Add<RigidBody>();
//   rb.SetMass(20);
//   rb.ApplyForce({0, 200, 0});   // continuous: applied at the next step, times the step
//
// Colliders on the body's object and on its descendants (down to another
// body) make up its shape. The body's origin is its object's origin, and its
// centre of mass sits there. Forces and torques added between two physics
// steps add up and act over the next step, then clear. Writing the object's
// pose (through its Transform or SetPosition/SetRotation) teleports the body
// and keeps its velocities. Drag: v <- v / (1 + drag x step), every step.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct BodyRecord;

// Freezes in world axes. Writing a set replaces the previous one.
enum class RigidBodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return RigidBodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
  return RigidBodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr bool Has(RigidBodyConstraints set, RigidBodyConstraints c) {
  return (uint32_t(set) & uint32_t(c)) == uint32_t(c) && uint32_t(c) != 0;
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Kilograms. Zero, negative or non-finite values are refused with an
  // error line; the body keeps its previous mass (1 for a new body).
  float Mass() const { return mass_; }
  void SetMass(float kg);

  float Drag() const { return drag_; }
  void SetDrag(float d);  // negative reads as 0
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  // A kinematic body follows its transform (moved by code or animation),
  // pushes dynamic bodies and keeps its contacts when switched either way.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);

  // World axes; metres per second and radians per second.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // Velocity of a world point that moves with the body.
  Vec3 PointVelocity(const Vec3& worldPoint) const;

  RigidBodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints c);

  // Continuous forces (newtons) and torques (newton metres), in world axes
  // or in the body's own axes (as it is turned at the time of the call).
  void ApplyForce(const Vec3& force);
  void ApplyRelativeForce(const Vec3& force);
  void ApplyForceAtPosition(const Vec3& force, const Vec3& worldPoint);
  void ApplyTorque(const Vec3& torque);
  void ApplyRelativeTorque(const Vec3& torque);
  // Instant change of momentum (newton seconds), world axes.
  void ApplyImpulse(const Vec3& impulse);
  void ApplyImpulseAtPosition(const Vec3& impulse, const Vec3& worldPoint);

  // The body's world pose; the setters teleport it (velocities kept).
  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);

  bool IsSleeping() const;
  void WakeUp();

  // The underlying body, for packages built on the physics library.
  btRigidBody* Native() const { return body_; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;
  friend struct WorldAccess;
  void ApplyMassProps();
  void ApplyFactors();

  btRigidBody* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
};

}  // namespace engine
