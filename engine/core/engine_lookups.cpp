// Lookups: by type through the per-type registries, by name and by tag.
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Slot numbers are shared by all engines in the process, while each engine keeps its own index
// under that number.
size_t Engine::NewTypeSlot() {
  static size_t next = 0;
  return next++;
}

namespace {
// The owning object's age decides first, then the component's own. A component added late to
// object 1 therefore still comes before those of object 2.
bool IndexOrder(const Component* a, const Component* b) {
  const uint64_t oa = a->Object().CreationSeq(), ob = b->Object().CreationSeq();
  return oa != ob ? oa < ob : a->CreationSeq() < b->CreationSeq();
}
}  // namespace

const std::vector<Engine::TypeEntry>& Engine::IndexFor(size_t slot, TypeMatcher match) const {
  // The slot may have been handed out through another engine, so it can lie past the end here. The
  // gaps stay null until their type is looked up in this engine.
  if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
  auto& d = typeIndex_[slot];
  if (!d) {
    // First lookup of this type: one walk, then attaching keeps it current.
    d = std::make_unique<TypeIndexData>();
    // The matcher is kept so that components attached later can be tested without knowing the
    // type. Its result is stored too, since a pointer to the looked-up type can differ from the
    // Component pointer.
    d->match = match;
    for (auto& o : objects_)
      for (auto& c : o->components_)
        if (c->IsAlive())
          if (void* t = match(c.get())) d->entries.push_back({c.get(), t});
    slotsByClass_.clear();  // every class must now be checked against this type too
  } else if (d->unsorted) {
    // Sorting waits for a lookup, so a run of attachments costs one sort at most.
    std::sort(d->entries.begin(), d->entries.end(),
              [](const TypeEntry& a, const TypeEntry& b) { return IndexOrder(a.component, b.component); });
    d->unsorted = false;
  }
  return d->entries;
}

// The answer depends on the class alone, so it is cached per class, even when no index matches.
// The returned reference holds until IndexFor builds another index and clears the cache.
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
    // Only flagged indexes are scanned. Erasing keeps the order of the remaining entries, so no
    // new sort is needed.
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
  // When names repeat, the first match in objects_ wins.
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
  return nullptr;
}

SceneObject* Engine::FindByNameIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->Name() == name) return o.get();
  return nullptr;
}

// Runs after the change: the object already carries its new tag, and from is the old one.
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
  // Comparing with the last entry is enough to notice a break in the order. If objects 3 and 9 are
  // listed, tagging object 5 appends it after 9 and marks the list for sorting.
  if (!list.objects.empty() && list.objects.back()->CreationSeq() > o->CreationSeq()) list.unsorted = true;
  list.objects.push_back(o);
}

// The list may hold removed or inactive objects, so callers filter it. Null means the tag was
// never listed, while a tag that lost all its objects gives an empty list.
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
  // Untagged objects are kept in no list, so this one tag needs a walk over all objects.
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

// Objects removed but not yet released are left out, so this can be less than the size of
// objects_.
size_t Engine::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o->IsAlive()) ++n;
  return n;
}

}  // namespace engine
