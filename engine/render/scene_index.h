// The renderer's index of one engine's mesh renderers, so a frame visits
// what its views can see and not the whole scene. Pieces that stay where
// they are (the city, parked vehicles) settle into a grid of cells on the
// ground plane, each with the box around its pieces; pieces that move are
// tested one by one until they have kept still for a few frames. The
// index follows the enabled renderers (RenderList), syncing only when that
// list changes, so a scene load builds it once.
//
//   index.Update(engine);                 // once per frame, before the views
//   index.Gather(views, count, visible);  // one walk for every view of the frame
//
// Headless-safe: it holds no GL state.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/gl_renderer_internal.h"

namespace engine {

class Engine;
class MeshRenderer;
class Mesh;
class Transform;

// One view of the frame: a camera's frustum or the sun's shadow box, and
// the layers it draws.
struct ViewQuery {
  Frustum planes;
  uint32_t layerMask = ~0u;
};

class SceneIndex {
 public:
  struct Tuning {
    float cellSize;    // metres along X and Z
    int settleFrames;  // frames a piece must keep still to join the grid
  };
  static constexpr Tuning kDefaultTuning{48.0f, 8};
  explicit SceneIndex(Tuning tuning = kDefaultTuning) : tuning_(tuning) {}

  // Joins new renderers, drops gone ones, moves pieces that moved or settled.
  void Update(const Engine& engine);
  // For each of the count views, the active renderers whose bounds meet
  // its frustum and whose layer it draws, in visible[i] (cleared first).
  void Gather(const ViewQuery* views, int count, std::vector<MeshRenderer*>* visible);

  size_t Settled() const { return entries_.size() - free_.size() - moving_.size(); }
  size_t Moving() const { return moving_.size(); }

 private:
  struct Entry {
    MeshRenderer* renderer = nullptr;  // null: a free slot
    uint64_t seq = 0;                  // the renderer's creation number (addresses get reused)
    const Transform* transform = nullptr;
    uint64_t version = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshRevision = 0;
    Bounds bounds;
    int cell = -1;  // -1: moving
    int place = 0;  // its position in its cell's or the moving list
    int still = 0;  // frames without a change
    uint64_t stamp = 0;
  };
  // What the walk over settled pieces reads each frame, packed in the
  // members' order: one sequential read instead of an entry each.
  struct Watch {
    const Transform* transform;
    const MeshRenderer* renderer;
    uint64_t version;
    const Mesh* mesh;
    uint64_t meshRevision;
  };
  struct Cell {
    Bounds bounds;  // grows as pieces join; shrinks when the index is rebuilt
    std::vector<int> members;
    std::vector<Watch> watches;  // by member
  };
  void Sync(const Engine& engine);
  int Join(MeshRenderer* r);
  void Leave(int slot);
  void Settle(int slot);
  void Unsettle(int slot);
  bool Refresh(Entry& e);  // true when the piece moved or changed its mesh

  Tuning tuning_;
  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<int> moving_;
  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, int> cellAt_;
  std::unordered_map<const MeshRenderer*, int> slotOf_;
  uint64_t listRevision_ = ~0ull;
  uint64_t stamp_ = 0;
  uint64_t meshChangesSeen_ = ~0ull;  // Mesh::ChangesAnywhere at the last Update
  std::vector<uint32_t> masks_;  // scratch: which views see a cell
};

}  // namespace engine
