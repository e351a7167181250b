/*
 * Keeps mesh renderers in two groups, a list of moving pieces refreshed on each Update and a
 * ground grid of settled ones, and picks from both what a set of views can see. Update joins new
 * renderers, turns reports about transforms and meshes into rechecks, then refreshes the moving
 * list and settles what kept still. Gather walks blocks, cells and members with one bit per view,
 * using the boxes Update left, so it runs after Update. A piece is known by its slot in entries_,
 * and its place must match its position in whichever list holds it.
 */
#include "engine/render/scene_index.h"

#include <bit>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_layers.h"
#include "engine/render/render_registry.h"

namespace engine {

namespace {

constexpr int kChannel = 1;  // Transform's pose watches of the renderer

Bounds Union(const Bounds& a, const Bounds& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

bool Same(const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; }

// The mask keeps the sign bits of a negative iz out of the upper half: (-1, 2) gives
// 0xffffffff00000002, and (0, -1) gives 0x00000000ffffffff.
uint64_t KeyOf(int64_t ix, int64_t iz) { return (uint64_t(ix) << 32) ^ (uint64_t(iz) & 0xffffffffu); }

}  // namespace

SceneIndex::~SceneIndex() {
  for (int slot = 0; slot < int(entries_.size()); ++slot) {
    Entry& e = entries_[slot];
    if (!e.renderer) continue;
    if (e.cell >= 0) e.transform->Unwatch(kChannel);
    e.renderer->mesh.Watch(nullptr, 0);
  }
  // The flag lives on the transform, which can outlive the index; left set, it would make a later
  // index's PoseWritten ignore that transform.
  for (Transform* t : written_) t->WatchQueued(kChannel) = false;
}

// --- what the scene reports

void SceneIndex::PoseWritten(Transform& t) {
  bool& queued = t.WatchQueued(kChannel);
  if (queued) return;
  queued = true;
  written_.push_back(&t);
}

void SceneIndex::PoseUnwatched(Transform& t) {
  t.WatchQueued(kChannel) = false;
  // Update dereferences what is queued here, so the pointer has to go along with the flag.
  std::erase(written_, &t);
}

// Only queued: by the time Update reads it the slot may be free or joined anew, and Recheck skips
// both.
void SceneIndex::MeshReplaced(int slot) { replaced_.push_back(slot); }

void SceneIndex::RendererLeft(int slot) { Leave(slot); }

// --- entries

void SceneIndex::LinkIn(Heads& heads, const void* key, int slot, Link Entry::*link) {
  // The newest slot becomes the head. With head 4 and slot 7 coming in, 7.next is 4, 4.prev is 7
  // and the key now maps to 7. A null key is valid too: settled pieces without a mesh share one
  // list.
  auto [it, added] = heads.try_emplace(key, slot);
  Link& l = entries_[slot].*link;
  l.prev = -1;
  l.next = added ? -1 : it->second;
  if (!added) {
    (entries_[it->second].*link).prev = slot;
    it->second = slot;
  }
}

void SceneIndex::LinkOut(Heads& heads, const void* key, int slot, Link Entry::*link) {
  Link& l = entries_[slot].*link;
  if (l.next >= 0) (entries_[l.next].*link).prev = l.prev;
  // No predecessor means this slot is the head, so the map itself must change: to the next slot,
  // or to no entry when it was the last one.
  if (l.prev >= 0) {
    (entries_[l.prev].*link).next = l.next;
  } else if (l.next >= 0) {
    heads[key] = l.next;
  } else {
    heads.erase(key);
  }
  l = {};
}

// Three cheap comparisons decide whether WorldBounds is computed again. True means that something
// was written, not that the box differs; Recheck compares the boxes itself.
bool SceneIndex::Refresh(Entry& e) {
  const Mesh* mesh = e.renderer->mesh.get();
  const uint64_t version = e.transform->Version();
  const uint64_t revision = mesh ? mesh->Revision() : 0;
  if (version == e.version && mesh == e.mesh && revision == e.meshRevision) return false;
  e.version = version;
  e.mesh = mesh;
  e.meshRevision = revision;
  e.bounds = e.renderer->WorldBounds();
  return true;
}

int SceneIndex::Join(MeshRenderer* r) {
  int slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = int(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e = Entry{};
  e.renderer = r;
  e.transform = &r->GetTransform();
  // A fresh entry holds version 0, no mesh and revision 0, which could equal the real state of a
  // renderer without a mesh; the impossible-looking version makes the first Refresh compute the
  // bounds.
  e.version = ~0ull;
  Refresh(e);
  e.place = int(moving_.size());
  moving_.push_back(slot);
  // Besides asking for reports, this marks the renderer as held, which is how Sync avoids joining
  // it twice.
  r->mesh.Watch(this, slot);
  return slot;
}

void SceneIndex::Leave(int slot) {
  Entry& e = entries_[slot];
  if (!e.renderer) return;
  // Unsettling first puts the piece in the moving list, so one removal path serves both states.
  if (e.cell >= 0) Unsettle(slot);
  // Now in the moving list: swap it out.
  const int last = moving_.back();
  // Removing place 0 from {3, 5, 8} gives {8, 5}, with 8's place set to 0. If the piece is itself
  // the last, these writes change nothing.
  moving_[e.place] = last;
  entries_[last].place = e.place;
  moving_.pop_back();
  e.renderer->mesh.Watch(nullptr, 0);
  e.renderer = nullptr;
  free_.push_back(slot);
}

// Expects a slot in the moving list with fresh bounds.
void SceneIndex::Settle(int slot) {
  Entry& e = entries_[slot];
  const int last = moving_.back();
  moving_[e.place] = last;
  entries_[last].place = e.place;
  moving_.pop_back();
  const Vec3 c = e.bounds.Center();
  // Floor, not truncation, keeps the cells on either side of zero apart: with a cell size of 48, x
  // = -10 falls in cell -1 and x = 100 in cell 2.
  const int64_t ix = int64_t(std::floor(c.x / tuning_.cellSize)), iz = int64_t(std::floor(c.z / tuning_.cellSize));
  auto [it, added] = cellAt_.try_emplace(KeyOf(ix, iz), int(cells_.size()));
  if (added) {
    // The shift divides by the power of two and rounds down for negatives as well: with 8 cells to
    // a block, cell 17 is in block 2 and cell -1 in block -1.
    const int shift = std::countr_zero(unsigned(tuning_.blockCells));
    auto [bit, newBlock] = blockAt_.try_emplace(KeyOf(ix >> shift, iz >> shift), int(blocks_.size()));
    if (newBlock) blocks_.push_back({e.bounds, {}, 0});
    blocks_[bit->second].cells.push_back(it->second);
    cells_.push_back({e.bounds, {}, bit->second});
  }
  // References are taken only now, as the push_backs above may reallocate both vectors.
  Cell& cell = cells_[it->second];
  Block& block = blocks_[cell.block];
  // The centre picks the cell but the whole box widens it, so a piece reaching over the cell's
  // edge is still found. An emptied cell or block starts from the new box; hence both tests come
  // before the piece is counted in.
  cell.bounds = cell.members.empty() ? e.bounds : Union(cell.bounds, e.bounds);
  block.bounds = block.members == 0 ? cell.bounds : Union(block.bounds, cell.bounds);
  ++block.members;
  e.cell = it->second;
  e.place = int(cell.members.size());
  cell.members.push_back(slot);
  // From now on it is looked at only when something is reported about it.
  e.transform->Watch(this, kChannel);
  LinkIn(byTransform_, e.transform, slot, &Entry::onTransform);
  // Refresh may overwrite e.mesh before Unsettle runs, so the key it was linked under is kept
  // separately.
  e.linkedMesh = e.mesh;
  LinkIn(byMesh_, e.linkedMesh, slot, &Entry::onMesh);
}

// The cell and block keep their bounds and their map entries, ready for reuse, even when this was
// their last piece.
void SceneIndex::Unsettle(int slot) {
  Entry& e = entries_[slot];
  LinkOut(byTransform_, e.transform, slot, &Entry::onTransform);
  LinkOut(byMesh_, e.linkedMesh, slot, &Entry::onMesh);
  e.transform->Unwatch(kChannel);
  Cell& cell = cells_[e.cell];
  --blocks_[cell.block].members;
  const int last = cell.members.back();
  cell.members[e.place] = last;
  entries_[last].place = e.place;
  cell.members.pop_back();
  e.cell = -1;
  e.still = 0;
  e.place = int(moving_.size());
  moving_.push_back(slot);
}

void SceneIndex::Recheck(int slot) {
  Entry& e = entries_[slot];
  if (!e.renderer || e.cell < 0) return;  // gone, or moving (looked at every frame anyway)
  ++visited_;
  // Refresh overwrites both, so the old values are saved first. A different mesh unsettles the
  // piece even if the boxes are equal, since its link in byMesh_ would be under the wrong key.
  const Bounds before = e.bounds;
  const Mesh* mesh = e.mesh;
  if (!Refresh(e)) return;
  // Written in place or given an equal mesh, it stays; whatever went
  // elsewhere is tested one by one again until it keeps still.
  if (e.mesh != mesh || !Same(e.bounds, before)) Unsettle(slot);
}

void SceneIndex::RecheckWritten(Transform& top) {
  // Down from the written transform to the settled pieces at or below it.
  scratch_.clear();
  stack_.assign(1, &top);
  while (!stack_.empty()) {
    Transform* t = stack_.back();
    stack_.pop_back();
    if (t->OwnWatches(kChannel)) {
      auto it = byTransform_.find(t);
      if (it != byTransform_.end())
        for (int s = it->second; s >= 0; s = entries_[s].onTransform.next) scratch_.push_back(s);
    }
    // The count includes the transform's own watches: 3 at or below with 1 of its own leaves 2
    // among its descendants.
    if (t->WatchedBelow(kChannel) == t->OwnWatches(kChannel)) continue;  // nothing further down
    for (Transform* c : t->Children())
      if (c->WatchedBelow(kChannel)) stack_.push_back(c);
  }
  // Collected first because Recheck can unsettle a piece, which alters the very links the walk
  // above follows.
  for (int s : scratch_) Recheck(s);
}

void SceneIndex::RecheckMesh(const Mesh* m) {
  auto it = byMesh_.find(m);
  if (it == byMesh_.end()) return;
  scratch_.clear();
  for (int s = it->second; s >= 0; s = entries_[s].onMesh.next) scratch_.push_back(s);
  for (int s : scratch_) Recheck(s);
}

// --- the frame

void SceneIndex::Sync(const Engine& engine) {
  // Renderers this index holds are marked by their mesh slot; leaving ones
  // told it already.
  for (MeshRenderer* r : RenderList<MeshRenderer>::Items())
    if (!r->mesh.WatchedBy() && &r->GetEngine() == &engine) Join(r);
}

void SceneIndex::Update(const Engine& engine) {
  visited_ = 0;
  if (listRevision_ != RenderList<MeshRenderer>::Revision()) {
    listRevision_ = RenderList<MeshRenderer>::Revision();
    Sync(engine);
  }
  // Settled pieces something was reported about since the last frame go
  // back to the moving list if they moved: edited meshes...
  const uint64_t changes = Mesh::ChangesAnywhere();
  // Past kRecentChanges edits, single changes are no longer looked up and each slot is rechecked.
  // Otherwise, having seen 10 with 13 now, the loop asks for 11, 12 and 13.
  if (changes - meshChangesSeen_ > Mesh::kRecentChanges) {
    for (int slot = 0; slot < int(entries_.size()); ++slot) Recheck(slot);
  } else {
    for (uint64_t n = meshChangesSeen_ + 1; n <= changes; ++n)
      if (const Mesh* m = Mesh::RecentChange(n)) RecheckMesh(m);
  }
  meshChangesSeen_ = changes;
  // ...written transforms, at or above settled pieces...
  while (!written_.empty()) {
    Transform* t = written_.back();
    written_.pop_back();
    // Cleared as it leaves the queue, so that the next write is queued again.
    t->WatchQueued(kChannel) = false;
    RecheckWritten(*t);
  }
  // ...and replaced meshes.
  for (size_t i = 0; i < replaced_.size(); ++i) Recheck(replaced_[i]);
  replaced_.clear();
  // Moving ones that kept still for long enough join the grid.
  for (size_t i = 0; i < moving_.size();) {
    const int slot = moving_[i];
    Entry& e = entries_[slot];
    // A piece that joins in this Update is already counted here, so with settleFrames at 8 and no
    // changes it settles in its eighth Update. Pieces unsettled above are in this list too, and
    // Gather tests them in the same frame.
    if (Refresh(e)) {
      e.still = 0;
    } else if (++e.still >= tuning_.settleFrames) {
      Settle(slot);  // the last moving piece took its place
      continue;
    }
    ++i;
  }
}

void SceneIndex::Gather(const ViewQuery* views, int count, std::vector<MeshRenderer*>* visible) {
  for (int v = 0; v < count; ++v) visible[v].clear();
  if (count <= 0) return;
  auto test = [&](const Entry& e, uint32_t mask) {
    // The active state is asked for at most once per piece, and not at all if its box is outside
    // the views tested.
    bool checked = false, drawable = false;
    for (int v = 0; v < count; ++v) {
      if (!(mask & (1u << v)) || !BoxVisible(views[v].planes, e.bounds)) continue;
      if (!checked) {
        checked = true;
        drawable = e.renderer->IsActiveAndEnabled();
      }
      if (drawable && (views[v].layerMask & LayerBit(e.renderer->Object().Layer())))
        visible[v].push_back(e.renderer);
    }
  };
  const int tested = count < 32 ? count : 32;
  // Two views give 0b11. A count of 32 needs its own case, as shifting a 32-bit value by 32 is
  // undefined.
  const uint32_t all = count >= 32 ? ~0u : (1u << count) - 1;
  auto seen = [&](const Bounds& b, uint32_t of) {
    uint32_t mask = 0;
    for (int v = 0; v < tested; ++v)
      if ((of & (1u << v)) && BoxVisible(views[v].planes, b)) mask |= 1u << v;
    return mask;
  };
  for (const Block& block : blocks_) {
    if (!block.members) continue;
    const uint32_t blockMask = seen(block.bounds, all);
    if (!blockMask) continue;
    for (int c : block.cells) {
      const Cell& cell = cells_[c];
      if (cell.members.empty()) continue;
      // Views that missed the block are not tried again: from a block mask of 0b11, a cell seen by
      // view 1 alone passes 0b10 on to its pieces.
      const uint32_t mask = seen(cell.bounds, blockMask);
      if (!mask) continue;
      visited_ += cell.members.size();
      for (int slot : cell.members) test(entries_[slot], mask);
    }
  }
  // Moving pieces have no cell to rule views out, so they start with the full mask; they are not
  // added to visited_.
  for (int slot : moving_) test(entries_[slot], all);
}

}  // namespace engine
