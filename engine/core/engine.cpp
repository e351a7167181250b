#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;

bool Before(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->CreationSeq() < b->CreationSeq();
}

enum Phase { kFirstFramePhase = 0, kFramePhase, kLatePhase, kPhysicsPhase, kGuiPhase };
constexpr uint32_t kPhaseBits[5] = {kHookFirstFrame, kHookFrame, kHookLateFrame, kHookPhysicsStep,
                                    kHookGuiPass};
constexpr int kMaxPhysicsStepsPerFrame = 200;
}  // namespace

// ---------------------------------------------------------------- registry

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}
void SceneRegistry::Alias(const std::string& alias, const std::string& target) {
  aliases_[alias] = target;
}
void SceneRegistry::SetBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }

std::optional<std::string> SceneRegistry::Resolve(const std::string& name) const {
  if (builders_.count(name)) return name;
  auto a = aliases_.find(name);
  if (a != aliases_.end() && builders_.count(a->second)) return a->second;
  return std::nullopt;
}

const SceneBuilder* SceneRegistry::Builder(const std::string& canonical) const {
  auto it = builders_.find(canonical);
  return it == builders_.end() ? nullptr : &it->second;
}

int SceneRegistry::BuildIndex(const std::string& canonical) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i) {
    auto r = Resolve(buildOrder_[i]);
    if (r && *r == canonical) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  for (auto& [a, t] : aliases_) out.push_back(a);
  return out;
}

// ---------------------------------------------------------------- engine

Engine::Engine() {
  previous_ = gCurrent;
  gCurrent = this;
  Time::Reset();
  Input::Reset();
}

Engine::~Engine() {
  Clear();
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  systems_.clear();
  owned_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::Clear() {
  clearing_ = true;
  for (SceneObject* r : Roots()) Remove(r);
  ReleaseRemoved();
  scheduled_.clear();
  clearing_ = false;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject* raw = o.get();
  raw->seq_ = nextSeq_++;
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
  if (--buildDepth_ > 0) return;
  std::vector<Component*> wake;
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
    EndBuild();
    throw;
  }
  EndBuild();
  return *root;
}

