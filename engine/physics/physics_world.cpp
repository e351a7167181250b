#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {

void WritePose(Transform& t, const btTransform& tr) {
  const Vec3 p = FromBt(tr.getOrigin());
  const Quat q = FromBt(tr.getRotation());
  // Without a parent, local and world pose are the same, so the parent's inverse need not be
  // worked out.
  if (!t.Parent()) {
    t.SetLocalPosition(p);
    t.SetLocalRotation(q);
  } else {
    t.SetPositionAndRotation(p, q);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
  // Static colliders that code moves update their own bounds; the rest
  // only need it while awake.
  impl_->world.setForceUpdateAllAabbs(false);
  // The last argument asks for the call before the tick, so step actions act on the step about to
  // be solved. The Impl pointer becomes the world's user info, which PreTick casts back.
  impl_->world.setInternalTickCallback(&Impl::PreTick, impl_.get(), true);
}

// Adding an action twice has no further effect. Only the pointer is kept, so the action has to be
// removed before it is freed.
void PhysicsWorld::AddStepAction(btActionInterface* action) {
  auto& v = impl_->stepActions;
  if (std::find(v.begin(), v.end(), action) == v.end()) v.push_back(action);
}

void PhysicsWorld::RemoveStepAction(btActionInterface* action) {
  auto& v = impl_->stepActions;
  v.erase(std::remove(v.begin(), v.end(), action), v.end());
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [t, w] : impl_->watchers) {
    auto* tr = const_cast<Transform*>(t);
    // One Unwatch for each Watch: two colliders and a body on the same object make three.
    for (size_t i = 0; i < w.colliders.size() + (w.body ? 1 : 0); ++i) tr->Unwatch();
  }
  for (Transform* t : impl_->written) t->watchQueued = false;
  impl_->written.clear();
  for (auto& b : impl_->batches)
    if (b->inWorld) impl_->world.removeRigidBody(b->object.get());
  for (auto& r : impl_->colliders) {
    if (r->own) impl_->world.removeRigidBody(r->own.get());
    if (r->collider) {
      r->collider->world_ = nullptr;
      r->collider->record_ = nullptr;
    }
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->world.removeRigidBody(b->native);
    // The native body outlives its record, but the shapes belong to the records and go with them.
    // With record_ null, a later Unregister by the component returns at once.
    b->native->setCollisionShape(nullptr);
    b->native->setUserPointer(nullptr);
    b->body->world_ = nullptr;
    b->body->record_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.FindSystem<PhysicsWorld>()) return *w;
  return engine.OwnSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) b->body->ApplyMassProps();
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() { return impl_->world; }

void PhysicsWorld::Sync() {
  Impl& m = *impl_;
  if (m.epoch != m.syncedEpoch)
    m.SyncAll();  // something was added, removed, enabled or switched
  else
    m.SyncChanged();
}

// One step, in its phases: bring Bullet up to date with what code changed,
// step it, write back the poses of what it kept awake, report the contacts
// that started and ended.
void PhysicsWorld::PhysicsStep(float step) {
  Sync();
  impl_->StepBullet(step);
  impl_->WriteBackAwake(step);
  impl_->ReportContacts();
}

void PhysicsWorld::Impl::StepBullet(float step) {
  solver.awake.clear();
  dispatcher.processed.resize(0);
  world.stepSimulation(step, 0);
}

// Bullet's solver named the bodies of the islands it kept awake: only
// their poses can have changed. Drag applies to them here.
void PhysicsWorld::Impl::WriteBackAwake(float step) {
  awakeNow.clear();
  awakeNow.reserve(solver.awake.size());
  for (btCollisionObject* o : solver.awake) {
    if (o->getUserIndex() != kOwnerBody || !o->getUserPointer()) continue;
    BodyRecord* b = static_cast<BodyRecord*>(o->getUserPointer());
    awakeNow.push_back(b);
    for (ColliderRecord* r : b->children) contacts.MarkLive(r);
    if (!b->inWorld || b->body->kinematic_) continue;
    btRigidBody* n = b->native;
    if (!n->isActive()) continue;
    const RigidBody& rb = *b->body;
    n->setLinearVelocity(n->getLinearVelocity() / (1.0f + rb.drag_ * step));
    // Frozen axes also drop what the world-space inertia coupled into them.
    n->setAngularVelocity(n->getAngularVelocity() * n->getAngularFactor() /
                          (1.0f + rb.angularDrag_ * step));
    Transform& t = b->body->GetTransform();
    writingBack = &t;
    WritePose(t, n->getWorldTransform());
    writingBack = nullptr;
    b->poseVersion = t.Version();
  }
}

void PhysicsWorld::ObjectReleased(SceneObject& object) {
  // Components normally leave through OnDestroyed; this catches any left.
  auto it = impl_->watchers.find(&object.GetTransform());
  if (it == impl_->watchers.end()) return;
  std::vector<ColliderRecord*> left = it->second.colliders;
  for (ColliderRecord* r : left)
    if (r->collider) WorldAccess::Unregister(*this, r->collider);
}

}  // namespace engine
