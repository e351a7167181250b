// Where colliders and bodies go in the Bullet world, and bringing it up to
// date with what code changed: registration, placement (own object, part of
// a body's shape, batched), poses written by code.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {

btTransform PoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// The limit is on squared distance: 1e-10 is a shift of 0.00001, so a child moved by 0.001 (1e-6
// squared) counts as changed. A quaternion and its negative are the same rotation, hence the
// absolute value of the dot product.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

}  // namespace

// ------------------------------------------------------------ registration

void WorldAccess::Register(PhysicsWorld& world, Collider* c) {
  PhysicsWorld::Impl& m = *world.impl_;
  // A second call changes nothing, so each collider has one record and one watch on its transform.
  if (c->record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = c;
  r->seq = m.nextSeq++;
  c->world_ = &world;
  c->record_ = r.get();
  m.watchers[&c->GetTransform()].colliders.push_back(r.get());
  c->GetTransform().Watch(&m);
  // Moving the unique_ptr does not move the record, so the raw pointers handed out above stay
  // valid.
  m.colliders.push_back(std::move(r));
  // No shape or Bullet object is made here. The new epoch gets every record past the early exit in
  // Resolve, and that places this one.
  ++m.epoch;
}

void WorldAccess::Unregister(PhysicsWorld& world, Collider* c) {
  PhysicsWorld::Impl& m = *world.impl_;
  ColliderRecord* r = c->record_;
  if (!r) return;
  m.contacts.EndAll(*r);
  m.Detach(*r);
  // Comes after Detach, which may mark the record live in the tracker once more.
  m.contacts.Forget(r);
  if (r->queuedDirty) {
    auto& d = m.dirty;
    d.erase(std::remove(d.begin(), d.end(), r), d.end());
    r->queuedDirty = false;
  }
  auto w = m.watchers.find(&c->GetTransform());
  if (w != m.watchers.end()) {
    auto& list = w->second.colliders;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    // A body and several colliders can watch the same transform through one entry, so it goes only
    // with the last of them.
    if (list.empty() && !w->second.body) m.watchers.erase(w);
    c->GetTransform().Unwatch();
  }
  c->world_ = nullptr;
  c->record_ = nullptr;
  r->collider = nullptr;
  auto& v = m.colliders;
  auto it = std::find_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; });
  if (it != v.end()) {
    // While contacts are being delivered the tracker takes the record over instead of letting it
    // be freed here. Its collider is already null, and the erase below then removes an empty
    // pointer.
    if (m.contacts.Delivering()) m.contacts.Retire(std::move(*it));
    v.erase(it);
  }
  ++m.epoch;
}

void WorldAccess::Register(PhysicsWorld& world, RigidBody* b) {
  PhysicsWorld::Impl& m = *world.impl_;
  if (b->record_) return;
  auto r = std::make_unique<BodyRecord>();
  r->body = b;
  r->native = b->body_;
  // Ray hits find their way back to the record through this pair of user pointer and user index.
  r->native->setUserPointer(r.get());
  r->native->setUserIndex(kOwnerBody);
  b->world_ = &world;
  b->record_ = r.get();
  m.watchers[&b->GetTransform()].body = r.get();
  b->GetTransform().Watch(&m);
  m.bodies.push_back(std::move(r));
  ++m.epoch;
}