void Engine::OnComponentAttached(Component* c) {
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
  c->created_ = true;
  Guard(c, "OnCreated", [&] { c->OnCreated(); });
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
  o->MarkDead();
  removedObjects_.push_back(o);
  for (auto& c : o->components_) {
    if (!c->IsAlive()) continue;
    c->MarkDead();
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
  c->MarkDead();
  removedComponents_.push_back(c);
}

void Engine::KeepAcrossScenes(SceneObject* o) {
  if (!o || !o->IsAlive()) return;
  SceneObject* r = o;
  while (r->Parent()) r = r->Parent();
  r->keep_ = true;
}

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
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
      }
      if (c->created_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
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
    auto dead = [](Component* c) { return !c->IsAlive(); };
    for (auto& list : phase_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    added_.erase(std::remove_if(added_.begin(), added_.end(), dead), added_.end());
    firstFrame_.erase(std::remove_if(firstFrame_.begin(), firstFrame_.end(), dead),
                      firstFrame_.end());
    pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), dead),
                       pendingWake_.end());
    // Sweep stopped routines now: their owners' memory goes below.
    for (auto& slot : routines_)
      if (slot.handle && !slot.owner) {
        slot.handle.destroy();
        slot.handle = {};
      }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& s) { return !s.handle; }),
                    routines_.end());
    // Components removed on their own (their object stays).
    for (Component* c : comps) {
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

// ---------------------------------------------------------------- lookups

size_t Engine::NewTypeSlot() {
  static size_t next = 0;
  return next++;
}

namespace {
bool IndexOrder(const Component* a, const Component* b) {
  const uint64_t oa = a->Object().CreationSeq(), ob = b->Object().CreationSeq();
  return oa != ob ? oa < ob : a->CreationSeq() < b->CreationSeq();
}
}  // namespace

const std::vector<Engine::TypeEntry>& Engine::IndexFor(size_t slot, TypeMatcher match) const {
  if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
  auto& d = typeIndex_[slot];
  if (!d) {
    // First lookup of this type: one walk, then attaching keeps it current.
    d = std::make_unique<TypeIndexData>();
    d->match = match;
    for (auto& o : objects_)
      for (auto& c : o->components_)
        if (c->IsAlive())
          if (void* t = match(c.get())) d->entries.push_back({c.get(), t});
    slotsByClass_.clear();  // every class must now be checked against this type too
  } else if (d->unsorted) {
    std::sort(d->entries.begin(), d->entries.end(),
              [](const TypeEntry& a, const TypeEntry& b) { return IndexOrder(a.component, b.component); });
    d->unsorted = false;
  }
  return d->entries;
}

const std::vector<size_t>& Engine::SlotsOf(Component* c) const {
  const std::type_info* cls = &typeid(*c);
  auto it = slotsByClass_.find(cls);
  if (it != slotsByClass_.end()) return it->second;
  std::vector<size_t> slots;
  for (size_t i = 0; i < typeIndex_.size(); ++i)
    if (typeIndex_[i] && typeIndex_[i]->match(c)) slots.push_back(i);
  return slotsByClass_.emplace(cls, std::move(slots)).first->second;
}

void Engine::IndexAttached(Component* c) {
  for (size_t slot : SlotsOf(c)) {
    TypeIndexData& d = *typeIndex_[slot];
    // A component added to an older object belongs before later objects' ones.
    if (!d.entries.empty() && IndexOrder(c, d.entries.back().component)) d.unsorted = true;
    d.entries.push_back({c, d.match(c)});
  }
}

void Engine::IndexPurge() {
  // Before the memory goes: the entries of released components leave.
  for (auto& d : typeIndex_) {
    if (!d || !d->purge) continue;
    d->purge = false;
    d->entries.erase(std::remove_if(d->entries.begin(), d->entries.end(),
                                    [](const TypeEntry& e) {
                                      return !e.component->IsAlive() || !e.component->object_->IsAlive();
                                    }),
                     d->entries.end());
  }
}

SceneObject* Engine::FindByName(const std::string& name) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
  return nullptr;
}

SceneObject* Engine::FindByNameIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->Name() == name) return o.get();
  return nullptr;
}

void Engine::TagChanged(SceneObject* o, const std::string& from) {
  if (from != "Untagged") {
    auto it = tags_.find(from);
    if (it != tags_.end()) {
      auto& v = it->second.objects;
      v.erase(std::remove(v.begin(), v.end(), o), v.end());
    }
  }
  if (o->Tag() == "Untagged") return;
  TagList& list = tags_[o->Tag()];
  if (!list.objects.empty() && list.objects.back()->CreationSeq() > o->CreationSeq()) list.unsorted = true;
  list.objects.push_back(o);
}

const std::vector<SceneObject*>* Engine::Tagged(const std::string& tag) const {
  auto it = tags_.find(tag);
  if (it == tags_.end()) return nullptr;
  TagList& list = it->second;
  if (list.unsorted) {
    std::sort(list.objects.begin(), list.objects.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->CreationSeq() < b->CreationSeq(); });
    list.unsorted = false;
  }
  return &list.objects;
}

SceneObject* Engine::FindByTag(const std::string& tag) const {
  if (tag != "Untagged") {
    if (const auto* v = Tagged(tag))
      for (SceneObject* o : *v)
        if (o->IsAlive() && o->ActiveInHierarchy()) return o;
    return nullptr;
  }
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllByTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  if (tag != "Untagged") {
    if (const auto* v = Tagged(tag))
      for (SceneObject* o : *v)
        if (o->IsAlive() && o->ActiveInHierarchy()) out.push_back(o);
    return out;
  }
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Engine::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive() && !o->Parent()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Engine::AllObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive()) out.push_back(o.get());
  return out;
}

size_t Engine::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o->IsAlive()) ++n;
  return n;
}

