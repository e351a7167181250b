// The renderer's index of one engine's mesh renderers, so a frame visits
// what its views can see and not the whole scene. Pieces that stay where
// they are (the city, parked vehicles) settle into a grid of cells on the
// ground plane, each with the box around its pieces, the cells into blocks
// of cells; pieces that move are tested one by one until they have kept
// still for a few frames. A settled piece costs nothing while it is out of
// view: its transform (channel 1 of Transform's pose watches), its mesh
// slot and the mesh's edits (Mesh::RecentChange) tell the index when it may
// have moved, changed its mesh or left, and only then is it looked at. New
// renderers are found when the enabled renderers (RenderList) change, so a
// scene load builds the index once.
//
//   index.Update(engine);                 // once per frame, before the views
//   index.Gather(views, count, visible);  // one walk for every view of the frame
//
// Headless-safe: it holds no GL state.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/gl_renderer_internal.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class Engine;
class Mesh;

// One view of the frame: a camera's frustum or the sun's shadow box, and
// the layers it draws.
struct ViewQuery {
  Frustum planes;
  uint32_t layerMask = ~0u;
};

class SceneIndex : Transform::PoseListener, MeshSlot::Watcher {
 public:
  struct Tuning {
    float cellSize;    // metres along X and Z
    int blockCells;    // cells along X and Z in a block (a power of two)
    int settleFrames;  // frames a piece must keep still to join the grid
  };
  static constexpr Tuning kDefaultTuning{48.0f, 8, 8};
  // One index per engine: its renderers' mesh slots and its transforms'
  // channel 1 report to it alone.
  explicit SceneIndex(Tuning tuning = kDefaultTuning)
      : tuning_(tuning), meshChangesSeen_(Mesh::ChangesAnywhere()) {}
  ~SceneIndex();
  SceneIndex(const SceneIndex&) = delete;
  SceneIndex& operator=(const SceneIndex&) = delete;

  // Joins new renderers, moves pieces that moved or settled.
  void Update(const Engine& engine);
  // For each of the count views, the active renderers whose bounds meet
  // its frustum and whose layer it draws, in visible[i] (cleared first).
  void Gather(const ViewQuery* views, int count, std::vector<MeshRenderer*>* visible);

  size_t Settled() const { return entries_.size() - free_.size() - moving_.size(); }
  size_t Moving() const { return moving_.size(); }
  // Settled pieces read by the last Update and Gather: those something was
  // reported about and those of cells in view, never the idle rest.
  size_t Visited() const { return visited_; }

 private:
  // Settled pieces that share a transform or a mesh, linked through the
  // entries from a head per key.
  struct Link {
    int prev = -1, next = -1;
  };
  struct Entry {
    MeshRenderer* renderer = nullptr;  // null: a free slot
    Transform* transform = nullptr;
    uint64_t version = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshRevision = 0;
    Bounds bounds;
    int cell = -1;  // -1: moving
    int place = 0;  // its position in its cell's or the moving list
    int still = 0;  // frames without a change
    Link onTransform, onMesh;
    const Mesh* linkedMesh = nullptr;  // its key in byMesh_ while settled
  };
  struct Cell {
    Bounds bounds;  // grows as pieces join; shrinks when the index is rebuilt
    std::vector<int> members;
    int block = 0;
  };
  // The walk's first test: most of a big scene is out of view a block at
  // a time.
  struct Block {
    Bounds bounds;
    std::vector<int> cells;
    int members = 0;
  };
  using Heads = std::unordered_map<const void*, int>;

  // Transform::PoseListener (channel 1)
  void PoseWritten(Transform& t) override;
  void PoseUnwatched(Transform& t) override;
  // MeshSlot::Watcher
  void MeshReplaced(int slot) override;
  void RendererLeft(int slot) override;

  void Sync(const Engine& engine);
  int Join(MeshRenderer* r);
  void Leave(int slot);
  void Settle(int slot);
  void Unsettle(int slot);
  bool Refresh(Entry& e);  // true when the piece moved or changed its mesh
  void Recheck(int slot);  // a settled piece something was reported about
  void RecheckWritten(Transform& top);
  void RecheckMesh(const Mesh* m);
  void LinkIn(Heads& heads, const void* key, int slot, Link Entry::*link);
  void LinkOut(Heads& heads, const void* key, int slot, Link Entry::*link);

  Tuning tuning_;
  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<int> moving_;
  std::vector<Cell> cells_;
  std::vector<Block> blocks_;
  std::unordered_map<uint64_t, int> cellAt_, blockAt_;
  Heads byTransform_, byMesh_;  // settled pieces only
  std::vector<Transform*> written_;  // reported by the transforms, each once
  std::vector<int> replaced_;        // slots whose mesh was replaced
  uint64_t listRevision_ = ~0ull;
  uint64_t meshChangesSeen_ = 0;  // Mesh::ChangesAnywhere at the last Update
  size_t visited_ = 0;
  std::vector<int> scratch_;
  std::vector<Transform*> stack_;
};

}  // namespace engine
