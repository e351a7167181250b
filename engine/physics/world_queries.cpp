// What the world answers: rays, and how many colliders and bodies it holds.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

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

// A ray against a box of half extents h posed at tr: the fraction along
// from..to where it enters and the face it enters through. False when it
// misses, or when it starts inside or on the box (*inside), which Bullet's
// own test then decides.
bool RayBox(const btTransform& tr, const btVector3& h, const btVector3& from, const btVector3& to,
            btScalar maxFraction, btScalar* fraction, btVector3* normal, bool* inside) {
  const btVector3 o = tr.invXform(from);
  const btVector3 d = (to - from) * tr.getBasis();  // into the box's axes
  btScalar tmin = 0, tmax = maxFraction;
  int axis = -1;
  btScalar side = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < btScalar(1e-12)) {
      if (o[k] < -h[k] || o[k] > h[k]) return false;
      continue;
    }
    const btScalar inv = 1 / d[k];
    btScalar t0 = (-h[k] - o[k]) * inv, t1 = (h[k] - o[k]) * inv;
    btScalar s = -1;  // heading up the axis, it enters through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tmin) {
      tmin = t0;
      axis = k;
      side = s;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  if (axis < 0) {
    *inside = true;
    return false;
  }
  btVector3 n(0, 0, 0);
  n[axis] = side;
  *normal = tr.getBasis() * n;
  *fraction = tmin;
  return true;
}

// Passes a compound child's index on with its hit, as Bullet's own walk does.
struct ChildHit : btCollisionWorld::RayResultCallback {
  ChildHit(btCollisionWorld::RayResultCallback& user, int child) : user(user), child(child) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btCollisionWorld::LocalShapeInfo info{-1, child};
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar f = user.addSingleResult(r, normalInWorld);
    m_closestHitFraction = user.m_closestHitFraction;
    return f;
  }
  btCollisionWorld::RayResultCallback& user;
  int child;
};

// The broadphase walk of a ray, as Bullet's own, except that boxes (and
// the boxes of compounds: the standing city) are met by a slab test rather
// than Bullet's general convex cast, which costs some twenty times more.
// Everything else goes through Bullet's test.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, ClosestHit& result)
      : from(from), to(to), result(result) {
    fromTr.setIdentity();
    fromTr.setOrigin(from);
    toTr.setIdentity();
    toTr.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& tr = obj->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(obj, static_cast<const btBoxShape*>(shape), tr, -1);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      Compound(obj, static_cast<const btCompoundShape*>(shape), tr);
    } else {
      btCollisionWorld::rayTestSingle(fromTr, toTr, obj, shape, tr, result);
    }
    return true;
  }

  void Box(btCollisionObject* obj, const btBoxShape* box, const btTransform& tr, int child) {
    btScalar f = 0;
    btVector3 n;
    bool inside = false;
    if (RayBox(tr, box->getHalfExtentsWithMargin(), from, to, result.m_closestHitFraction, &f, &n, &inside)) {
      btCollisionWorld::LocalShapeInfo info{-1, child};
      btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, n, f);
      result.addSingleResult(r, true);
    } else if (inside) {
      Bullet(obj, box, tr, child);
    }
  }

  void Bullet(btCollisionObject* obj, const btCollisionShape* shape, const btTransform& tr, int child) {
    if (child < 0) {
      btCollisionWorld::rayTestSingle(fromTr, toTr, obj, shape, tr, result);
      return;
    }
    const btCollisionObjectWrapper wrap(nullptr, shape, obj, tr, -1, child);
    ChildHit cb(result, child);
    btCollisionWorld::rayTestSingleInternal(fromTr, toTr, &wrap, cb);
  }

  void Child(btCollisionObject* obj, const btCompoundShape* c, const btTransform& tr, int i) {
    const btCollisionShape* shape = c->getChildShape(i);
    const btTransform childTr = tr * c->getChildTransform(i);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
      Box(obj, static_cast<const btBoxShape*>(shape), childTr, i);
    else
      Bullet(obj, shape, childTr, i);
  }

  void Compound(btCollisionObject* obj, const btCompoundShape* c, const btTransform& tr) {
    struct Leaves : btDbvt::ICollide {
      RayWalk* walk;
      btCollisionObject* obj;
      const btCompoundShape* c;
      const btTransform* tr;
      void Process(const btDbvtNode* leaf) override { walk->Child(obj, c, *tr, leaf->dataAsInt); }
    };
    if (const btDbvt* tree = c->getDynamicAabbTree()) {
      Leaves leaves;
      leaves.walk = this;
      leaves.obj = obj;
      leaves.c = c;
      leaves.tr = &tr;
      btDbvt::rayTest(tree->m_root, tr.invXform(from), tr.invXform(to), leaves);
    } else {
      for (int i = 0; i < c->getNumChildShapes(); ++i) Child(obj, c, tr, i);
    }
  }

  btVector3 from, to;
  btTransform fromTr, toTr;
  ClosestHit& result;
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
  RayWalk walk(from, to, cb);
  Native().getBroadphase()->rayTest(from, to, walk);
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
