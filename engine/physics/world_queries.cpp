// What the world answers: rays, and how many colliders and bodies it holds.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {

struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, const RaycastOptions& o)
      : ClosestRayResultCallback(from, to), options(o) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!options.hitTriggers && (obj->getUserIndex2() & kTriggerMark)) return false;
    if (options.ignore) {
      if (obj == options.ignore->Native()) return false;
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
    childIndex = child;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }

  RaycastOptions options;
  int childIndex = -1;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit* hit, const RaycastOptions& options) {
  Sync();
  return RaycastNow(origin, direction, maxDistance, hit, options);
}

bool PhysicsWorld::RaycastNow(const Vec3& origin, const Vec3& direction, float maxDistance,
                              RaycastHit* hit, const RaycastOptions& options) {
  const float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  ClosestHit cb(from, to, options);
  Native().rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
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
      if (i >= 0 && i < static_cast<int>(b->children.size())) hit->collider = b->children[i]->collider;
    } else if (o->getUserIndex() == kOwnerBody && o->getUserPointer()) {
      const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      hit->body = b->body;
      if (!b->children.empty()) {
        const int i = cb.childIndex;
        const bool valid = !b->direct && i >= 0 && i < static_cast<int>(b->children.size());
        hit->collider = b->children[valid ? i : 0]->collider;
      }
    }
  }
  return true;
}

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
