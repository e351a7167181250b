// Static batching: colliders that stand still (no body, no trigger, not a
// mesh) share one static Bullet object per surface (friction, bounciness),
// as children of a compound, so Bullet's own per-object loops do not grow
// with idle scenery. Until a surface has kBatchFrom of them, each keeps an
// object of its own: for a floor and a ramp, the compound's per-contact
// work costs more than the objects it saves. The first move by code gives
// a collider an object of its own for good.
#include <algorithm>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/world_impl.h"

namespace engine {

StaticBatch& PhysicsWorld::Impl::BatchFor(const Collider& c) {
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

void PhysicsWorld::Impl::AddToBatch(ColliderRecord& r) {
  StaticBatch& b = BatchFor(*r.collider);
  r.batch = &b;
  r.childIndex = static_cast<int>(b.children.size());
  b.children.push_back(&r);
  r.poseVersion = r.collider->GetTransform().Version();
  if (!b.inWorld && b.children.size() < kBatchFrom) {
    // Few of them: a compound would cost more per contact than it saves.
    CreateOwnObject(r);
    return;
  }
  if (!b.inWorld) {
    // Enough of them: from now on they share the compound, which stands at
    // the origin. Their contacts carry over (pairs are kept by collider).
    for (ColliderRecord* c : b.children) {
      if (c->own) {
        moved.erase(std::remove(moved.begin(), moved.end(), c->own.get()), moved.end());
        world.removeRigidBody(c->own.get());
        c->own.reset();
      }
      b.compound->addChildShape(ColliderPose(*c), c->shape.get());
      contacts.MarkLive(c);
    }
    b.object->setCollisionShape(b.compound.get());
    b.object->setWorldTransform(btTransform::getIdentity());
    world.addRigidBody(b.object.get(), kGroupStatic, kMaskStatic);
    b.inWorld = true;
  } else {
    b.compound->addChildShape(ColliderPose(r), r.shape.get());
    world.updateSingleAabb(b.object.get());
  }
  // New in the world: it must meet what already sleeps there.
  MarkMovedThisStep(*b.object);
  contacts.MarkLive(&r);
}

void PhysicsWorld::Impl::RemoveFromBatch(ColliderRecord& r) {
  StaticBatch& b = *r.batch;
  r.batch = nullptr;
  const int i = r.childIndex;
  if (b.inWorld) b.compound->removeChildShapeByIndex(i);
  // The compound moves its last child into the gap; so do we.
  b.children[i] = b.children.back();
  b.children[i]->childIndex = i;
  b.children.pop_back();
  if (!b.inWorld) return;  // it stood alone: its own object went with it
  if (b.children.empty()) {
    // An empty compound has no bounds: the batch leaves until the next one.
    world.removeRigidBody(b.object.get());
    b.inWorld = false;
    return;
  }
  b.compound->recalculateLocalAabb();
  world.updateSingleAabb(b.object.get());
}

}  // namespace engine
