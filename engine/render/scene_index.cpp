#include "engine/render/scene_index.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_layers.h"
#include "engine/render/render_registry.h"

namespace engine {

namespace {

Bounds Union(const Bounds& a, const Bounds& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

}  // namespace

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
  e.seq = r->CreationSeq();
  e.transform = &r->GetTransform();
  e.version = ~0ull;
  Refresh(e);
  e.place = int(moving_.size());
  moving_.push_back(slot);
  slotOf_[r] = slot;
  return slot;
}

void SceneIndex::Leave(int slot) {
  Entry& e = entries_[slot];
  if (e.cell >= 0) {
    Unsettle(slot);
  }
  // Now in the moving list: swap it out.
  const int last = moving_.back();
  moving_[e.place] = last;
  entries_[last].place = e.place;
  moving_.pop_back();
  slotOf_.erase(e.renderer);
  e.renderer = nullptr;
  free_.push_back(slot);
}

void SceneIndex::Settle(int slot) {
  Entry& e = entries_[slot];
  const int last = moving_.back();
  moving_[e.place] = last;
  entries_[last].place = e.place;
  moving_.pop_back();
  const Vec3 c = e.bounds.Center();
  const int64_t ix = int64_t(std::floor(c.x / tuning_.cellSize)), iz = int64_t(std::floor(c.z / tuning_.cellSize));
  const uint64_t key = (uint64_t(ix) << 32) ^ (uint64_t(iz) & 0xffffffffu);
  auto [it, added] = cellAt_.try_emplace(key, int(cells_.size()));
  if (added) cells_.push_back({e.bounds, {}, {}});
  Cell& cell = cells_[it->second];
  cell.bounds = cell.members.empty() ? e.bounds : Union(cell.bounds, e.bounds);
  e.cell = it->second;
  e.place = int(cell.members.size());
  cell.members.push_back(slot);
  cell.watches.push_back({e.transform, e.renderer, e.version, e.mesh, e.meshRevision});
}

void SceneIndex::Unsettle(int slot) {
  Entry& e = entries_[slot];
  Cell& cell = cells_[e.cell];
  const int last = cell.members.back();
  cell.members[e.place] = last;
  cell.watches[e.place] = cell.watches.back();
  entries_[last].place = e.place;
  cell.members.pop_back();
  cell.watches.pop_back();
  e.cell = -1;
  e.still = 0;
  e.place = int(moving_.size());
  moving_.push_back(slot);
}

void SceneIndex::Sync(const Engine& engine) {
  ++stamp_;
  for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
    if (&r->GetEngine() != &engine) continue;
    auto it = slotOf_.find(r);
    int slot = it != slotOf_.end() ? it->second : -1;
    if (slot >= 0 && entries_[slot].seq != r->CreationSeq()) {
      Leave(slot);  // a new renderer where a removed one was
      slot = -1;
    }
    if (slot < 0) slot = Join(r);
    entries_[slot].stamp = stamp_;
  }
  // Whatever the list no longer holds has left (it may be gone: not touched).
  for (int slot = 0; slot < int(entries_.size()); ++slot)
    if (entries_[slot].renderer && entries_[slot].stamp != stamp_) Leave(slot);
}

void SceneIndex::Update(const Engine& engine) {
  if (listRevision_ != RenderList<MeshRenderer>::Revision()) {
    listRevision_ = RenderList<MeshRenderer>::Revision();
    Sync(engine);
  }
  const bool meshesChanged = Mesh::ChangesAnywhere() != meshChangesSeen_;
  meshChangesSeen_ = Mesh::ChangesAnywhere();
  // Settled pieces that moved go back to the moving list. The walk reads
  // each piece's renderer and transform, scattered in memory: the ones a
  // few places on are asked for ahead, so their reads overlap.
  constexpr size_t kAhead = 8;
  for (Cell& cell : cells_)
    for (size_t i = 0; i < cell.watches.size();) {
      if (i + kAhead < cell.watches.size()) {
        const Watch& next = cell.watches[i + kAhead];
        __builtin_prefetch(&next.renderer->mesh);
        // A transform spans two cache lines: its parent and its version.
        __builtin_prefetch(next.transform);
        __builtin_prefetch(reinterpret_cast<const char*>(next.transform) + 64);
      }
      const Watch& w = cell.watches[i];
      const Mesh* mesh = w.renderer->mesh.get();
      const bool same = w.transform->Version() == w.version && mesh == w.mesh &&
                        (!meshesChanged || !mesh || mesh->Revision() == w.meshRevision);
      const int slot = cell.members[i];
      if (!same && Refresh(entries_[slot]))
        Unsettle(slot);  // the last member took its place
      else
        ++i;
    }
  // ...and moving ones that kept still for long enough join the grid.
  for (size_t i = 0; i < moving_.size();) {
    const int slot = moving_[i];
    Entry& e = entries_[slot];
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
  const uint32_t all = count >= 32 ? ~0u : (1u << count) - 1;
  for (const Cell& cell : cells_) {
    if (cell.members.empty()) continue;
    uint32_t mask = 0;
    for (int v = 0; v < count && v < 32; ++v)
      if (BoxVisible(views[v].planes, cell.bounds)) mask |= 1u << v;
    if (!mask) continue;
    for (int slot : cell.members) test(entries_[slot], mask);
  }
  for (int slot : moving_) test(entries_[slot], all);
}

}  // namespace engine
