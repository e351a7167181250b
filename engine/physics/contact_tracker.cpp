#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Closer than this counts as touching; Bullet keeps points a little beyond.
constexpr float kTouchDistance = 0.005f;

ColliderRecord* RecordOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kOwnerBody || !o->getUserPointer()) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (b->direct || b->children.size() == 1) return b->children[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
    return b->children[childIndex];
  return b->children[0];
}

// Nothing about it changed in this step: it slept before and after, and
// code did not move it. Bullet leaves the manifolds between two such
// objects as they were, so their contacts stand as last seen.
bool Dormant(const btCollisionObject* o) {
  if (!o || (o->getUserIndex2() & kMovedMark) || o->isActive()) return false;
  if (o->getUserIndex() == kOwnerBody)
    return o->getUserPointer() && !static_cast<const BodyRecord*>(o->getUserPointer())->activeBefore;
  return true;
}

const btCollisionObject* NativeOf(const ColliderRecord* r) {
  if (r->place == ColliderRecord::Place::Own) return r->own.get();
  if (r->place == ColliderRecord::Place::InBody && r->body && r->body->inWorld) return r->body->native;
  return nullptr;
}

}  // namespace

void ContactTracker::Touch(ColliderRecord* a, ColliderRecord* b, const Vec3& point,
                           const Vec3& normalForA) {
  ColliderRecord* lo = a;
  ColliderRecord* hi = b;
  Vec3 n = normalForA;
  if (b->seq < a->seq) {
    std::swap(lo, hi);
    n = -n;
  }
  const bool trigger = a->collider->IsTrigger() || b->collider->IsTrigger();
  for (size_t i = 0; i < lo->pairs.size(); ++i) {
    PairEntry& e = lo->pairs[i];
    if (e.other != hi) continue;
    if (e.trigger == trigger) {
      e.stamp = stamp_;
      e.point = point;
      e.normal = n;
      return;
    }
    // A collider switched between solid and trigger: the old kind of
    // contact ends, the new one starts.
    events_.push_back({lo, hi, false, e.trigger, e.point, e.normal});
    lo->pairs.erase(lo->pairs.begin() + static_cast<long>(i));
    break;
  }
  lo->pairs.push_back({hi, stamp_, trigger, point, n});
  if (!lo->listed) {
    lo->listed = true;
    touched_.push_back(lo);
  }
  events_.push_back({lo, hi, true, trigger, point, n});
}

void ContactTracker::Update(btDispatcher& dispatcher) {
  ++stamp_;
  events_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0 || (Dormant(m->getBody0()) && Dormant(m->getBody1()))) continue;
    int best = 0;
    for (int j = 1; j < np; ++j)
      if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
    const btManifoldPoint& pt = m->getContactPoint(best);
    if (pt.getDistance() > kTouchDistance) continue;
    ColliderRecord* a = RecordOf(m->getBody0(), pt.m_index0);
    ColliderRecord* b = RecordOf(m->getBody1(), pt.m_index1);
    if (!a || !b || a == b || !a->collider || !b->collider) continue;
    if (a->body && a->body == b->body) continue;  // parts of one body
    // Bullet's normal points from body 1 towards body 0.
    Touch(a, b, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB));
  }
  for (size_t i = 0; i < touched_.size();) {
    ColliderRecord* r = touched_[i];
    auto& p = r->pairs;
    for (size_t j = 0; j < p.size();) {
      if (p[j].stamp != stamp_ && Dormant(NativeOf(r)) && Dormant(NativeOf(p[j].other))) {
        p[j].stamp = stamp_;
        ++j;
      } else if (p[j].stamp != stamp_) {
        events_.push_back({r, p[j].other, false, p[j].trigger, p[j].point, p[j].normal});
        p[j] = p.back();
        p.pop_back();
      } else {
        ++j;
      }
    }
    if (p.empty()) {
      r->listed = false;
      touched_[i] = touched_.back();
      touched_.pop_back();
    } else {
      ++i;
    }
  }
  if (events_.empty()) return;
  std::vector<Event> events;
  events.swap(events_);
  Deliver(events);
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void ContactTracker::EndAll(ColliderRecord& r) {
  std::vector<Event> ev;
  for (const PairEntry& e : r.pairs)
    ev.push_back({&r, e.other, false, e.trigger, e.point, e.normal});
  r.pairs.clear();
  if (r.listed) {
    touched_.erase(std::remove(touched_.begin(), touched_.end(), &r), touched_.end());
    r.listed = false;
  }
  for (ColliderRecord* o : touched_) {
    auto& p = o->pairs;
    for (size_t j = 0; j < p.size();) {
      if (p[j].other == &r) {
        ev.push_back({o, &r, false, p[j].trigger, p[j].point, p[j].normal});
        p.erase(p.begin() + static_cast<long>(j));
      } else {
        ++j;
      }
    }
  }
  if (!ev.empty()) Deliver(ev);
}