// ---------------------------------------------------------------- messages

int Engine::Send(SceneObject* target, const std::string& op, const OpArg& arg) {
  if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return 0;
  std::vector<Component*> comps;
  for (auto& c : target->components_)
    if (c->IsAlive()) comps.push_back(c.get());
  int n = 0;
  for (Component* c : comps) {
    if (!c->IsAlive()) continue;
    const Operations* ops = c->GetOperations();
    if (!ops || !ops->Has(op)) continue;
    ++n;
    Guard(c, op.c_str(), [&] { ops->Invoke(*c, op, arg); });
  }
  return n;
}

int Engine::SendRequired(SceneObject* target, const std::string& op, const OpArg& arg) {
  int n = Send(target, op, arg);
  if (n == 0) {
    if (target && target->IsAlive())
      Log::Error("Message \"" + op + "\" has no receiver on \"" + target->Name() + "\"");
    else
      Log::Error("Message \"" + op + "\" has no receiver");
  }
  return n;
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(const std::string& name) {
  auto canonical = registry_.Resolve(name);
  if (!canonical) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
    return false;
  }
  pendingScene_ = *canonical;
  return true;
}

bool Engine::LoadSceneAt(int index) {
  const auto& order = registry_.BuildOrder();
  if (index < 0 || index >= static_cast<int>(order.size())) {
    Log::Error("Scene at build position " + std::to_string(index) +
               " cannot be loaded: the build order holds " + std::to_string(order.size()) +
               " scenes");
    return false;
  }
  return LoadScene(order[index]);
}

void Engine::ReloadScene() {
  if (!sceneName_.empty()) LoadScene(sceneName_);
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto canonical = registry_.Resolve(name);
  if (!canonical) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
    return false;
  }
  DoSceneSwap(*canonical);
  return true;
}

int Engine::SceneBuildIndex() const { return registry_.BuildIndex(sceneName_); }

void Engine::DoSceneSwap(const std::string& canonical) {
  pendingScene_.reset();
  for (EngineSystem* s : SystemsSnapshot()) s->SceneUnloading();
  for (SceneObject* r : Roots())
    if (!r->keep_) Remove(r);
  ReleaseRemoved();
  sceneName_ = canonical;
  ++sceneLoads_;
  const SceneBuilder* b = registry_.Builder(canonical);
  BeginBuild();
  try {
    if (b) (*b)(*this);
  } catch (const std::exception& e) {
    Log::Error("Building scene \"" + canonical + "\" failed: " + e.what());
  }
  for (EngineSystem* s : SystemsSnapshot()) s->SceneBuilt();
  EndBuild();
}

// ---------------------------------------------------------------- frame

void Engine::MergeAdded() {
  if (added_.empty() && !phaseDirty_) return;
  for (Component* c : added_) {
    if (!c->IsAlive()) continue;
    for (int p = 0; p < 5; ++p) {
      if (!(c->hookMask_ & kPhaseBits[p])) continue;
      auto& list = phase_[p];
      if (!list.empty() && Before(c, list.back())) phaseDirty_ = true;
      list.push_back(c);
    }
  }
  added_.clear();
  if (phaseDirty_) {
    for (auto& list : phase_) std::stable_sort(list.begin(), list.end(), Before);
    phaseDirty_ = false;
  }
}

void Engine::RunPhase(int phase, uint32_t, void (Component::*hook)(), const char* name) {
  MergeAdded();
  auto& list = phase_[phase];
  const bool gated = phase != kGuiPhase;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->IsAlive() || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
    if (gated && !c->firstFrameDone_) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      LogHookError(c, name, e.what());
    } catch (...) {
      LogHookError(c, name, "unknown exception");
    }
  }
}