void WorldAccess::Unregister(PhysicsWorld& world, RigidBody* b) {
  PhysicsWorld::Impl& m = *world.impl_;
  BodyRecord* r = b->record_;
  if (!r) return;
  // Comes first, while the body still lists its children: RemoveBody marks them live so that their
  // contacts are looked at.
  if (r->inWorld) m.RemoveBody(*r);
  for (auto& c : m.colliders)
    if (c->body == r) {
      // Covers triggers and meshes with objects of their own on this body as well as the parts of
      // its shape. Being dirty, each is placed anew by the next Resolve, on its own or under a
      // body further up.
      m.Detach(*c);
      c->dirty = true;
    }
  // The component owns the native body, which outlives this record, while the compound and
  // placeholder die with it. RaycastNow checks for the null user pointer.
  r->native->setCollisionShape(nullptr);
  r->native->setUserPointer(nullptr);
  // Must follow the loop above, because Detach puts the body back into touchedBodies.
  for (auto* list : {&m.awakeBefore, &m.touchedBodies, &m.kinematic})
    list->erase(std::remove(list->begin(), list->end(), r), list->end());
  auto w = m.watchers.find(&b->GetTransform());
  if (w != m.watchers.end() && w->second.body == r) {
    w->second.body = nullptr;
    if (w->second.colliders.empty()) m.watchers.erase(w);
    b->GetTransform().Unwatch();
  }
  b->world_ = nullptr;
  b->record_ = nullptr;
  auto& v = m.bodies;
  v.erase(std::remove_if(v.begin(), v.end(), [r](auto& p) { return p.get() == r; }), v.end());
  ++m.epoch;
}

// Queues this one record and leaves the epoch alone, so the other colliders need not be resolved
// again.
void WorldAccess::MarkDirty(PhysicsWorld& w, Collider* c) {
  if (c->record_) w.impl_->QueueDirty(c->record_);
}

// Raises the epoch, unlike the collider's version: a change to a body, such as turning kinematic,
// can change where its colliders belong.
void WorldAccess::MarkDirty(PhysicsWorld& w, RigidBody* b) {
  if (b->record_) b->record_->shapeDirty = true;
  ++w.impl_->epoch;
}

void WorldAccess::MarkStructureChanged(PhysicsWorld& w) { ++w.impl_->epoch; }

// ------------------------------------------------------------ placement

BodyRecord* PhysicsWorld::Impl::FindBody(Collider* c) {
  // The nearest body at or above the collider decides. If that one is disabled or not registered,
  // the answer is null and the search does not go on to a body further up.
  for (SceneObject* o = &c->Object(); o; o = o->Parent())
    if (RigidBody* b = o->Get<RigidBody>())
      return (b->record_ && b->IsActiveAndEnabled()) ? b->record_ : nullptr;
  return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
  // Whatever it touched is no longer touched through this placement.
  if (!r.contacts.empty()) contacts.MarkLive(&r);
  if (r.own) {
    // moved holds raw pointers that ReportContacts follows at the end of the step, so the object
    // must leave the list before it is freed.
    moved.erase(std::remove(moved.begin(), moved.end(), r.own.get()), moved.end());
    world.removeRigidBody(r.own.get());
    r.own.reset();
  }
  // Needs childIndex and a shape that is still alive, so it runs before both are reset below. In a
  // batch not yet in the world, the object freed above was this collider's own, and only the list
  // entry is left to remove.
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
  r.poseVersion = ~0ull;
}

