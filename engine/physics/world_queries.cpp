// What the world answers: rays, and how many colliders and bodies it holds.
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {

// Filters in two stages: needsCollision refuses whole Bullet objects before their shapes are
// tested, and addSingleResult refuses single children of a batch, which are known only once the
// ray has met them. childIndex stays paired with the nearest accepted hit, so RaycastNow can name
// the collider.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, const RaycastOptions& o)
      : ClosestRayResultCallback(from, to), options(o) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!options.hitTriggers && (obj->getUserIndex2() & kTriggerMark)) return false;
    if (options.ignore) {
      if (obj == options.ignore->Native()) return false;
      // A collider can belong to a body and still have an object of its own (a trigger, or a mesh
      // on a kinematic body). Comparing with the body's native object alone would miss it.
      if (obj->getUserIndex() == kOwnerCollider) {
        const auto* r = static_cast<const ColliderRecord*>(obj->getUserPointer());
        if (r->body && r->body->body == options.ignore) return false;
      }
    }
    if (options.passThrough && obj->getUserIndex() == kOwnerCollider) {
      const auto* r = static_cast<const ColliderRecord*>(obj->getUserPointer());
      if (r->collider && options.passThrough(*r->collider)) return false;
    }
    return true;
  }

  // Returning the current fraction without storing anything refuses a hit. With nothing accepted
  // yet the fraction stays 1, so a collider behind the refused one is still found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // Standing colliders share one object: the options apply per collider.
    if (r.m_collisionObject->getUserIndex() == kOwnerBatch) {
      const auto* b = static_cast<const StaticBatch*>(r.m_collisionObject->getUserPointer());
      const int i = child;
      if (i < 0 || i >= static_cast<int>(b->children.size())) return m_closestHitFraction;
      const ColliderRecord* rec = b->children[i];
      if (options.passThrough && rec->collider && options.passThrough(*rec->collider)) return m_closestHitFraction;
    }
    // Set only for accepted hits, together with what the base class stores; setting it before the
    // checks above would pair a refused child with an older hit.
    childIndex = child;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }

  RaycastOptions options;
  int childIndex = -1;
};

// Passes a batch child's index on with its hit, as Bullet's own walk of a
// compound does.
struct ChildHit : btCollisionWorld::RayResultCallback {
  // Starts from the caller's nearest fraction, so a child that lies behind an earlier hit is not
  // reported at all.
  ChildHit(btCollisionWorld::RayResultCallback& user, int child) : user(user), child(child) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    // A shape that reports its own part and triangle keeps them; only a hit without such info gets
    // the child index. info lives on the stack, so the pointer is good only during the call below.
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar f = user.addSingleResult(r, normalInWorld);
    // The caller may have accepted or refused the hit. Taking its fraction back keeps both in step
    // while the same child is tested further.
    m_closestHitFraction = user.m_closestHitFraction;
    return f;
  }
  btCollisionWorld::RayResultCallback& user;
  int child;
};

