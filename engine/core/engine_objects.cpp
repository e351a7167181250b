// Objects: building and waking, activation, removal, and the release at the
// end of a frame (stage 9).
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using namespace detail;

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject* raw = o.get();
  raw->seq_ = nextSeq_++;
  // With a parent that is already removed, the new object becomes a root.
  if (parent && parent->IsAlive()) {
    raw->transform_.SetParent(&parent->transform_, false);
    raw->activeInHierarchy_ = parent->ActiveInHierarchy();
  }
  objects_.push_back(std::move(o));
  return *raw;
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  if (buildDepth_ <= 0) return;
  // Builds nest and only the outermost end wakes anything: a Spawn inside a scene's build leaves
  // its components waiting for the scene's own end.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> wake;
  // The list is taken out first, since a hook may run a build of its own and refill pendingWake_.
  // The depth is already 0 here, so what a hook attaches directly to an active object wakes at
  // once.
  wake.swap(pendingWake_);
  std::stable_sort(wake.begin(), wake.end(), Before);
  for (Component* c : wake) Wake(c);
}

SceneObject& Engine::Spawn(const Template& tpl) {
  BeginBuild();
  SceneObject* root = nullptr;
  try {
    root = &tpl(*this);
  } catch (...) {
    // Balances BeginBuild; otherwise Building() would stay true and components attached later
    // would wait for an end that never comes.
    EndBuild();
    throw;
  }
  EndBuild();
  return *root;
}

void Engine::OnComponentAttached(Component* c) {
  // Objects and components draw from the same counter. added_ then holds the component until
  // MergeAdded puts it in the hook lists before a phase.
  c->seq_ = nextSeq_++;
  IndexAttached(c);
  added_.push_back(c);
  if (Building())
    pendingWake_.push_back(c);
  else if (c->object_->ActiveInHierarchy())
    Wake(c);
}

void Engine::Wake(Component* c) {
  if (!c->IsAlive() || c->created_) return;
  if (!c->object_->IsAlive() || !c->object_->ActiveInHierarchy()) return;
  // Set before the hook runs, so a nested Wake during OnCreated returns at once.
  c->created_ = true;
  Guard(c, "OnCreated", [&] { c->OnCreated(); });
  // OnCreated may have removed, disabled or deactivated the component, so all of it is asked
  // again. enabledCalled_ is asked too, because with created_ set ComponentEnabledChanged may
  // already have run OnEnabled.
  if (c->IsAlive() && c->enabled_ && c->object_->ActiveInHierarchy() && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
    if (!c->firstFrameDone_ && !c->firstFramePending_) {
      c->firstFramePending_ = true;
      firstFrame_.push_back(c);
    }
  }
}

namespace {
void CollectSubtree(SceneObject* o, std::vector<Component*>& out) {
  for (auto& c : o->Components())
    if (c->IsAlive()) out.push_back(c.get());
  for (int i = 0; i < o->ChildCount(); ++i) CollectSubtree(o->Child(i), out);
}
}  // namespace

void Engine::ObjectActivated(SceneObject* o) {
  std::vector<Component*> comps;
  CollectSubtree(o, comps);
  std::stable_sort(comps.begin(), comps.end(), Before);
  for (Component* c : comps) {
    if (!c->IsAlive() || !c->object_->ActiveInHierarchy()) continue;
    if (!c->created_) {
      if (!Building()) Wake(c);
      continue;
    }
    if (c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
      if (c->IsAlive() && !c->firstFrameDone_ && !c->firstFramePending_) {
        c->firstFramePending_ = true;
        firstFrame_.push_back(c);
      }
    }
  }
}

// Must run while ActiveInHierarchy() still gives the old answer, since the loop skips whatever
// reads inactive. ObjectActivated does not restart the routines stopped here; scheduled calls are
// left alone.
void Engine::ObjectDeactivated(SceneObject* o) {
  std::vector<Component*> comps;
  CollectSubtree(o, comps);
  for (Component* c : comps) {
    if (!c->object_->ActiveInHierarchy()) continue;  // already asleep below an inactive child
    StopRoutines(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
    }
  }
}

void Engine::ComponentEnabledChanged(Component* c) {
  // Comes before the early return so that the change reaches a hook loop already running: a
  // component disabled by an earlier one in the same phase is no longer called in it.
  RefreshHooks(c);
  if (!c->created_ || !c->object_->ActiveInHierarchy()) return;
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
    if (c->IsAlive() && !c->firstFrameDone_ && !c->firstFramePending_) {
      c->firstFramePending_ = true;
      firstFrame_.push_back(c);
    }
  } else if (!c->enabled_ && c->enabledCalled_) {
    c->enabledCalled_ = false;
    Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
  }
}

