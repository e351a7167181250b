// Contact pairs from one physics step to the next, and the hooks they call.
// Internal to the physics library.
//
// Only what changed in a step is looked at: the manifolds of the pairs that
// Bullet processed (one side awake or moved by code), and the pairs of the
// records that were live in the step (awake, moved, or taken out of the
// world). A processed pair that touches is stamped; a pair of a live record
// left unstamped ends; pairs between two sleepers stand as last seen.
// Events run ends first, then starts, each in the order of the colliders'
// registration, so a run is repeatable.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/world_records.h"

class btPersistentManifold;

namespace engine {

class ContactTracker {
 public:
  // r moved, woke or left the world in the coming step (or the one under
  // way): its pairs that the step leaves untouched end.
  void MarkLive(ColliderRecord* r) {
    if (r->liveStamp == stamp_) return;
    r->liveStamp = stamp_;
    live_.push_back(r);
  }
  // After a step, with the manifolds of the pairs Bullet processed in it.
  void Update(btPersistentManifold* const* manifolds, int count);
  // Ends every pair of r now, calling the other sides' exit hooks.
  void EndAll(ColliderRecord& r);
  // r is going away: forget it as live.
  void Forget(ColliderRecord* r);
  // Records unregistered while hooks run stay allocated until they return.
  bool Delivering() const { return depth_ > 0; }
  void Retire(std::unique_ptr<ColliderRecord> r) { retired_.push_back(std::move(r)); }
  size_t PairCount() const { return pairs_.size(); }

 private:
  struct Event {
    ColliderRecord* lo;
    ColliderRecord* hi;
    bool start;
    bool trigger;
    Vec3 point;
    Vec3 normal;  // as lo sees it
  };
  struct Key {
    const ColliderRecord* lo;
    const ColliderRecord* hi;
    bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      const auto a = reinterpret_cast<uintptr_t>(k.lo), b = reinterpret_cast<uintptr_t>(k.hi);
      return static_cast<size_t>((a >> 4) * 0x9E3779B97F4A7C15ull ^ (b >> 4));
    }
  };
  void Touch(ColliderRecord* a, ColliderRecord* b, const Vec3& point, const Vec3& normalForA);
  PairState& Add(ColliderRecord* lo, ColliderRecord* hi);
  void Drop(PairState* p);  // unlinks from both records and the table
  void Deliver(std::vector<Event>& events);
  void DeliverTo(ColliderRecord* self, ColliderRecord* other, const Event& e, bool selfIsLo);

  uint32_t stamp_ = 1;
  int depth_ = 0;
  std::unordered_map<Key, PairState, KeyHash> pairs_;
  std::vector<Event> events_;
  std::vector<ColliderRecord*> live_;
  std::vector<std::unique_ptr<ColliderRecord>> retired_;
};

}  // namespace engine