// Expects shape, scale and body to be set already. Mass 0 makes the object static for Bullet.
// Members of a batch that is still small come through here too: they get an object while their
// place stays Batched.
void PhysicsWorld::Impl::CreateOwnObject(ColliderRecord& r) {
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
  // The pose is set before the object enters the world, so its first broadphase box is already in
  // the right spot.
  r.own->setWorldTransform(ColliderPose(r));
  r.poseVersion = r.collider->GetTransform().Version();
  // New in the world: it must meet what already sleeps there.
  MarkMovedThisStep(*r.own);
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
void PhysicsWorld::Impl::MarkMoved(btRigidBody& own) {
  // No handle means the object is not in a broadphase, so there is no filter to change.
  btBroadphaseProxy* p = own.getBroadphaseHandle();
  if (!p) return;
  // Two objects pair up only if each one's group is in the other's mask. A static collider has
  // mask 1+16=17 and so ignores zones in group 8. As moved it has group 4 and mask 1+8+16=25, and
  // a zone's mask 1+4+16=21 contains that 4, so they now meet. Objects already in a moved group
  // stay as they are.
  if (p->m_collisionFilterGroup == kGroupStatic) {
    p->m_collisionFilterGroup = kGroupMoved;
    p->m_collisionFilterMask = kMaskMoved;
  } else if (p->m_collisionFilterGroup == kGroupTrigger) {
    p->m_collisionFilterGroup = kGroupMovedTrigger;
    p->m_collisionFilterMask = kMaskAll;
  }
}

// Works out where the collider belongs and rebuilds it only if that changed or it is dirty.
// Without a body, a plain collider that never moved is batched; one that moved, or a mesh, gets
// its own object. Triggers always get their own. On a body, a plain collider joins the body's
// shape, while a mesh gets its own object if the body is kinematic and is parked if not.
void PhysicsWorld::Impl::Resolve(ColliderRecord& r) {
  Collider* c = r.collider;
  const bool want = c->IsActiveAndEnabled();
  Transform* parent = c->GetTransform().Parent();
  // The cheap exit for a record with nothing new. A parked collider counts as wanted, or it would
  // be worked out again on every call.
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
  // A new epoch often leaves the placement as it was; stopping here keeps the Bullet object and
  // its contacts.
  if (!r.dirty && place == r.place && body == r.body && parked == r.parked) return;
  Detach(r);
  r.dirty = false;
  r.parked = parked;
  if (place == P::None) return;
  // The scale is built into the shape, so it is remembered here for SyncColliderPose to notice a
  // change.
  r.scale = c->GetTransform().LossyScale();
  r.shape = c->MakeShape(r.scale);
  if (!r.shape) {
    Log::Warning("Collider on \"" + c->Object().Name() + "\" has no usable shape");
    r.parked = true;
    return;
  }
  r.place = place;
  // Set before CreateOwnObject, which picks the group of a trigger by whether it has a body.
  r.body = body;
  if (place == P::Own) {
    CreateOwnObject(r);
  } else if (place == P::Batched) {
    AddToBatch(r);
  } else {
    // Only joins the list here. RebuildShape gives it its childIndex and its part in the body's
    // shape later in the sync.
    body->children.push_back(&r);
    body->shapeDirty = true;
    TouchBody(body);
  }
}

// The collider's pose as seen from the body. With the body at (10,0,0) turned 90 degrees about y
// and the collider at (10,0,-2), the difference (0,0,-2) turned back gives (2,0,0). Scale needs no
// undoing: it is already in the shape and in the centre that ColliderPose uses.
btTransform PhysicsWorld::Impl::ChildLocal(const BodyRecord& b, const ColliderRecord& r) const {
  const Transform& bt = b.body->GetTransform();
  const Quat inv = glm::inverse(bt.Rotation());
  const btTransform world = ColliderPose(r);
  const Vec3 rel = inv * (FromBt(world.getOrigin()) - bt.Position());
  return ToBt(rel, inv * FromBt(world.getRotation()));
}

// Takes the body out of the world while its shape is swapped, so that Bullet drops the pairs and
// contacts made with the old one, and puts it back at the end.
void PhysicsWorld::Impl::RebuildShape(BodyRecord& b) {
  const bool wasIn = b.inWorld;
  if (wasIn) RemoveBody(b);
  // Kept alive until the native body points at its new shape, like the retired child shapes the
  // old compound refers to.
  auto oldCompound = std::move(b.compound);
  btCollisionShape* shape = nullptr;
  b.direct = false;
  if (b.children.empty()) {
    if (!b.placeholder) b.placeholder = std::make_unique<btEmptyShape>();
    // One collider on the body's own object with its centre at the origin has the same frame as
    // the body. On a child object, or with an offset, it needs a compound to hold the local pose.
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
    // A Bullet body has one friction and one restitution, so the first child's values stand for
    // all its colliders.
    b.native->setFriction(b.children[0]->collider->Friction());
    b.native->setRestitution(b.children[0]->collider->Bounciness());
  }
  b.body->ApplyMassProps();
  b.retired.clear();
  oldCompound.reset();
  b.shapeDirty = false;
  if (wasIn) AddBody(b);
}

void PhysicsWorld::Impl::AddBody(BodyRecord& b) {
  RigidBody& rb = *b.body;
  const btTransform tr = PoseOf(rb.GetTransform());
  b.native->setWorldTransform(tr);
  // With both transforms equal, a body that enters far from where it last was does not get a
  // velocity from the jump.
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

// Marks the children live before the body goes, so contacts that end by its removal are noticed.
// The native body is not freed; its component owns it.
void PhysicsWorld::Impl::RemoveBody(BodyRecord& b) {
  for (ColliderRecord* r : b.children) contacts.MarkLive(r);
  world.removeRigidBody(b.native);
  b.native->clearForces();  // forces do not wait out an absence
  b.inWorld = false;
}

// ------------------------------------------------------------ sync

// A pose that code or animation wrote since the last step.
void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& b) {
  // A body outside the world needs nothing now, since AddBody reads the pose when it enters.
  if (!b.inWorld) return;
  const Transform& t = b.body->GetTransform();
  const uint64_t v = t.Version();
  if (v == b.poseVersion) return;
  b.poseVersion = v;
  const btTransform tr = PoseOf(t);
  b.native->setWorldTransform(tr);
  if (!b.body->kinematic_) {  // kinematic bodies derive their velocity from the move
    // For a dynamic body the write is a teleport: the interpolation pose follows at once, a
    // sleeping body wakes, and its broadphase box moves along so rays find it in the new spot.
    b.native->setInterpolationWorldTransform(tr);
    b.native->activate(true);
    world.updateSingleAabb(b.native);
  }
}

void PhysicsWorld::Impl::SyncColliderPose(ColliderRecord& r) {
  if (r.place == ColliderRecord::Place::Own) {
    const Transform& t = r.collider->GetTransform();
    const uint64_t v = t.Version();
    if (v == r.poseVersion) return;
    // A new scale needs a new shape. Resolve replaces the own object, so nothing below may use the
    // old one.
    if (glm::any(glm::notEqual(t.LossyScale(), r.scale))) {
      r.dirty = true;
      Resolve(r);
      return;
    }
    r.poseVersion = v;
    r.own->setWorldTransform(ColliderPose(r));
    // The groups change before the box is updated, so the pairs found at the new position already
    // follow the moved filter.
    MarkMoved(*r.own);
    MarkMovedThisStep(*r.own);
    contacts.MarkLive(&r);
    world.updateSingleAabb(r.own.get());
  } else if (r.place == ColliderRecord::Place::Batched) {
    if (r.collider->GetTransform().Version() == r.poseVersion) return;
    // Code moves it: from now on it stands alone, and meets what it reaches.
    r.everMoved = true;
    // everMoved rules out batching and dirty gets past both early exits, so Resolve takes it out
    // of the batch and builds its own object at the new pose.
    r.dirty = true;
    Resolve(r);
  } else if (r.place == ColliderRecord::Place::InBody && r.body->compound) {
    const Transform& t = r.collider->GetTransform();
    const uint64_t v = t.Version();
    if (v == r.poseVersion) return;
    r.poseVersion = v;
    // A collider on the body's own object moves with it, so its local pose stays the same.
    if (&r.collider->Object() == &r.body->body->Object()) return;
    const btTransform local = ChildLocal(*r.body, r);
    // The version also rises when the body carries its child along. The local pose is then the
    // same up to rounding, and the compound can be left alone.
    if (!SameTransform(local, r.body->compound->getChildTransform(r.childIndex)))
      r.body->compound->updateChildTransform(r.childIndex, local, true);
  }
}

void PhysicsWorld::Impl::SyncWatchersOf(Transform& t) {
  auto it = watchers.find(&t);
  if (it == watchers.end()) return;
  if (it->second.body) SyncBodyPose(*it->second.body);
  // A changed parent only queues the record. SyncChanged empties the dirty list after the written
  // one, so it is still resolved in the same sync.
  for (ColliderRecord* r : it->second.colliders) {
    if (!r->collider) continue;
    if (r->collider->GetTransform().Parent() != r->parentAtResolve)
      QueueDirty(r);  // moved to another parent: it may belong elsewhere now
    else
      SyncColliderPose(*r);
  }
}

// WatchedBelow includes the transform's own watches. A car with one on itself and two on its
// wheels has 3 against 1, so the tree is walked; with equal counts only the top is looked at.
void PhysicsWorld::Impl::SyncWritten(Transform& top) {
  // Mostly a car or a body with nothing watched below it.
  if (top.WatchedBelow() == top.OwnWatches()) {
    if (top.OwnWatches()) SyncWatchersOf(top);
    return;
  }
  stack.clear();
  stack.push_back(&top);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->OwnWatches()) SyncWatchersOf(*t);
    if (t->WatchedBelow() == t->OwnWatches()) continue;  // nothing watched further down
    // Branches without a watch are never entered, so the cost follows the watched transforms and
    // not the size of the tree.
    for (Transform* c : t->Children())
      if (c->WatchedBelow()) stack.push_back(c);
  }
}