void Engine::MarkRemoved(SceneObject* o) {
  if (!o->IsAlive()) return;
  Transform::NoteHierarchyChanged();
  o->MarkDead();
  removedObjects_.push_back(o);
  for (auto& c : o->components_) {
    if (!c->IsAlive()) continue;
    c->MarkDead();
    RefreshHooks(c.get());
    removedComponents_.push_back(c.get());
  }
  for (Transform* t : o->transform_.Children()) MarkRemoved(&t->Object());
}

void Engine::Remove(SceneObject* o) {
  if (!o || !o->IsAlive()) return;
  MarkRemoved(o);
  // Leave the parent's child list at once, so index and name lookups agree
  // with the removal; the object keeps its parent link for its own hooks.
  if (Transform* p = o->transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
  }
}

void Engine::Remove(Component* c) {
  if (!c || !c->IsAlive()) return;
  Transform::NoteHierarchyChanged();
  c->MarkDead();
  RefreshHooks(c);
  removedComponents_.push_back(c);
}

void Engine::KeepAcrossScenes(SceneObject* o) {
  if (!o || !o->IsAlive()) return;
  // The mark goes on the topmost ancestor, whichever object of the tree was passed.
  SceneObject* r = o;
  while (r->Parent()) r = r->Parent();
  r->keep_ = true;
}

// The order within a round matters: component hooks first, then the services' ObjectReleased, then
// the type indexes, tag lists, hook lists and queues, which hold raw pointers, and the memory
// last. After 100 rounds whatever is still queued waits for the next call.
void Engine::ReleaseRemoved() {
  // Hooks that run here may remove more; loop until nothing is left.
  for (int guard = 0; guard < 100 && (!removedComponents_.empty() || !removedObjects_.empty());
       ++guard) {
    std::vector<Component*> comps;
    comps.swap(removedComponents_);
    std::vector<SceneObject*> objs;
    objs.swap(removedObjects_);
    for (Component* c : comps) {
      StopRoutines(c);
      // OnDisabled answers only an OnEnabled that is still open, and OnDestroyed only an OnCreated
      // that ran. A component whose object was never active therefore goes without either.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
      }
      if (c->created_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
      // After the hooks, so that calls they scheduled on this component are dropped too.
      CancelAllScheduled(c);
    }
    for (SceneObject* o : objs)
      for (EngineSystem* s : SystemsSnapshot()) s->ObjectReleased(*o);
    for (Component* c : comps)
      for (size_t slot : SlotsOf(c)) typeIndex_[slot]->purge = true;
    // Also what was added to an object after its removal: it goes with it.
    for (SceneObject* o : objs)
      for (auto& c : o->components_)
        if (c->IsAlive())
          for (size_t slot : SlotsOf(c.get())) typeIndex_[slot]->purge = true;
    IndexPurge();
    for (SceneObject* o : objs)
      if (o->Tag() != "Untagged") {
        auto it = tags_.find(o->Tag());
        if (it == tags_.end()) continue;
        auto& v = it->second.objects;
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
      }
    // Out of the hook lists before the memory goes: what was removed, and
    // what was added to a removed object.
    for (Component* c : comps) DropHooks(c);
    for (SceneObject* o : objs)
      for (auto& c : o->components_) DropHooks(c.get());
    // A component added to an object after its removal is itself still alive, so its object is
    // tested as well.
    auto dead = [](Component* c) { return !c->IsAlive() || !c->object_->IsAlive(); };
    added_.erase(std::remove_if(added_.begin(), added_.end(), dead), added_.end());
    firstFrame_.erase(std::remove_if(firstFrame_.begin(), firstFrame_.end(), dead),
                      firstFrame_.end());
    pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), dead),
                       pendingWake_.end());
    // Sweep stopped routines now: their owners' memory goes below.
    SweepStoppedRoutines();
    // Components removed on their own (their object stays).
    for (Component* c : comps) {
      // Components of a removed object are freed together with it below; only those whose object
      // lives on are erased here.
      SceneObject* o = c->object_;
      if (!o->IsAlive()) continue;
      auto& v = o->components_;
      v.erase(std::remove_if(v.begin(), v.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              v.end());
    }
    if (!objs.empty())
      objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                    [](const std::unique_ptr<SceneObject>& o) {
                                      return !o->IsAlive();
                                    }),
                     objects_.end());
  }
}

}  // namespace engine
