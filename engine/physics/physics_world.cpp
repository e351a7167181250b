#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_records.h"

namespace engine {

namespace {

// A collider that code moved must meet what sleeps or stands where it went,
// which Bullet's own test (one side awake) would skip. Pairs that nothing
// moved keep their manifolds, so resting contacts stay.
class EngineDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if ((a->getUserIndex2() | b->getUserIndex2()) & kMovedMark)
      return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

btTransform PoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

void WritePose(Transform& t, const btTransform& tr) {
  const Vec3 p = FromBt(tr.getOrigin());
  const Quat q = FromBt(tr.getRotation());
  if (!t.Parent()) {
    t.SetLocalPosition(p);
    t.SetLocalRotation(q);
  } else {
    t.SetPositionAndRotation(p, q);
  }
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  EngineDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  ContactTracker contacts;
  uint64_t epoch = 1;
  uint64_t nextSeq = 1;
  std::vector<btRigidBody*> moved;  // own objects marked as moved for this step
  std::vector<btActionInterface*> stepActions;

  static void PreTick(btDynamicsWorld* w, btScalar step) {
    auto* self = static_cast<Impl*>(w->getWorldUserInfo());
    for (btActionInterface* a : self->stepActions) a->updateAction(w, step);
  }

  BodyRecord* FindBody(Collider* c) {
    for (SceneObject* o = &c->Object(); o; o = o->Parent())
      if (RigidBody* b = o->Get<RigidBody>())
        return (b->record_ && b->IsActiveAndEnabled()) ? b->record_ : nullptr;
    return nullptr;
  }

  btTransform ColliderPose(const ColliderRecord& r) const {
    const Transform& t = r.collider->GetTransform();
    const Quat q = t.Rotation();
    return ToBt(t.Position() + q * (r.collider->Center() * r.scale), q);
  }

  void Detach(ColliderRecord& r) {
    if (r.own) {
      moved.erase(std::remove(moved.begin(), moved.end(), r.own.get()), moved.end());
      world.removeRigidBody(r.own.get());
      r.own.reset();
    }
    if (r.place == ColliderRecord::Place::InBody && r.body) {
      auto& ch = r.body->children;
      ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
      r.body->shapeDirty = true;
      // The compound still points at the shape until it is rebuilt.
      if (r.shape) r.body->retired.push_back(std::move(r.shape));
    }
    r.shape.reset();
    r.place = ColliderRecord::Place::None;
    r.body = nullptr;
    r.childIndex = -1;
    r.poseVersion = ~0ull;
  }

  void CreateOwnObject(ColliderRecord& r) {
    const bool trigger = r.collider->IsTrigger();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
    info.m_friction = r.collider->Friction();
    info.m_restitution = r.collider->Bounciness();
    r.own = std::make_unique<btRigidBody>(info);
    r.own->setUserPointer(&r);
    r.own->setUserIndex(kOwnerCollider);
    r.own->setUserIndex2(trigger ? kTriggerMark : 0);
    if (trigger)
      r.own->setCollisionFlags(r.own->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    r.own->setWorldTransform(ColliderPose(r));
    r.poseVersion = r.collider->GetTransform().Version();
    // New in the world: it must meet what already sleeps there.
    r.own->setUserIndex2(r.own->getUserIndex2() | kMovedMark);
    moved.push_back(r.own.get());
    if (trigger && r.body)
      world.addRigidBody(r.own.get(), kGroupMovedTrigger, kMaskAll);
    else if (trigger)
      world.addRigidBody(r.own.get(), kGroupTrigger, kMaskTrigger);
    else
      world.addRigidBody(r.own.get(), kGroupStatic, kMaskStatic);
  }

  // A collider that code moves starts meeting what stood still around it.
  static void MarkMoved(btRigidBody& own) {
    btBroadphaseProxy* p = own.getBroadphaseHandle();
    if (!p) return;
    if (p->m_collisionFilterGroup == kGroupStatic) {
      p->m_collisionFilterGroup = kGroupMoved;
      p->m_collisionFilterMask = kMaskMoved;
    } else if (p->m_collisionFilterGroup == kGroupTrigger) {
      p->m_collisionFilterGroup = kGroupMovedTrigger;
      p->m_collisionFilterMask = kMaskAll;
    }
  }

  void Resolve(ColliderRecord& r) {
    Collider* c = r.collider;
    const bool want = c->IsActiveAndEnabled();
    Transform* parent = c->GetTransform().Parent();
    if (!r.dirty && r.epochAtResolve == epoch && parent == r.parentAtResolve &&
        want == (r.place != ColliderRecord::Place::None || r.parked))
      return;
    r.epochAtResolve = epoch;
    r.parentAtResolve = parent;
    BodyRecord* body = want ? FindBody(c) : nullptr;
    using P = ColliderRecord::Place;
    P place = P::None;
    bool parked = false;
    if (want) {
      if (c->IsTrigger() || !body) {
        place = P::Own;
      } else if (c->IsConcave()) {
        if (body->body->IsKinematic()) {
          place = P::Own;
        } else {
          parked = true;  // waits until the body turns kinematic
          if (!r.warnedConcave)
            Log::Warning("MeshCollider on \"" + c->Object().Name() +
                         "\" cannot move with a dynamic body; it is left out");
          r.warnedConcave = true;
        }
      } else {
        place = P::InBody;
      }
    }
    if (!r.dirty && place == r.place && body == r.body && parked == r.parked) return;
    Detach(r);
    r.dirty = false;
    r.parked = parked;
    if (place == P::None) return;
    r.scale = c->GetTransform().LossyScale();
    r.shape = c->MakeShape(r.scale);
    if (!r.shape) {
      Log::Warning("Collider on \"" + c->Object().Name() + "\" has no usable shape");
      r.parked = true;
      return;
    }
    r.place = place;
    r.body = body;
    if (place == P::Own) {
      CreateOwnObject(r);
    } else {
      body->children.push_back(&r);
      body->shapeDirty = true;
    }
  }

  btTransform ChildLocal(const BodyRecord& b, const ColliderRecord& r) const {
    const Transform& bt = b.body->GetTransform();
    const Quat inv = glm::inverse(bt.Rotation());
    const btTransform world = ColliderPose(r);
    const Vec3 rel = inv * (FromBt(world.getOrigin()) - bt.Position());
    return ToBt(rel, inv * FromBt(world.getRotation()));
  }

  void RebuildShape(BodyRecord& b) {
    const bool wasIn = b.inWorld;
    if (wasIn) RemoveBody(b);
    auto oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    b.direct = false;
    if (b.children.empty()) {
      if (!b.placeholder) b.placeholder = std::make_unique<btEmptyShape>();
      shape = b.placeholder.get();
    } else if (b.children.size() == 1 && &b.children[0]->collider->Object() == &b.body->Object() &&
               b.children[0]->collider->Center() == Vec3(0.0f)) {
      b.direct = true;
      shape = b.children[0]->shape.get();
      b.children[0]->childIndex = 0;
    } else {
      b.compound = std::make_unique<btCompoundShape>();
      for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord& r = *b.children[i];
        b.compound->addChildShape(ChildLocal(b, r), r.shape.get());
        r.childIndex = static_cast<int>(i);
        r.poseVersion = r.collider->GetTransform().Version();
      }
      shape = b.compound.get();
    }
    b.native->setCollisionShape(shape);
    if (!b.children.empty()) {
      b.native->setFriction(b.children[0]->collider->Friction());
      b.native->setRestitution(b.children[0]->collider->Bounciness());
    }
    b.body->ApplyMassProps();
    b.retired.clear();
    oldCompound.reset();
    b.shapeDirty = false;
    if (wasIn) AddBody(b);
  }

  void AddBody(BodyRecord& b) {
    RigidBody& rb = *b.body;
    const btTransform tr = PoseOf(rb.GetTransform());
    b.native->setWorldTransform(tr);
    b.native->setInterpolationWorldTransform(tr);
    b.poseVersion = rb.GetTransform().Version();
    // Added as dynamic so that Bullet keeps it in its list of moving bodies,
    // then made kinematic in place: switching later needs no re-adding.
    const bool kinematic = rb.kinematic_;
    rb.kinematic_ = false;
    rb.ApplyMassProps();
    world.addRigidBody(b.native, kGroupMoving, kMaskAll);
    rb.kinematic_ = kinematic;
    rb.ApplyMassProps();
    b.inWorld = true;
  }

  void RemoveBody(BodyRecord& b) {
    world.removeRigidBody(b.native);
    b.native->clearForces();  // forces do not wait out an absence
    b.inWorld = false;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
  // Static colliders that code moves update their own bounds; the rest
  // only need it while awake.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->world.setInternalTickCallback(&Impl::PreTick, impl_.get(), true);
}

void PhysicsWorld::AddStepAction(btActionInterface* action) {
  auto& v = impl_->stepActions;
  if (std::find(v.begin(), v.end(), action) == v.end()) v.push_back(action);
}

void PhysicsWorld::RemoveStepAction(btActionInterface* action) {
  auto& v = impl_->stepActions;
  v.erase(std::remove(v.begin(), v.end(), action), v.end());
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : impl_->colliders) {
    if (r->own) impl_->world.removeRigidBody(r->own.get());
    if (r->collider) {
      r->collider->world_ = nullptr;
      r->collider->record_ = nullptr;
    }
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->world.removeRigidBody(b->native);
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

int PhysicsWorld::ColliderCount() const {
  int n = 0;
  for (auto& r : impl_->colliders)
    if (r->collider && r->place != ColliderRecord::Place::None) ++n;
  return n;
}

int PhysicsWorld::BodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
  return n;
}

void PhysicsWorld::Register(Collider* c) {
  if (c->record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = c;
  r->seq = impl_->nextSeq++;
  c->world_ = this;
  c->record_ = r.get();
  impl_->colliders.push_back(std::move(r));
  ++impl_->epoch;
}

void PhysicsWorld::Unregister(Collider* c) {
  ColliderRecord* r = c->record_;
  if (!r) return;
  impl_->contacts.EndAll(*r);
  impl_->Detach(*r);
  c->world_ = nullptr;
  c->record_ = nullptr;
  r->collider = nullptr;
  auto& v = impl_->colliders;
  auto it = std::find_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; });
  if (it != v.end()) {
    if (impl_->contacts.Delivering()) impl_->contacts.Retire(std::move(*it));
    v.erase(it);
  }
  ++impl_->epoch;
}

void PhysicsWorld::Register(RigidBody* b) {
  if (b->record_) return;
  auto r = std::make_unique<BodyRecord>();
  r->body = b;
  r->native = b->body_;
  r->native->setUserPointer(r.get());
  r->native->setUserIndex(kOwnerBody);
  b->world_ = this;
  b->record_ = r.get();
  impl_->bodies.push_back(std::move(r));
  ++impl_->epoch;
}

void PhysicsWorld::Unregister(RigidBody* b) {
  BodyRecord* r = b->record_;
  if (!r) return;
  if (r->inWorld) impl_->RemoveBody(*r);
  for (auto& c : impl_->colliders)
    if (c->body == r) {
      impl_->Detach(*c);
      c->dirty = true;
    }
  r->native->setCollisionShape(nullptr);
  r->native->setUserPointer(nullptr);
  b->world_ = nullptr;
  b->record_ = nullptr;
  auto& v = impl_->bodies;
  v.erase(std::remove_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; }), v.end());
  ++impl_->epoch;
}