void Engine::RunFirstFrames() {
  if (firstFrame_.empty()) return;
  std::vector<Component*> list;
  list.swap(firstFrame_);
  std::stable_sort(list.begin(), list.end(), Before);
  for (Component* c : list) {
    c->firstFramePending_ = false;
    if (!c->IsAlive() || c->firstFrameDone_) continue;
    // A component disabled before its first frame gets it when re-enabled.
    if (!c->enabled_ || !c->object_->ActiveInHierarchy()) continue;
    c->firstFrameDone_ = true;
    Guard(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
  }
}

void Engine::Schedule(Component* c, const std::string& op, double delay, double interval) {
  scheduled_.push_back({Ref<Component>(c), op, Time::gameTime + std::max(0.0, delay),
                        std::max(0.0, interval), nextSeq_++});
}

void Engine::CancelScheduled(Component* c, const std::string& op) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [&](const Scheduled& s) {
                                    return s.target.Raw() == c && s.op == op;
                                  }),
                   scheduled_.end());
}

void Engine::CancelAllScheduled(Component* c) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [&](const Scheduled& s) { return s.target.Raw() == c; }),
                   scheduled_.end());
}

bool Engine::IsScheduled(const Component* c, const std::string& op) const {
  for (auto& s : scheduled_)
    if (s.target.Get() == c && s.op == op) return true;
  return false;
}

void Engine::RunScheduled() {
  const double now = Time::gameTime + 1e-9;
  // Calls due this frame run in due order; calls scheduled by them for "now"
  // run too, calls for later wait.
  for (int guard = 0; guard < 100000; ++guard) {
    size_t best = scheduled_.size();
    for (size_t i = 0; i < scheduled_.size(); ++i) {
      const Scheduled& s = scheduled_[i];
      if (s.due > now) continue;
      if (best == scheduled_.size() || s.due < scheduled_[best].due ||
          (s.due == scheduled_[best].due && s.seq < scheduled_[best].seq))
        best = i;
    }
    if (best == scheduled_.size()) return;
    Scheduled s = scheduled_[best];
    if (s.interval > 0) {
      scheduled_[best].due += s.interval;
      scheduled_[best].seq = nextSeq_++;
    } else {
      scheduled_.erase(scheduled_.begin() + static_cast<long>(best));
    }
    Component* c = s.target.Get();
    if (!c) continue;
    const Operations* ops = c->GetOperations();
    if (!ops || !ops->Has(s.op)) {
      Log::Error("Scheduled operation \"" + s.op + "\" does not exist on " + c->TypeName());
      CancelScheduled(c, s.op);
      continue;
    }
    Guard(c, s.op.c_str(), [&] { ops->Invoke(*c, s.op, {}); });
  }
}

void Engine::StartRoutine(Component* c, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return;
  if (!c->IsAlive() || !c->object_->ActiveInHierarchy()) {
    Log::Error("Routine of " + c->TypeName() + " cannot start: \"" + c->object_->Name() +
               "\" is inactive");
    h.destroy();
    return;
  }
  RoutineSlot slot;
  slot.owner = Ref<Component>(c);
  slot.handle = h;
  routines_.push_back(slot);
  size_t index = routines_.size() - 1;
  ResumeRoutine(routines_[index]);
}

void Engine::ResumeRoutine(RoutineSlot& slotRef) {
  Routine::Handle h = slotRef.handle;
  Ref<Component> owner = slotRef.owner;
  h.resume();
  // The vector may have grown while the routine ran: find the slot again.
  for (auto& slot : routines_) {
    if (slot.handle != h) continue;
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        if (Component* c = owner.Get()) LogHookError(c, "routine", e.what());
      } catch (...) {
        if (Component* c = owner.Get()) LogHookError(c, "routine", "unknown exception");
      }
      slot.owner.Reset();
    } else if (h.done()) {
      slot.owner.Reset();
    } else {
      slot.wait = h.promise().wait;
      slot.startGame = Time::gameTime;
      slot.startReal = Time::realTime;
      slot.startFrame = Time::frame;
    }
    return;
  }
}

void Engine::StopRoutines(Component* c) {
  // Only marks: a routine may be stopping itself from inside its own body.
  for (auto& slot : routines_)
    if (slot.owner.Raw() == c) slot.owner.Reset();
}

