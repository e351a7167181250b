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
  if (o->getUserIndex() == kOwnerBatch) {
    auto* batch = static_cast<StaticBatch*>(o->getUserPointer());
    if (childIndex < 0 || childIndex >= static_cast<int>(batch->children.size())) return nullptr;
    return batch->children[childIndex];
  }
  if (o->getUserIndex() != kOwnerBody || !o->getUserPointer()) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (b->direct || b->children.size() == 1) return b->children[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
    return b->children[childIndex];
  return b->children[0];
}

}  // namespace

PairState& ContactTracker::Add(ColliderRecord* lo, ColliderRecord* hi) {
  PairState& p = pairs_[Key{lo, hi}];
  p.lo = lo;
  p.hi = hi;
  p.slotLo = static_cast<uint32_t>(lo->contacts.size());
  lo->contacts.push_back(&p);
  p.slotHi = static_cast<uint32_t>(hi->contacts.size());
  hi->contacts.push_back(&p);
  return p;
}

namespace {
// Takes p out of r's list by moving the last pair into its slot.
void Unlink(ColliderRecord* r, uint32_t slot) {
  auto& v = r->contacts;
  PairState* last = v.back();
  v[slot] = last;
  if (last->lo == r) last->slotLo = slot;
  else last->slotHi = slot;
  v.pop_back();
}
}  // namespace

void ContactTracker::Drop(PairState* p) {
  // A pair with itself cannot exist (a record never touches itself), so
  // the two slots are in different lists.
  Unlink(p->lo, p->slotLo);
  Unlink(p->hi, p->slotHi);
  pairs_.erase(Key{p->lo, p->hi});
}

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
  auto it = pairs_.find(Key{lo, hi});
  if (it != pairs_.end()) {
    PairState& e = it->second;
    if (e.trigger == trigger) {
      e.stamp = stamp_;
      e.point = point;
      e.normal = n;
      return;
    }
    // A collider switched between solid and trigger: the old kind of
    // contact ends, the new one starts.
    events_.push_back({lo, hi, false, e.trigger, e.point, e.normal});
    Drop(&e);
  }
  PairState& p = Add(lo, hi);
  p.stamp = stamp_;
  p.trigger = trigger;
  p.point = point;
  p.normal = n;
  events_.push_back({lo, hi, true, trigger, point, n});
}

void ContactTracker::Update(btPersistentManifold* const* manifolds, int count) {
  events_.clear();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = manifolds[i];
    const int np = m->getNumContacts();
    if (np == 0) continue;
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
  // What was live and is no longer touched has let go.
  for (ColliderRecord* r : live_) {
    auto& v = r->contacts;
    for (size_t j = 0; j < v.size();) {
      PairState* p = v[j];
      if (p->stamp == stamp_) {
        ++j;
        continue;
      }
      events_.push_back({p->lo, p->hi, false, p->trigger, p->point, p->normal});
      Drop(p);  // moves another pair into slot j
    }
  }
  live_.clear();
  ++stamp_;  // what is marked from here on belongs to the next step
  if (events_.empty()) return;
  std::vector<Event> events;
  events.swap(events_);
  Deliver(events);
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void ContactTracker::Forget(ColliderRecord* r) {
  live_.erase(std::remove(live_.begin(), live_.end(), r), live_.end());
}

void ContactTracker::EndAll(ColliderRecord& r) {
  std::vector<Event> ev;
  while (!r.contacts.empty()) {
    PairState* p = r.contacts.back();
    ev.push_back({p->lo, p->hi, false, p->trigger, p->point, p->normal});
    Drop(p);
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
  // A body that is awake already keeps its count towards sleep (waking it
  // again would restart the count, and a settling pile, whose contacts come
  // and go, would never sleep).
  for (const Event& e : events)
    if (!e.start)
      for (ColliderRecord* r : {e.lo, e.hi})
        if (r->collider && r->body && r->body->inWorld && !r->body->native->isActive())
          r->body->native->activate();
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