void PhysicsWorld::MarkDirty(Collider* c) {
  if (c->record_) c->record_->dirty = true;
}

void PhysicsWorld::MarkDirty(RigidBody* b) {
  if (b->record_) b->record_->shapeDirty = true;
  ++impl_->epoch;
}

void PhysicsWorld::MarkStructureChanged() { ++impl_->epoch; }

void PhysicsWorld::Sync() {
  Impl& m = *impl_;
  for (auto& b : m.bodies) {
    const bool want = b->body->IsActiveAndEnabled();
    if (want != b->wanted) {
      b->wanted = want;
      ++m.epoch;  // its colliders move between the body and standing alone
    }
    if (!want && b->inWorld) m.RemoveBody(*b);
  }
  for (auto& r : m.colliders) m.Resolve(*r);
  for (auto& b : m.bodies) {
    if (!b->wanted) continue;
    if (b->shapeDirty) m.RebuildShape(*b);
    if (!b->inWorld) m.AddBody(*b);
  }
  // Poses that code or animation wrote since the last step.
  for (auto& b : m.bodies) {
    if (!b->inWorld) continue;
    const Transform& t = b->body->GetTransform();
    const uint64_t v = t.Version();
    if (v == b->poseVersion) continue;
    b->poseVersion = v;
    const btTransform tr = PoseOf(t);
    b->native->setWorldTransform(tr);
    if (!b->body->kinematic_) {  // kinematic bodies derive their velocity from the move
      b->native->setInterpolationWorldTransform(tr);
      b->native->activate(true);
      m.world.updateSingleAabb(b->native);
    }
  }
  for (auto& r : m.colliders) {
    if (r->place == ColliderRecord::Place::Own) {
      const Transform& t = r->collider->GetTransform();
      const uint64_t v = t.Version();
      if (v == r->poseVersion) continue;
      if (glm::any(glm::notEqual(t.LossyScale(), r->scale))) {
        r->dirty = true;
        m.Resolve(*r);
        continue;
      }
      r->poseVersion = v;
      r->own->setWorldTransform(m.ColliderPose(*r));
      Impl::MarkMoved(*r->own);
      r->own->setUserIndex2(r->own->getUserIndex2() | kMovedMark);
      m.moved.push_back(r->own.get());
      m.world.updateSingleAabb(r->own.get());
    } else if (r->place == ColliderRecord::Place::InBody && r->body->compound) {
      const Transform& t = r->collider->GetTransform();
      const uint64_t v = t.Version();
      if (v == r->poseVersion) continue;
      r->poseVersion = v;
      if (&r->collider->Object() == &r->body->body->Object()) continue;
      const btTransform local = m.ChildLocal(*r->body, *r);
      if (!SameTransform(local, r->body->compound->getChildTransform(r->childIndex)))
        r->body->compound->updateChildTransform(r->childIndex, local, true);
    }
  }
}

