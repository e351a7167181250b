/*
 * Keeps a Bullet world in line with the engine's active colliders and bodies, steps it, and
 * carries the results back. Registration, setting changes and pose writes are merely noted on
 * records and queues; Sync turns them into Bullet objects, in a full pass when the epoch has moved
 * and from the queues otherwise. PhysicsStep calls Sync first, then steps Bullet, writes the poses
 * of awake bodies to their transforms and passes the processed manifolds to the contact tracker.
 * Pose versions on the records tell a write by code from the world's own write-back. The moved
 * mark on a Bullet object lasts for one step and is cleared through the list that goes with it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
//
// It also keeps the manifolds of the pairs it processed in a step: the only
// ones whose contacts can have changed.
class EngineDispatcher : public btCollisionDispatcher {
 public:
  explicit EngineDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&Near);
  }
  // The answer is also left in needed_, where Near reads it once Bullet's default callback
  // returns. The marked case leaves out just the sleep test: collision exclusions between the two
  // objects still count.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if ((a->getUserIndex2() | b->getUserIndex2()) & kMovedMark)
      needed_ = a->checkCollideWith(b) && b->checkCollideWith(a);
    else
      needed_ = btCollisionDispatcher::needsCollision(a, b);
    return needed_;
  }
  btManifoldArray processed;

 private:
  // needed_ is reset first because the default callback may return without asking needsCollision,
  // and the last pair's answer would then stand. The algorithm alone proves nothing: a pair keeps
  // it, with its old manifolds, while both sides sleep. It is null until the pair is first
  // handled.
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<EngineDispatcher&>(d);
    self.needed_ = false;
    defaultNearCallback(pair, d, info);
    if (self.needed_ && pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(self.processed);
  }
  bool needed_ = false;
};

// Bullet hands the solver the bodies of every island that is awake in a
// step: those are the only bodies whose poses can change.
class EngineSolver : public btSequentialImpulseConstraintSolver {
 public:
  std::vector<btCollisionObject*> awake;
  // Bullet may call this several times in a step, with one island or a group of small ones, so
  // bodies are appended. PhysicsStep empties the list before it steps the world.
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override {
    awake.insert(awake.end(), bodies, bodies + numBodies);
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                           constraints, numConstraints, info,
                                                           debugDrawer, dispatcher);
  }
};

btTransform PoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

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

// Positions may differ by 1e-5 units, as the limit is on the squared length. q and -q are the same
// rotation, hence the inner fabs. The dot product is the cosine of half the angle between the two,
// so 1e-6 lets through about 0.0028 radians, or 0.16 degrees.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

}  // namespace

// Members are destroyed in reverse order, so records, batches and their shapes go before the
// Bullet world does. The PhysicsWorld destructor therefore has to take their objects out of the
// world first.
struct PhysicsWorld::Impl : Transform::PoseListener {
  btDefaultCollisionConfiguration config;
  EngineDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  EngineSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<StaticBatch>> batches;
  ContactTracker contacts;
  // Raised by changes that can alter where colliders belong. It starts above syncedEpoch, so the
  // first Sync is a full pass.
  uint64_t epoch = 1;
  uint64_t syncedEpoch = 0;  // everything was resolved at this epoch
  uint64_t nextSeq = 1;
  // Batch objects are listed here too. These are plain pointers, so an object must leave the list
  // before it is freed; the mark on the object keeps it from being listed twice.
  std::vector<btRigidBody*> moved;  // own objects marked as moved for this step
  std::vector<btActionInterface*> stepActions;
  // What changed since the last sync, so a sync costs only that.
  struct Watchers {
    BodyRecord* body = nullptr;
    std::vector<ColliderRecord*> colliders;
  };
  // Every collider and body in an entry stands for one Watch() on that transform, and has to be
  // paid back with one Unwatch().
  std::unordered_map<const Transform*, Watchers> watchers;
  std::vector<Transform*> written;          // transforms written by code (or above watched ones)
  std::vector<ColliderRecord*> dirty;       // settings or enabled state changed
  std::vector<BodyRecord*> touchedBodies;   // their children changed
  std::vector<BodyRecord*> awakeBefore;     // awake in the last step
  std::vector<BodyRecord*> kinematic;       // in the world and moved by code; never in islands
  const Transform* writingBack = nullptr;   // our own pose write, not game code's

  // Equal counts mean that nothing below t is watched. A body with one collider on its own object
  // has two watches; a collider on a child makes it three below against two of its own, and the
  // write is queued so that the child gets looked at.
  void PoseWritten(Transform& t) override {
    // Our own write of a body's pose matters only to what rides on it.
    if (&t == writingBack && t.WatchedBelow() == t.OwnWatches()) return;
    if (t.watchQueued) return;
    t.watchQueued = true;
    written.push_back(&t);
  }
  // Takes t out of the queue, so that Sync does not follow a pointer to a transform that may be
  // gone by then.
  void PoseUnwatched(Transform& t) override {
    t.watchQueued = false;
    written.erase(std::remove(written.begin(), written.end(), &t), written.end());
  }
  void TouchBody(BodyRecord* b) {
    if (b && std::find(touchedBodies.begin(), touchedBodies.end(), b) == touchedBodies.end())
      touchedBodies.push_back(b);
  }
  // The two flags differ: dirty makes Resolve place the record anew, while queuedDirty just keeps
  // it from being listed twice. A full pass empties the list but leaves dirty set, and Resolve
  // acts on it there.
  void QueueDirty(ColliderRecord* r) {
    r->dirty = true;
    if (r->queuedDirty) return;
    r->queuedDirty = true;
    dirty.push_back(r);
  }

  static void PreTick(btDynamicsWorld* w, btScalar step) {
    auto* self = static_cast<Impl*>(w->getWorldUserInfo());
    for (btActionInterface* a : self->stepActions) a->updateAction(w, step);
  }

  // The nearest RigidBody at or above the collider decides. If that one is disabled or not
  // registered the answer is null, even when another body sits higher up.
  BodyRecord* FindBody(Collider* c) {
    for (SceneObject* o = &c->Object(); o; o = o->Parent())
      if (RigidBody* b = o->Get<RigidBody>())
        return (b->record_ && b->IsActiveAndEnabled()) ? b->record_ : nullptr;
    return nullptr;
  }

  // The centre is scaled, then rotated, then added to the position. With centre (0, 1, 0), scale
  // (1, 2, 1), position (0, 3, 0) and no rotation the shape stands at (0, 5, 0). r.scale must be
  // set by then, which Resolve does before it places a record.
  btTransform ColliderPose(const ColliderRecord& r) const {
    const Transform& t = r.collider->GetTransform();
    const Quat q = t.Rotation();
    return ToBt(t.Position() + q * (r.collider->Center() * r.scale), q);
  }

  // Undoes whichever placement r has and leaves it at None; on a record without a placement it
  // does no harm. The shape is let go last, after the Bullet object that uses it has left the
  // world or been given another shape.
  void Detach(ColliderRecord& r) {
    // Whatever it touched is no longer touched through this placement.
    if (!r.contacts.empty()) contacts.MarkLive(&r);
    if (r.own) {
      // PhysicsStep clears the mark through this list after the step, and would otherwise write to
      // a freed object.
      moved.erase(std::remove(moved.begin(), moved.end(), r.own.get()), moved.end());
      world.removeRigidBody(r.own.get());
      r.own.reset();
    }
    if (r.place == ColliderRecord::Place::Batched && r.batch) RemoveFromBatch(r);
    if (r.place == ColliderRecord::Place::InBody && r.body) {
      auto& ch = r.body->children;
      ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
      r.body->shapeDirty = true;
      TouchBody(r.body);
      // The compound still points at the shape until it is rebuilt.
      if (r.shape) r.body->retired.push_back(std::move(r.shape));
    }
    r.shape.reset();
    r.place = ColliderRecord::Place::None;
    r.body = nullptr;
    r.childIndex = -1;
    // No real version is expected to match this, so a pose recorded for the old placement cannot
    // pass as current.
    r.poseVersion = ~0ull;
  }

  // Colliders share a batch when friction and bounciness are exactly equal, since a Bullet object
  // has one value of each. Batches are held by pointer, so the reference stays good when the list
  // grows. An emptied batch stays in the list for the next collider with the same values.
  StaticBatch& BatchFor(const Collider& c) {
    for (auto& b : batches)
      if (b->friction == c.Friction() && b->bounciness == c.Bounciness()) return *b;
    auto b = std::make_unique<StaticBatch>();
    b->friction = c.Friction();
    b->bounciness = c.Bounciness();
    b->compound = std::make_unique<btCompoundShape>(true);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->compound.get());
    info.m_friction = b->friction;
    info.m_restitution = b->bounciness;
    b->object = std::make_unique<btRigidBody>(info);
    b->object->setUserPointer(b.get());
    b->object->setUserIndex(kOwnerBatch);
    b->object->setUserIndex2(0);
    batches.push_back(std::move(b));
    return *batches.back();
  }

  // childIndex must be the record's place both in b.children and in the compound. The first
  // collider gets index 0 and no compound; the second moves the first into the compound as child 0
  // and becomes child 1; the third is simply added as child 2.
  void AddToBatch(ColliderRecord& r) {
    StaticBatch& b = BatchFor(*r.collider);
    r.batch = &b;
    r.childIndex = static_cast<int>(b.children.size());
    b.children.push_back(&r);
    r.poseVersion = r.collider->GetTransform().Version();
    if (b.children.size() == 1) {
      // Alone: its own shape, where it stands.
      b.direct = true;
      // A compound emptied one child at a time is still in the world, even with no children left.
      // It has to leave before the object changes shape and pose.
      if (b.inWorld) world.removeRigidBody(b.object.get());
      b.object->setCollisionShape(r.shape.get());
      b.object->setWorldTransform(ColliderPose(r));
      world.addRigidBody(b.object.get(), kGroupStatic, kMaskStatic);
      b.inWorld = true;
    } else {
      if (b.direct) {
        // The second one: both go into the compound, which stands at the origin.
        b.direct = false;
        world.removeRigidBody(b.object.get());
        b.compound->addChildShape(ColliderPose(*b.children[0]), b.children[0]->shape.get());
        b.object->setCollisionShape(b.compound.get());
        b.object->setWorldTransform(btTransform::getIdentity());
        b.compound->addChildShape(ColliderPose(r), r.shape.get());
        world.addRigidBody(b.object.get(), kGroupStatic, kMaskStatic);
      } else {
        b.compound->addChildShape(ColliderPose(r), r.shape.get());
        // Bullet is told not to refresh the bounds of resting objects, so a grown compound must
        // ask for it, or the new child could lie outside the bounds the broadphase knows.
        world.updateSingleAabb(b.object.get());
      }
    }
    // New in the world: it must meet what already sleeps there.
    if (!(b.object->getUserIndex2() & kMovedMark)) {
      b.object->setUserIndex2(b.object->getUserIndex2() | kMovedMark);
      moved.push_back(b.object.get());
    }
    contacts.MarkLive(&r);
  }

  void RemoveFromBatch(ColliderRecord& r) {
    StaticBatch& b = *r.batch;
    r.batch = nullptr;
    if (b.direct) {
      // Its shape goes with it: the batch leaves the world until the next one.
      world.removeRigidBody(b.object.get());
      b.object->setCollisionShape(b.compound.get());
      b.object->setWorldTransform(btTransform::getIdentity());
      b.inWorld = false;
      b.direct = false;
      b.children.clear();
      return;
    }
    // With children A, B, C and A removed, C takes index 0 and the list becomes C, B. If r is the
    // last child, it is written over itself and then popped.
    const int i = r.childIndex;
    // The compound moves its last child into the gap; so do we.
    b.compound->removeChildShapeByIndex(i);
    b.children[i] = b.children.back();
    b.children[i]->childIndex = i;
    b.children.pop_back();
    // Removing a child by index does not shrink the compound's bounds, so they are worked out
    // again before the broadphase gets them.
    b.compound->recalculateLocalAabb();
    world.updateSingleAabb(b.object.get());
  }

  // Gives r a Bullet object of its own with zero mass: Bullet never moves it, only code does.
  // r.body may be set here for a trigger or a concave mesh that follows a body; such a trigger
  // counts as moved from the start.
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
    contacts.MarkLive(&r);
    // Moved by code before: it keeps meeting what stands still (the broadphase
    // pairs it up as it enters, so the groups are set before).
    if (trigger && (r.body || r.everMoved))
      world.addRigidBody(r.own.get(), kGroupMovedTrigger, kMaskAll);
    else if (trigger)
      world.addRigidBody(r.own.get(), kGroupTrigger, kMaskTrigger);
    else if (r.everMoved)
      world.addRigidBody(r.own.get(), kGroupMoved, kMaskMoved);
    else
      world.addRigidBody(r.own.get(), kGroupStatic, kMaskStatic);
  }

  // A collider that code moves starts meeting what stood still around it.
  static void MarkMoved(btRigidBody& own) {
    // No handle means the object is not in the world. The filter is changed in place, because
    // removing and re-adding the object would throw away its manifolds. The caller refreshes the
    // bounds afterwards, so pairs found then go by the new groups. Groups that already count as
    // moved match neither case.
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

  // Chooses the placement and rebuilds r if it changed. A still box without a body is batched; a
  // trigger, a moved collider or a mesh without a body stands alone; a solid convex collider under
  // an active body joins that body's shape. A concave one under a body stands alone if the body is
  // kinematic and is parked if it is dynamic. Parked counts as settled in the test below, though
  // its place is None.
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
      if (!c->IsTrigger() && !body && !c->IsConcave() && !r.everMoved) {
        place = P::Batched;
      } else if (c->IsTrigger() || !body) {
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
    // A full pass comes through here for each collider, mostly with nothing new. Stopping now
    // keeps the Bullet object and its manifolds, so a change elsewhere does not disturb resting
    // contacts.
    if (!r.dirty && place == r.place && body == r.body && parked == r.parked) return;
    Detach(r);
    r.dirty = false;
    r.parked = parked;
    if (place == P::None) return;
    r.scale = c->GetTransform().LossyScale();
    r.shape = c->MakeShape(r.scale);
    if (!r.shape) {
      Log::Warning("Collider on \"" + c->Object().Name() + "\" has no usable shape");
      // Later calls in the same epoch then take the record as settled. A new epoch or a changed
      // setting tries again, since the wanted place still differs from None.
      r.parked = true;
      return;
    }
    r.place = place;
    r.body = body;
    if (place == P::Own) {
      CreateOwnObject(r);
    } else if (place == P::Batched) {
      AddToBatch(r);
    } else {
      body->children.push_back(&r);
      body->shapeDirty = true;
      TouchBody(body);
    }
  }

  // The body's frame is its position and rotation, without scale. With the body at (0, 3, 0),
  // unrotated, and the collider at (0, 2, 0), the result is (0, -1, 0).
  btTransform ChildLocal(const BodyRecord& b, const ColliderRecord& r) const {
    const Transform& bt = b.body->GetTransform();
    const Quat inv = glm::inverse(bt.Rotation());
    const btTransform world = ColliderPose(r);
    const Vec3 rel = inv * (FromBt(world.getOrigin()) - bt.Position());
    return ToBt(rel, inv * FromBt(world.getRotation()));
  }

  // Gives the native body a shape made from its present children. The body is out of the world
  // while its shape changes, and AddBody brings it back with fresh bounds and pairs. Tracked
  // contacts outlast this if the next step finds them touching again.
  void RebuildShape(BodyRecord& b) {
    const bool wasIn = b.inWorld;
    if (wasIn) RemoveBody(b);
    // Kept alive until the native body has its new shape, as it points at this one until then. The
    // shapes in b.retired wait for the same reason.
    auto oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    b.direct = false;
    if (b.children.empty()) {
      if (!b.placeholder) b.placeholder = std::make_unique<btEmptyShape>();
      shape = b.placeholder.get();
    } else if (b.children.size() == 1 && &b.children[0]->collider->Object() == &b.body->Object() &&
               b.children[0]->collider->Center() == Vec3(0.0f)) {
      // The bare shape will do only when its frame is the body's frame: one collider, on the
      // body's own object, with no offset. There is then no compound, and SyncColliderPose has
      // nothing to update.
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
      // One Bullet body has one friction and one bounciness, so the first child's values hold for
      // all of them. With 0.2 on the first and 0.9 on the second, the whole body gets 0.2.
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
    // Bullet derives a kinematic body's velocity from the distance to this pose. A stale one would
    // turn the time spent out of the world into a sudden speed.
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
    for (ColliderRecord* r : b.children) contacts.MarkLive(r);
    world.removeRigidBody(b.native);
    b.native->clearForces();  // forces do not wait out an absence
    b.inWorld = false;
  }

  // A pose that code or animation wrote since the last step.
  void SyncBodyPose(BodyRecord& b) {
    // Nothing is lost by leaving early: AddBody reads the transform when the body enters the
    // world.
    if (!b.inWorld) return;
    const Transform& t = b.body->GetTransform();
    const uint64_t v = t.Version();
    if (v == b.poseVersion) return;
    b.poseVersion = v;
    const btTransform tr = PoseOf(t);
    b.native->setWorldTransform(tr);
    if (!b.body->kinematic_) {  // kinematic bodies derive their velocity from the move
      // A jump by code is not motion, so both poses are set and the velocity is left alone. The
      // body is woken because a sleeper would not notice that its support is gone.
      b.native->setInterpolationWorldTransform(tr);
      b.native->activate(true);
      world.updateSingleAabb(b.native);
    }
  }

  void SyncColliderPose(ColliderRecord& r) {
    if (r.place == ColliderRecord::Place::Own) {
      const Transform& t = r.collider->GetTransform();
      const uint64_t v = t.Version();
      if (v == r.poseVersion) return;
      // The shape was made for r.scale, so a new scale needs a new shape. Setting dirty gets
      // Resolve past its early returns even though the placement is the same.
      if (glm::any(glm::notEqual(t.LossyScale(), r.scale))) {
        r.dirty = true;
        Resolve(r);
        return;
      }
      r.poseVersion = v;
      r.own->setWorldTransform(ColliderPose(r));
      MarkMoved(*r.own);
      if (!(r.own->getUserIndex2() & kMovedMark)) {
        r.own->setUserIndex2(r.own->getUserIndex2() | kMovedMark);
        moved.push_back(r.own.get());
      }
      contacts.MarkLive(&r);
      world.updateSingleAabb(r.own.get());
    } else if (r.place == ColliderRecord::Place::Batched) {
      if (r.collider->GetTransform().Version() == r.poseVersion) return;
      // Code moves it: from now on it stands alone, and meets what it reaches.
      r.everMoved = true;
      r.dirty = true;
      Resolve(r);
    } else if (r.place == ColliderRecord::Place::InBody && r.body->compound) {
      const Transform& t = r.collider->GetTransform();
      const uint64_t v = t.Version();
      if (v == r.poseVersion) return;
      r.poseVersion = v;
      // A collider on the body's own object moves with the body, so its place in the compound
      // stays the same.
      if (&r.collider->Object() == &r.body->body->Object()) return;
      const btTransform local = ChildLocal(*r.body, r);
      // When the whole body moves, the child's version changes but its local pose does not: body
      // (0, 3, 0) to (5, 3, 0) and child (0, 2, 0) to (5, 2, 0) still give (0, -1, 0). The
      // tolerance keeps rounding from updating the compound each time.
      if (!SameTransform(local, r.body->compound->getChildTransform(r.childIndex)))
        r.body->compound->updateChildTransform(r.childIndex, local, true);
    }
  }

  // The watched transforms at and below t.
  std::vector<Transform*> stack;
  // Walks down from a written transform, since moving it moves all that hangs below. Branches
  // without watches are skipped. Records queued as dirty here are handled by the loop that Sync
  // runs next.
  void SyncWritten(Transform& top) {
    stack.clear();
    stack.push_back(&top);
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->OwnWatches()) {
        auto it = watchers.find(t);
        if (it != watchers.end()) {
          if (it->second.body) SyncBodyPose(*it->second.body);
          for (ColliderRecord* r : it->second.colliders) {
            if (!r->collider) continue;
            if (r->collider->GetTransform().Parent() != r->parentAtResolve)
              QueueDirty(r);  // moved to another parent: it may belong elsewhere now
            else
              SyncColliderPose(*r);
          }
        }
      }
      for (Transform* c : t->Children())
        if (c->WatchedBelow()) stack.push_back(c);
    }
  }
};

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

// Parked and inactive colliders have no placement and are not counted. Enabling or disabling one
// shows here after the next Sync.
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

// Just makes the record; Bullet sees the collider at the next Sync, which the raised epoch turns
// into a full pass. Registering again does nothing.
void PhysicsWorld::Register(Collider* c) {
  if (c->record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = c;
  r->seq = impl_->nextSeq++;
  c->world_ = this;
  c->record_ = r.get();
  impl_->watchers[&c->GetTransform()].colliders.push_back(r.get());
  c->GetTransform().Watch(impl_.get());
  impl_->colliders.push_back(std::move(r));
  ++impl_->epoch;
}

void PhysicsWorld::Unregister(Collider* c) {
  ColliderRecord* r = c->record_;
  if (!r) return;
  // Comes first, while the record still names its collider, because the other sides' exit hooks
  // are called from here. Forget follows Detach, since Detach may mark the record live again.
  impl_->contacts.EndAll(*r);
  impl_->Detach(*r);
  impl_->contacts.Forget(r);
  if (r->queuedDirty) {
    auto& d = impl_->dirty;
    d.erase(std::remove(d.begin(), d.end(), r), d.end());
    r->queuedDirty = false;
  }
  auto w = impl_->watchers.find(&c->GetTransform());
  if (w != impl_->watchers.end()) {
    auto& list = w->second.colliders;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    if (list.empty() && !w->second.body) impl_->watchers.erase(w);
    c->GetTransform().Unwatch();
  }
  c->world_ = nullptr;
  c->record_ = nullptr;
  r->collider = nullptr;
  auto& v = impl_->colliders;
  auto it = std::find_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; });
  if (it != v.end()) {
    // Events still to be delivered may point at this record, so it is handed over instead of
    // freed. The slot left empty is then erased, which keeps the others in registration order.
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
  impl_->watchers[&b->GetTransform()].body = r.get();
  b->GetTransform().Watch(impl_.get());
  impl_->bodies.push_back(std::move(r));
  ++impl_->epoch;
}

void PhysicsWorld::Unregister(RigidBody* b) {
  BodyRecord* r = b->record_;
  if (!r) return;
  if (r->inWorld) impl_->RemoveBody(*r);
  // Goes over all colliders, not r->children: Detach edits that list, and triggers or meshes that
  // stand alone but follow this body are not in it. Marked dirty, they are placed anew in the next
  // full pass.
  for (auto& c : impl_->colliders)
    if (c->body == r) {
      impl_->Detach(*c);
      c->dirty = true;
    }
  r->native->setCollisionShape(nullptr);
  r->native->setUserPointer(nullptr);
  // Has to come after the Detach calls, which put the body back on touchedBodies.
  for (auto* list : {&impl_->awakeBefore, &impl_->touchedBodies, &impl_->kinematic})
    list->erase(std::remove(list->begin(), list->end(), r), list->end());
  auto w = impl_->watchers.find(&b->GetTransform());
  if (w != impl_->watchers.end() && w->second.body == r) {
    w->second.body = nullptr;
    if (w->second.colliders.empty()) impl_->watchers.erase(w);
    b->GetTransform().Unwatch();
  }
  b->world_ = nullptr;
  b->record_ = nullptr;
  auto& v = impl_->bodies;
  v.erase(std::remove_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; }), v.end());
  ++impl_->epoch;
}

// Queues just this record and leaves the epoch alone, so the next Sync can stay on its short path.
// The overload for bodies raises it, because a body's change can move its colliders to another
// placement.
void PhysicsWorld::MarkDirty(Collider* c) {
  if (c->record_) impl_->QueueDirty(c->record_);
}

void PhysicsWorld::MarkDirty(RigidBody* b) {
  if (b->record_) b->record_->shapeDirty = true;
  ++impl_->epoch;
}

void PhysicsWorld::MarkStructureChanged() { ++impl_->epoch; }

void PhysicsWorld::Sync() {
  Impl& m = *impl_;
  if (m.epoch != m.syncedEpoch) {
    // Something was added, removed, enabled or switched: resolve everything.
    m.syncedEpoch = m.epoch;
    for (auto& b : m.bodies) {
      const bool want = b->body->IsActiveAndEnabled();
      if (want != b->wanted) {
        b->wanted = want;
        ++m.epoch;  // its colliders move between the body and standing alone
      }
      if (!want && b->inWorld) m.RemoveBody(*b);
    }
    for (ColliderRecord* r : m.dirty) r->queuedDirty = false;
    m.dirty.clear();
    for (Transform* t : m.written) t->watchQueued = false;
    m.written.clear();
    // Colliders come before bodies: Resolve fills the child lists and sets shapeDirty, then shapes
    // are built, and only then do new bodies enter the world.
    for (auto& r : m.colliders) m.Resolve(*r);
    for (auto& b : m.bodies) {
      if (!b->wanted) continue;
      if (b->shapeDirty) m.RebuildShape(*b);
      if (!b->inWorld) m.AddBody(*b);
    }
    m.touchedBodies.clear();
    m.kinematic.clear();
    for (auto& b : m.bodies)
      if (b->inWorld && b->body->kinematic_) m.kinematic.push_back(b.get());
    for (auto& b : m.bodies) m.SyncBodyPose(*b);
    for (auto& r : m.colliders) m.SyncColliderPose(*r);
    // Takes in the raises made during this pass, which would otherwise cause a second full pass
    // next time.
    m.syncedEpoch = m.epoch;
    return;
  }
  // Only what changed since the last sync: poses written by code...
  while (!m.written.empty()) {
    Transform* t = m.written.back();
    m.written.pop_back();
    t->watchQueued = false;
    m.SyncWritten(*t);
  }
  // ...records whose settings changed...
  while (!m.dirty.empty()) {
    ColliderRecord* r = m.dirty.back();
    m.dirty.pop_back();
    r->queuedDirty = false;
    if (r->collider) m.Resolve(*r);
  }
  // ...and the bodies whose colliders came or went.
  std::vector<BodyRecord*> touched;
  touched.swap(m.touchedBodies);
  for (BodyRecord* b : touched) {
    // An inactive body keeps its shapeDirty flag, and its shape is rebuilt in the pass that brings
    // it back.
    if (!b->wanted) continue;
    if (b->shapeDirty) m.RebuildShape(*b);
    if (!b->inWorld) m.AddBody(*b);
  }
  for (BodyRecord* b : touched) {
    m.SyncBodyPose(*b);
    if (b->inWorld && b->body->kinematic_ &&
        std::find(m.kinematic.begin(), m.kinematic.end(), b) == m.kinematic.end())
      m.kinematic.push_back(b);
  }
}

void PhysicsWorld::PhysicsStep(float step) {
  Impl& m = *impl_;
  Sync();
  m.solver.awake.clear();
  m.dispatcher.processed.resize(0);
  // With no substeps allowed, Bullet runs a single tick of exactly this length and carries no time
  // over.
  m.world.stepSimulation(step, 0);
  std::vector<BodyRecord*> awake;
  awake.reserve(m.solver.awake.size());
  for (btCollisionObject* o : m.solver.awake) {
    if (o->getUserIndex() != kOwnerBody || !o->getUserPointer()) continue;
    BodyRecord* b = static_cast<BodyRecord*>(o->getUserPointer());
    awake.push_back(b);
    for (ColliderRecord* r : b->children) m.contacts.MarkLive(r);
    if (!b->inWorld || b->body->kinematic_) continue;
    btRigidBody* n = b->native;
    if (!n->isActive()) continue;
    const RigidBody& rb = *b->body;
    // Dividing slows the body without ever turning it round, however large a positive drag is.
    // With drag 2 and a step of 0.02, a speed of 10 becomes 10 / 1.04, about 9.62.
    n->setLinearVelocity(n->getLinearVelocity() / (1.0f + rb.drag_ * step));
    // Frozen axes also drop what the world-space inertia coupled into them.
    n->setAngularVelocity(n->getAngularVelocity() * n->getAngularFactor() /
                          (1.0f + rb.angularDrag_ * step));
    Transform& t = b->body->GetTransform();
    m.writingBack = &t;
    WritePose(t, n->getWorldTransform());
    m.writingBack = nullptr;
    // Taken after the write, so the next Sync does not see it as a move by code, which would wake
    // the body and reset its interpolation pose.
    b->poseVersion = t.Version();
  }
  for (BodyRecord* b : m.kinematic)
    if (b->inWorld)
      for (ColliderRecord* r : b->children) m.contacts.MarkLive(r);
  // A body that fell asleep in this step still lets go of what it left.
  for (BodyRecord* b : m.awakeBefore)
    for (ColliderRecord* r : b->children) m.contacts.MarkLive(r);
  // Done before Update, whose hooks may unregister a body: Unregister clears it from awakeBefore
  // but cannot reach the local list.
  m.awakeBefore.swap(awake);
  const int n = m.dispatcher.processed.size();
  m.contacts.Update(n ? &m.dispatcher.processed[0] : nullptr, n);
  // Hooks have run by now, and objects they removed have already left the list through Detach.
  // Without the mark, the usual sleep test applies again from the next step.
  for (btRigidBody* o : m.moved) o->setUserIndex2(o->getUserIndex2() & ~kMovedMark);
  m.moved.clear();
}

void PhysicsWorld::ObjectReleased(SceneObject& object) {
  // Components normally leave through OnDestroyed; this catches any left.
  auto it = impl_->watchers.find(&object.GetTransform());
  if (it == impl_->watchers.end()) return;
  // A copy, because Unregister takes records out of the entry's own list and may erase the entry
  // itself.
  std::vector<ColliderRecord*> left = it->second.colliders;
  for (ColliderRecord* r : left)
    if (r->collider) Unregister(r->collider);
}

}  // namespace engine
