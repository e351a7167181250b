// The last phase of a step: which records were live in it (awake, kinematic,
// just fallen asleep), then the contact pairs that started and ended.
#include "engine/physics/world_impl.h"

namespace engine {

void PhysicsWorld::Impl::ReportContacts() {
  for (BodyRecord* b : kinematic)
    if (b->inWorld)
      for (ColliderRecord* r : b->children) contacts.MarkLive(r);
  // A body that fell asleep in this step still lets go of what it left.
  for (BodyRecord* b : awakeBefore)
    for (ColliderRecord* r : b->children) contacts.MarkLive(r);
  awakeBefore.swap(awakeNow);
  const int n = dispatcher.processed.size();
  contacts.Update(n ? &dispatcher.processed[0] : nullptr, n);
  for (btRigidBody* o : moved) o->setUserIndex2(o->getUserIndex2() & ~kMovedMark);
  moved.clear();
}

}  // namespace engine
