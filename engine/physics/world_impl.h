// The physics world's insides, shared by its files: the Bullet world, the
// records of colliders and bodies, and the phases of a step. Internal to
// the library.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine {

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
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if ((a->getUserIndex2() | b->getUserIndex2()) & kMovedMark)
      needed_ = a->checkCollideWith(b) && b->checkCollideWith(a);
    else
      needed_ = btCollisionDispatcher::needsCollision(a, b);
    return needed_;
  }
  btManifoldArray processed;

 private:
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

// Bullet's pools of contact manifolds and pair algorithms, made and
// touched whole when a world is made: its defaults (4,096 of each) are
// 4.4 MB per world, most of a headless run's heap. A game scene keeps
// well under a thousand touching pairs; a pile that needs more gets the
// rest from the heap, as Bullet does once a pool runs out.
inline btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

struct PhysicsWorld::Impl : Transform::PoseListener {
  btDefaultCollisionConfiguration config{PoolSizes()};
  EngineDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  EngineSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<StaticBatch>> batches;
  std::vector<int> rayChildren;  // a ray's batch children, kept between rays
  ContactTracker contacts;
  uint64_t epoch = 1;
  uint64_t syncedEpoch = 0;  // everything was resolved at this epoch
  uint64_t nextSeq = 1;
  std::vector<btRigidBody*> moved;  // own objects marked as moved for this step
  std::vector<btActionInterface*> stepActions;
  // What changed since the last sync, so a sync costs only that.
  struct Watchers {
    BodyRecord* body = nullptr;
    std::vector<ColliderRecord*> colliders;
  };
  std::unordered_map<const Transform*, Watchers> watchers;
  std::vector<Transform*> written;          // transforms written by code (or above watched ones)
  std::vector<ColliderRecord*> dirty;       // settings or enabled state changed
  std::vector<BodyRecord*> touchedBodies;   // their children changed
  std::vector<BodyRecord*> awakeBefore;     // awake in the last step
  std::vector<BodyRecord*> kinematic;       // in the world and moved by code; never in islands
  std::vector<BodyRecord*> awakeNow;        // awake in the step under way
  const Transform* writingBack = nullptr;   // our own pose write, not game code's

  // --- what changed since the last sync (world_sync.cpp)
  void PoseWritten(Transform& t) {
    // Our own write of a body's pose matters only to what rides on it.
    if (&t == writingBack && t.WatchedBelow() == t.OwnWatches()) return;
    if (t.watchQueued) return;
    t.watchQueued = true;
    written.push_back(&t);
  }
  void PoseUnwatched(Transform& t) {
    t.watchQueued = false;
    written.erase(std::remove(written.begin(), written.end(), &t), written.end());
  }
  void TouchBody(BodyRecord* b) {
    if (b && std::find(touchedBodies.begin(), touchedBodies.end(), b) == touchedBodies.end())
      touchedBodies.push_back(b);
  }
  void QueueDirty(ColliderRecord* r) {
    r->dirty = true;
    if (r->queuedDirty) return;
    r->queuedDirty = true;
    dirty.push_back(r);
  }
  // A collider's own object, or a batch, that is new or moved by code in
  // this step: it must meet what sleeps or stands where it is, which
  // Bullet's own test (one side awake) would skip. Cleared after the step.
  void MarkMovedThisStep(btRigidBody& o) {
    if (o.getUserIndex2() & kMovedMark) return;
    o.setUserIndex2(o.getUserIndex2() | kMovedMark);
    moved.push_back(&o);
  }
  static void PreTick(btDynamicsWorld* w, btScalar step) {
    auto* self = static_cast<Impl*>(w->getWorldUserInfo());
    for (btActionInterface* a : self->stepActions) a->updateAction(w, step);
  }
  btTransform ColliderPose(const ColliderRecord& r) const {
    const Transform& t = r.collider->GetTransform();
    const Quat q = t.Rotation();
    return ToBt(t.Position() + q * (r.collider->Center() * r.scale), q);
  }

  // --- where colliders and bodies go (world_sync.cpp)
  BodyRecord* FindBody(Collider* c);
  void Detach(ColliderRecord& r);
  void CreateOwnObject(ColliderRecord& r);
  // A collider that code moves starts meeting what stood still around it.
  static void MarkMoved(btRigidBody& own);
  void Resolve(ColliderRecord& r);
  btTransform ChildLocal(const BodyRecord& b, const ColliderRecord& r) const;
  void RebuildShape(BodyRecord& b);
  void AddBody(BodyRecord& b);
  void RemoveBody(BodyRecord& b);
  // A pose that code or animation wrote since the last step.
  void SyncBodyPose(BodyRecord& b);
  void SyncColliderPose(ColliderRecord& r);
  // The watched transforms at and below top.
  std::vector<Transform*> stack;
  void SyncWritten(Transform& top);
  void SyncWatchersOf(Transform& t);  // the body and colliders watching t itself
  void SyncAll();
  void SyncChanged();

  // --- static batching (static_batch.cpp)
  StaticBatch& BatchFor(const Collider& c);
  void AddToBatch(ColliderRecord& r);
  void RemoveFromBatch(ColliderRecord& r);

  // --- the phases of a step after the sync (physics_world.cpp, world_contacts.cpp)
  void StepBullet(float step);
  void WriteBackAwake(float step);
  void ReportContacts();
};

// What colliders and bodies tell the world; nobody else needs it.
struct WorldAccess {
  static void Register(PhysicsWorld& w, Collider* c);
  static void Unregister(PhysicsWorld& w, Collider* c);
  static void Register(PhysicsWorld& w, RigidBody* b);
  static void Unregister(PhysicsWorld& w, RigidBody* b);
  static void MarkDirty(PhysicsWorld& w, Collider* c);
  static void MarkDirty(PhysicsWorld& w, RigidBody* b);
  // Colliders look again for their body and where they belong.
  static void MarkStructureChanged(PhysicsWorld& w);
};

}  // namespace engine
