/*
 * Wraps one Bullet rigid body and carries the component's settings, pushes and velocities into it.
 * Changes of mass, gravity use or the kinematic switch go through ApplyMassProps, which ends in
 * ApplyFactors so that frozen axes hold again afterwards. Forces and velocities reach the Bullet
 * body at once, while poses go through the Transform and arrive at the world's next sync. Drag is
 * only stored here; PhysicsWorld applies it after each step.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>
#include <sstream>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {
// A factor of 1 leaves an axis free and 0 freezes it: FreezePositionX | FreezePositionZ gives (0,
// 1, 0).
Vec3 AxisFactors(RigidBodyConstraints c, RigidBodyConstraints x, RigidBodyConstraints y,
                 RigidBodyConstraints z) {
  return Vec3(Has(c, x) ? 0.0f : 1.0f, Has(c, y) ? 0.0f : 1.0f, Has(c, z) ? 0.0f : 1.0f);
}
}  // namespace

RigidBody::RigidBody() {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
  info.m_linearDamping = 0;  // drag is ours: v / (1 + drag x step)
  info.m_angularDamping = 0;
  body_ = new btRigidBody(info);
  // Keeps Bullet's world from overwriting the per-body gravity set in ApplyMassProps, which would
  // undo SetUseGravity(false).
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body_->setUserPointer(nullptr);
  body_->setUserIndex2(0);  // no marks (Bullet's default is -1, every bit set)
}

RigidBody::~RigidBody() {
  // The world must let go before the delete, or it would keep a dangling pointer. A world
  // destroyed first has already nulled world_.
  if (world_) WorldAccess::Unregister(*world_, this);
  delete body_;
}

void RigidBody::SetMass(float kg) {
  // The negated comparison also catches NaN, which kg <= 0 would let through.
  if (!(kg > 0.0f) || !std::isfinite(kg)) {
    std::ostringstream s;
    s << "RigidBody on \"" << Object().Name() << "\": mass must be greater than 0, got " << kg
      << "; keeping " << mass_;
    Log::Error(s.str());
    return;
  }
  mass_ = kg;
  ApplyMassProps();
}

// Keeps the divisor 1 + drag x step at 1 or more: drag 0.5 at a step of 0.02 divides the velocity
// by 1.01.
void RigidBody::SetDrag(float d) { drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f; }
void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  ApplyMassProps();
  // A mesh collider can ride on a kinematic body, not on a dynamic one.
  if (world_) WorldAccess::MarkStructureChanged(*world_);
}

void RigidBody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyMassProps();
}

void RigidBody::ApplyMassProps() {
  // Kinematic bodies weigh nothing to the solver: they push, never get pushed.
  if (kinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = body_->getCollisionShape();
    // Without a usable shape the inertia stays zero and the fallback below fills it in.
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
      shape->calculateLocalInertia(mass_, inertia);
    // Bullet reads zero inertia as an axis that cannot turn, so a tiny or non-finite value becomes
    // a tenth of the mass: 2 for 20 kg.
    for (int i = 0; i < 3; ++i)
      if (!(inertia[i] > 1e-6f) || !std::isfinite(inertia[i])) inertia[i] = 0.1f * mass_;
    if ((body_->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0) {
      body_->setCollisionFlags(body_->getCollisionFlags() &
                               ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Plain setActivationState is ignored under DISABLE_DEACTIVATION, so leaving the kinematic
      // state has to force it.
      body_->forceActivationState(ACTIVE_TAG);
    }
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
    body_->activate(true);
  }
  // Must follow setMassProps, because Bullet stores gravity as a force using the current mass: 20
  // kg at -9.81 gives -196.2 N.
  const Vec3 g = world_ ? world_->Gravity() : Vec3(0, -9.81f, 0);
  body_->setGravity(useGravity_ && !kinematic_ ? ToBt(g) : btVector3(0, 0, 0));
  ApplyFactors();
}

void RigidBody::ApplyFactors() {
  using C = RigidBodyConstraints;
  const Vec3 lin = AxisFactors(constraints_, C::FreezePositionX, C::FreezePositionY,
                               C::FreezePositionZ);
  const Vec3 ang = AxisFactors(constraints_, C::FreezeRotationX, C::FreezeRotationY,
                               C::FreezeRotationZ);
  body_->setLinearFactor(ToBt(lin));
  body_->setAngularFactor(ToBt(ang));
  // The factors only scale later changes, so motion already under way is cut here: (3, -2, 1) with
  // FreezePositionY becomes (3, 0, 1).
  body_->setLinearVelocity(body_->getLinearVelocity() * ToBt(lin));
  body_->setAngularVelocity(body_->getAngularVelocity() * ToBt(ang));
}

Vec3 RigidBody::Velocity() const { return FromBt(body_->getLinearVelocity()); }
void RigidBody::SetVelocity(const Vec3& v) {
  if (kinematic_) return;
  // Bullet's setter doesn't apply the factor itself, so a frozen axis would otherwise start
  // moving.
  body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
  body_->activate();
}
Vec3 RigidBody::AngularVelocity() const { return FromBt(body_->getAngularVelocity()); }
void RigidBody::SetAngularVelocity(const Vec3& w) {
  if (kinematic_) return;
  body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
  body_->activate();
}
Vec3 RigidBody::PointVelocity(const Vec3& p) const {
  return FromBt(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

void RigidBody::SetConstraints(RigidBodyConstraints c) {
  constraints_ = c;
  ApplyFactors();
}

void RigidBody::ApplyForce(const Vec3& f) {
  if (kinematic_) return;
  body_->applyCentralForce(ToBt(f));
  body_->activate();
}
void RigidBody::ApplyRelativeForce(const Vec3& f) { ApplyForce(Rotation() * f); }
void RigidBody::ApplyForceAtPosition(const Vec3& f, const Vec3& p) {
  if (kinematic_) return;
  // Bullet wants the offset from the centre of mass in world axes. That centre is Bullet's own, so
  // a Transform write counts only after a sync.
  body_->applyForce(ToBt(f), ToBt(p) - body_->getCenterOfMassPosition());
  body_->activate();
}
void RigidBody::ApplyTorque(const Vec3& t) {
  if (kinematic_) return;
  body_->applyTorque(ToBt(t));
  body_->activate();
}
void RigidBody::ApplyRelativeTorque(const Vec3& t) { ApplyTorque(Rotation() * t); }
void RigidBody::ApplyImpulse(const Vec3& j) {
  if (kinematic_) return;
  // Changes the velocity at once, unlike a force: 10 newton seconds on 20 kg adds 0.5 m/s.
  body_->applyCentralImpulse(ToBt(j));
  body_->activate();
}
void RigidBody::ApplyImpulseAtPosition(const Vec3& j, const Vec3& p) {
  if (kinematic_) return;
  body_->applyImpulse(ToBt(j), ToBt(p) - body_->getCenterOfMassPosition());
  body_->activate();
}

// The transform is the truth between steps: the world notices the write
// and teleports the body at its next sync.
Vec3 RigidBody::Position() const { return GetTransform().Position(); }
Quat RigidBody::Rotation() const { return GetTransform().Rotation(); }
void RigidBody::SetPosition(const Vec3& p) { GetTransform().SetPosition(p); }
void RigidBody::SetRotation(const Quat& q) { GetTransform().SetRotation(q); }

bool RigidBody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }
void RigidBody::WakeUp() { body_->activate(true); }

void RigidBody::OnEnabled() {
  // Disabling keeps the registration, so enabling again only marks the body for the next sync.
  if (!world_) WorldAccess::Register(PhysicsWorld::Of(GetEngine()), this);
  else WorldAccess::MarkDirty(*world_, this);
}
void RigidBody::OnDisabled() {
  if (world_) WorldAccess::MarkDirty(*world_, this);
}
void RigidBody::OnDestroyed() {
  if (world_) WorldAccess::Unregister(*world_, this);
}

}  // namespace engine
