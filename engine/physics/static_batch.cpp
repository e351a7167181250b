// Static batching: colliders that stand still (no body, no trigger, not a
// mesh) share one static Bullet object per surface (friction, bounciness),
// as children of a compound, so Bullet's own per-object loops do not grow
// with idle scenery. A lone one keeps its own shape; the first move by code
// gives a collider an object of its own for good.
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
  if (b.children.size() == 1) {
    // Alone: its own shape, where it stands.
    b.direct = true;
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
      world.updateSingleAabb(b.object.get());
    }
  }
  // New in the world: it must meet what already sleeps there.
  MarkMovedThisStep(*b.object);
  contacts.MarkLive(&r);
}

void PhysicsWorld::Impl::RemoveFromBatch(ColliderRecord& r) {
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
  const int i = r.childIndex;
  // The compound moves its last child into the gap; so do we.
  b.compound->removeChildShapeByIndex(i);
  b.children[i] = b.children.back();
  b.children[i]->childIndex = i;
  b.children.pop_back();
  b.compound->recalculateLocalAabb();
  world.updateSingleAabb(b.object.get());
}

}  // namespace engine