void PhysicsWorld::Impl::SyncAll() {
  // Something was added, removed, enabled or switched: resolve everything.
  syncedEpoch = epoch;
  for (auto& b : bodies) {
    const bool want = b->body->IsActiveAndEnabled();
    if (want != b->wanted) {
      b->wanted = want;
      ++epoch;  // its colliders move between the body and standing alone
    }
    if (!want && b->inWorld) RemoveBody(*b);
  }
  // Every record and pose is looked at below, so the queues can be dropped. The flags must go with
  // them, or later changes would be taken as already queued.
  for (ColliderRecord* r : dirty) r->queuedDirty = false;
  dirty.clear();
  for (Transform* t : written) t->watchQueued = false;
  written.clear();
  // Colliders come before bodies: Resolve fills the children lists and sets shapeDirty, which the
  // next loop turns into finished shapes.
  for (auto& r : colliders) Resolve(*r);
  for (auto& b : bodies) {
    if (!b->wanted) continue;
    if (b->shapeDirty) RebuildShape(*b);
    if (!b->inWorld) AddBody(*b);
  }
  touchedBodies.clear();
  kinematic.clear();
  for (auto& b : bodies)
    if (b->inWorld && b->body->kinematic_) kinematic.push_back(b.get());
  for (auto& b : bodies) SyncBodyPose(*b);
  for (auto& r : colliders) SyncColliderPose(*r);
  // Set again because the first loop may have raised the epoch; otherwise the two would differ and
  // it would look as if work were left.
  syncedEpoch = epoch;
}