// The world's ray walk as Bullet's own (the same broadphase walk, the same
// test of each object it meets), except that the standing batches find the
// children a ray can meet in their grid (batch_rays.h) instead of walking
// their tree. The answers are Bullet's to the bit.
struct RayWalk : btBroadphaseRayCallback {
  // Fills the fields that Bullet's broadphase reads for its box tests. An axis the ray does not
  // move along gets a huge inverse instead of a division by zero. From (0,0,0) to (0,-10,0) the
  // direction is (0,-1,0), the y inverse is -1, only the y sign is set, and m_lambda_max is 10.
  RayWalk(const btVector3& from, const btVector3& to, ClosestHit& result, std::vector<int>& scratch)
      : result(result), children(scratch) {
    fromTr.setIdentity();
    fromTr.setOrigin(from);
    toTr.setIdentity();
    toTr.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int k = 0; k < 3; ++k)
      m_rayDirectionInverse[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
    for (int k = 0; k < 3; ++k) m_signs[k] = m_rayDirectionInverse[k] < 0.0;
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // A hit at the very start of the ray cannot be beaten, so whatever comes later needs no test.
    if (result.m_closestHitFraction == btScalar(0.f)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& tr = obj->getWorldTransform();
    if (obj->getUserIndex() == kOwnerBatch && shape->isCompound()) {
      auto* batch = static_cast<StaticBatch*>(obj->getUserPointer());
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // The origin of tr.inverseTimes(fromTr), as Bullet's compound walk has it.
      const btVector3 localFrom = (fromTr.getOrigin() - tr.getOrigin()) * tr.getBasis();
      // A vector times a matrix multiplies by the transpose, which for a rotation is the inverse:
      // both ends of the ray land in the compound's own space, where the child poses are given.
      const btVector3 localTo = (toTr.getOrigin() - tr.getOrigin()) * tr.getBasis();
      // Taken out while in use: a callback may cast a ray of its own.
      std::vector<int> list;
      list.swap(children);
      const bool found = batch->rays.Query(*compound, localFrom, localTo, list);
      if (found)
        for (int i : list) {
          // The wrapper keeps a reference to this transform, so it has to be a named local that
          // outlives the test.
          const btTransform childTr = tr * compound->getChildTransform(i);
          const btCollisionObjectWrapper wrap(nullptr, compound->getChildShape(i), obj, childTr, -1, i);
          ChildHit cb(result, i);
          btCollisionWorld::rayTestSingleInternal(fromTr, toTr, &wrap, cb);
        }
      list.swap(children);
      // Without an answer from the index, the batch falls through to Bullet's ordinary test of the
      // whole compound, like every other object.
      if (found) return true;
    }
    btCollisionWorld::rayTestSingle(fromTr, toTr, obj, shape, tr, result);
    return true;
  }

  btTransform fromTr, toTr;
  ClosestHit& result;
  std::vector<int>& children;
};

}  // namespace

// Brings the Bullet world up to date first; RaycastNow alone answers from the world as it stands.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit* hit, const RaycastOptions& options) {
  Sync();
  return RaycastNow(origin, direction, maxDistance, hit, options);
}

bool PhysicsWorld::RaycastNow(const Vec3& origin, const Vec3& direction, float maxDistance,
                              RaycastHit* hit, const RaycastOptions& options) {
  const float len = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. An infinite distance would give the
  // ray an end that is not a point.
  if (!(len > 1e-9f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  ClosestHit cb(from, to, options);
  RayWalk walk(from, to, cb, impl_->rayChildren);
  Native().getBroadphase()->rayTest(from, to, walk);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // The ray's end lies maxDistance from its origin whatever the length of direction. For
    // direction (0,0,2) and maxDistance 50, a fraction of 0.25 gives 12.5.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->collider = nullptr;
    hit->body = nullptr;
    const btCollisionObject* o = cb.m_collisionObject;
    hit->native = o;
    if (o->getUserIndex() == kOwnerCollider) {
      const auto* r = static_cast<const ColliderRecord*>(o->getUserPointer());
      hit->collider = r->collider;
      hit->body = r->body ? r->body->body : nullptr;
    } else if (o->getUserIndex() == kOwnerBatch) {
      const auto* b = static_cast<const StaticBatch*>(o->getUserPointer());
      const int i = cb.childIndex;
      // A batch child has no body, so only the collider is filled in.
      if (i >= 0 && i < static_cast<int>(b->children.size())) hit->collider = b->children[i]->collider;
    } else if (o->getUserIndex() == kOwnerBody && o->getUserPointer()) {
      const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      hit->body = b->body;
      if (!b->children.empty()) {
        const int i = cb.childIndex;
        // A direct body has its collider's shape as its own, so a child index means nothing there.
        // It and any index out of range fall back to the first child.
        const bool valid = !b->direct && i >= 0 && i < static_cast<int>(b->children.size());
        hit->collider = b->children[valid ? i : 0]->collider;
      }
    }
  }
  return true;
}

// Counts colliders that have a place. Disabled ones and parked ones (no usable shape, or a mesh on
// a dynamic body) are left out, and changes not yet synced do not show.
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

}  // namespace engine
