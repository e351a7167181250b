// Contact pairs from one physics step to the next, and the hooks they call.
// Internal to the physics library.
//
// After each step every touching manifold marks its collider pair with the
// step's stamp; pairs that are new start, pairs left unmarked end. Events
// run ends first, then starts, each in the order of the colliders'
// registration, so a run is repeatable.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/world_records.h"

class btDispatcher;

namespace engine {

class ContactTracker {
 public:
  void Update(btDispatcher& dispatcher);
  // Ends every pair of r now, calling the other sides' exit hooks.
  void EndAll(ColliderRecord& r);
  // Records unregistered while hooks run stay allocated until they return.
  bool Delivering() const { return depth_ > 0; }
  void Retire(std::unique_ptr<ColliderRecord> r) { retired_.push_back(std::move(r)); }

 private:
  struct Event {
    ColliderRecord* lo;
    ColliderRecord* hi;
    bool start;
    bool trigger;
    Vec3 point;
    Vec3 normal;  // as lo sees it
  };
  void Touch(ColliderRecord* a, ColliderRecord* b, const Vec3& point, const Vec3& normalForA);
  void Deliver(std::vector<Event>& events);
  void DeliverTo(ColliderRecord* self, ColliderRecord* other, const Event& e, bool selfIsLo);

  uint32_t stamp_ = 0;
  int depth_ = 0;
  std::vector<Event> events_;
  std::vector<ColliderRecord*> touched_;  // records that own pairs
  std::vector<std::unique_ptr<ColliderRecord>> retired_;
};

}  // namespace engine