// The order of the three parts matters: a written pose can queue a dirty record, and resolving
// that record can touch a body, so each part picks up what the one before it left.
void PhysicsWorld::Impl::SyncChanged() {
  // Only what changed since the last sync: poses written by code...
  while (!written.empty()) {
    Transform* t = written.back();
    // Taken off the list and unflagged before the work, so a transform written again meanwhile is
    // queued anew.
    written.pop_back();
    t->watchQueued = false;
    SyncWritten(*t);
  }
  // ...records whose settings changed...
  while (!dirty.empty()) {
    ColliderRecord* r = dirty.back();
    dirty.pop_back();
    r->queuedDirty = false;
    if (r->collider) Resolve(*r);
  }
  // ...and the bodies whose colliders came or went.
  std::vector<BodyRecord*> touched;
  // Works on a list of its own, so anything that touches a body from here on cannot disturb the
  // loops.
  touched.swap(touchedBodies);
  for (BodyRecord* b : touched) {
    if (!b->wanted) continue;
    if (b->shapeDirty) RebuildShape(*b);
    if (!b->inWorld) AddBody(*b);
  }
  for (BodyRecord* b : touched) {
    // Catches a pose written while the body stayed in the world; for one that AddBody has just
    // placed, the versions match and nothing happens.
    SyncBodyPose(*b);
    if (b->inWorld && b->body->kinematic_ &&
        std::find(kinematic.begin(), kinematic.end(), b) == kinematic.end())
      kinematic.push_back(b);
  }
}

}  // namespace engine
