// Hook phases: merging components added during a frame, pending first-frame
// hooks (stage 2) and the per-phase runs of OnFrame, OnLateFrame,
// OnPhysicsStep and OnGuiPass in execution order.
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using namespace detail;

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
    if (!c->IsAlive() || !c->enabled_ || !c->objectActive_) continue;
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

bool Engine::HasGuiPasses() {
  MergeAdded();
  for (Component* c : phase_[kGuiPhase])
    if (c->IsAlive() && c->enabled_ && c->objectActive_) return true;
  return false;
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

}  // namespace engine