void ContactTracker::Deliver(std::vector<Event>& events) {
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.start != b.start) return !a.start;
    if (a.lo->seq != b.lo->seq) return a.lo->seq < b.lo->seq;
    return a.hi->seq < b.hi->seq;
  });
  // What lost a contact may have lost its support: sleepers wake to find out.
  for (const Event& e : events)
    if (!e.start)
      for (ColliderRecord* r : {e.lo, e.hi})
        if (r->collider && r->body && r->body->inWorld) r->body->native->activate();
  ++depth_;
  for (const Event& e : events) {
    DeliverTo(e.lo, e.hi, e, true);
    DeliverTo(e.hi, e.lo, e, false);
  }
  if (--depth_ == 0) retired_.clear();
}

void ContactTracker::DeliverTo(ColliderRecord* self, ColliderRecord* other, const Event& e,
                               bool selfIsLo) {
  if (!self->collider || !other->collider) return;
  Collider* c = self->collider;
  if (!c->IsActiveAndEnabled()) return;

  Contact ct;
  ct.collider = other->collider;
  ct.object = &other->collider->Object();
  ct.body = other->body ? other->body->body : nullptr;
  ct.thisCollider = c;
  ct.point = e.point;
  ct.normal = selfIsLo ? e.normal : -e.normal;
  const btVector3 p = ToBt(e.point);
  btVector3 rel(0, 0, 0);
  if (self->body)
    rel += self->body->native->getVelocityInLocalPoint(p - self->body->native->getCenterOfMassPosition());
  if (other->body)
    rel -= other->body->native->getVelocityInLocalPoint(p - other->body->native->getCenterOfMassPosition());
  ct.relativeVelocity = FromBt(rel);

  Ref<SceneObject> targets[2] = {Ref<SceneObject>(&c->Object()), Ref<SceneObject>()};
  if (self->body && &self->body->body->Object() != &c->Object())
    targets[1] = Ref<SceneObject>(&self->body->body->Object());
  for (const Ref<SceneObject>& target : targets) {
    SceneObject* o = target.Get();
    if (!o) continue;
    std::vector<Ref<Component>> comps;
    comps.reserve(o->Components().size());
    for (auto& up : o->Components()) comps.emplace_back(up.get());
    for (const Ref<Component>& ref : comps) {
      Component* comp = ref.Get();
      SceneObject* live = target.Get();
      // A collider removed this frame stays readable until the world lets go of it.
      Collider* oc = other->collider;
      if (!oc) return;
      if (!comp || !live || !live->ActiveInHierarchy() || !comp->Enabled()) continue;
      Engine& engine = comp->GetEngine();
      if (e.trigger) {
        if (e.start) engine.Guard(comp, "OnTriggerEntered", [&] { comp->OnTriggerEntered(*oc); });
        else engine.Guard(comp, "OnTriggerExited", [&] { comp->OnTriggerExited(*oc); });
      } else {
        if (e.start) engine.Guard(comp, "OnCollisionStarted", [&] { comp->OnCollisionStarted(ct); });
        else engine.Guard(comp, "OnCollisionEnded", [&] { comp->OnCollisionEnded(ct); });
      }
      if (!self->collider) return;  // our side went away inside the hook
    }
  }
}

}  // namespace engine