void PhysicsWorld::PhysicsStep(float step) {
  Impl& m = *impl_;
  Sync();
  for (auto& b : m.bodies)
    if (b->inWorld) b->activeBefore = b->native->isActive();
  m.world.stepSimulation(step, 0);
  for (auto& b : m.bodies) {
    if (!b->inWorld || b->body->kinematic_) continue;
    btRigidBody* n = b->native;
    if (!n->isActive()) continue;
    const RigidBody& rb = *b->body;
    n->setLinearVelocity(n->getLinearVelocity() / (1.0f + rb.drag_ * step));
    // Frozen axes also drop what the world-space inertia coupled into them.
    n->setAngularVelocity(n->getAngularVelocity() * n->getAngularFactor() /
                          (1.0f + rb.angularDrag_ * step));
    Transform& t = b->body->GetTransform();
    WritePose(t, n->getWorldTransform());
    b->poseVersion = t.Version();
  }
  m.contacts.Update(m.dispatcher);
  for (btRigidBody* o : m.moved) o->setUserIndex2(o->getUserIndex2() & ~kMovedMark);
  m.moved.clear();
}

void PhysicsWorld::ObjectReleased(SceneObject& object) {
  // Components normally leave through OnDestroyed; this catches any left.
  for (size_t i = 0; i < impl_->colliders.size();) {
    Collider* c = impl_->colliders[i]->collider;
    if (c && &c->Object() == &object) {
      Unregister(c);
      continue;
    }
    ++i;
  }
}

}  // namespace engine