void Engine::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || !slot.owner) continue;
    bool ready = false;
    switch (slot.wait.kind) {
      case WaitKind::GameSeconds: ready = Time::gameTime + 1e-9 >= slot.startGame + slot.wait.seconds; break;
      case WaitKind::RealSeconds: ready = Time::realTime + 1e-9 >= slot.startReal + slot.wait.seconds; break;
      case WaitKind::NextFrame:
      case WaitKind::None: ready = Time::frame > slot.startFrame; break;
    }
    if (ready) ResumeRoutine(routines_[i]);
  }
  for (auto& slot : routines_)
    if (slot.handle && !slot.owner) {
      slot.handle.destroy();
      slot.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineSlot& s) { return !s.handle; }),
                  routines_.end());
}

void Engine::LogHookError(Component* c, const char* hook, const std::string& what) {
  std::string obj = c->object_ ? c->object_->Name() : "?";
  Log::Error("Exception in " + std::string(hook) + " of " + c->TypeName() + " on \"" + obj +
             "\": " + what);
}

std::vector<EngineSystem*> Engine::SystemsSnapshot() const {
  // A service may create another inside its own hook: walk a copy.
  return systems_;
}

void Engine::AddSystem(EngineSystem* s) {
  systems_.push_back(s);
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Priority() < b->Priority(); });
}

void Engine::RemoveSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::Tick(float realDelta) {
  realDelta = std::clamp(realDelta, 0.0f, 1.0f / 3.0f);
  const float gameDelta = realDelta * std::max(0.0f, Time::scale);
  Time::realDelta = realDelta;
  Time::delta = gameDelta;
  Time::realTime += realDelta;
  Time::gameTime += gameDelta;
  Time::frame += 1;

  RunFirstFrames();

  physicsAccumulator_ += gameDelta;
  int steps = 0;
  while (physicsAccumulator_ + 1e-9 >= Time::fixedStep) {
    physicsAccumulator_ -= Time::fixedStep;
    if (++steps > kMaxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // too far behind: drop the backlog rather than freeze
      break;
    }
    Time::inPhysicsStep = true;
    Time::delta = Time::fixedStep;
    RunPhase(kPhysicsPhase, kHookPhysicsStep, &Component::OnPhysicsStep, "OnPhysicsStep");
    for (EngineSystem* s : SystemsSnapshot()) s->PhysicsStep(Time::fixedStep);
    Time::inPhysicsStep = false;
    Time::delta = gameDelta;
  }

  Input::BeginFrame();
  for (EngineSystem* s : SystemsSnapshot()) s->ProcessInput();

  RunPhase(kFramePhase, kHookFrame, &Component::OnFrame, "OnFrame");
  RunScheduled();
  RunRoutines();

  for (EngineSystem* s : SystemsSnapshot()) s->AfterFrame(gameDelta);

  RunPhase(kLatePhase, kHookLateFrame, &Component::OnLateFrame, "OnLateFrame");

  for (EngineSystem* s : SystemsSnapshot()) s->BeginGui();
  RunPhase(kGuiPhase, kHookGuiPass, &Component::OnGuiPass, "OnGuiPass");
  for (EngineSystem* s : SystemsSnapshot()) s->EndGui();
  for (EngineSystem* s : SystemsSnapshot()) s->Render();

  ReleaseRemoved();
  for (EngineSystem* s : SystemsSnapshot()) s->EndOfFrame();
  if (pendingScene_) {
    // A copy: the swap clears pendingScene_ before it records the new name.
    const std::string next = *pendingScene_;
    DoSceneSwap(next);
  }

  for (EngineSystem* s : SystemsSnapshot()) s->Pump();
}

void Engine::TickFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Tick(dt);
}

void Engine::RunFor(double seconds, float dt) {
  const double end = Time::realTime + seconds - 1e-9;
  while (Time::realTime < end) Tick(dt);
}

}  // namespace engine
