// Hook phases: the lists of who to call in each phase (kept up to date as
// components come, go, switch on and off), pending first-frame hooks
// (stage 2) and the per-phase runs of OnFrame, OnLateFrame, OnPhysicsStep
// and OnGuiPass in execution order.
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using namespace detail;

namespace {

// Called in place of a component whose hook should not run now: its hooks
// are the empty defaults, which costs less than testing every entry.
Component* Idle() {
  static Component idle;
  return &idle;
}

constexpr const char* kPhaseNames[5] = {"OnFirstFrame", "OnFrame", "OnLateFrame", "OnPhysicsStep",
                                        "OnGuiPass"};

}  // namespace

// The GUI pass does not wait for the first frame.
bool Engine::HookRuns(const Component* c, int phase) {
  return c->IsAlive() && c->enabled_ && c->objectActive_ && c->object_->IsAlive() &&
         (phase == kGuiPhase || c->firstFrameDone_);
}

void Engine::RefreshHooks(Component* c) {
  for (int p = kFramePhase; p < 5; ++p) {
    const int32_t slot = c->phaseSlot_[p];
    if (slot >= 0) phase_[p].calls[slot] = HookRuns(c, p) ? c : Idle();
  }
}

void Engine::DropHooks(Component* c) {
  for (int p = kFramePhase; p < 5; ++p) {
    const int32_t slot = c->phaseSlot_[p];
    if (slot < 0) continue;
    phase_[p].members[slot] = nullptr;
    phase_[p].calls[slot] = Idle();
    phase_[p].holes = true;
    c->phaseSlot_[p] = -1;
  }
}

void Engine::PreparePhases() {
  if (hookLoops_ > 0) return;  // a loop walks the lists: their shape must hold
  SweepPhases();
  MergeAdded();
}

void Engine::SweepPhases() {
  for (int p = kFramePhase; p < 5; ++p) {
    PhaseList& l = phase_[p];
    if (!l.holes) continue;
    size_t n = 0;
    for (size_t i = 0; i < l.members.size(); ++i) {
      Component* c = l.members[i];
      if (!c) continue;
      l.members[n] = c;
      l.calls[n] = l.calls[i];
      c->phaseSlot_[p] = static_cast<int32_t>(n);
      ++n;
    }
    l.members.resize(n);
    l.calls.resize(n);
    l.holes = false;
  }
}

void Engine::MergeAdded() {
  if (added_.empty() && !phaseDirty_) return;
  for (Component* c : added_) {
    if (!c->IsAlive()) continue;
    for (int p = kFramePhase; p < 5; ++p) {
      if (!(c->hookMask_ & kPhaseBits[p])) continue;
      PhaseList& l = phase_[p];
      if (!l.members.empty() && Before(c, l.members.back())) phaseDirty_ = true;
      c->phaseSlot_[p] = static_cast<int32_t>(l.members.size());
      l.members.push_back(c);
      l.calls.push_back(HookRuns(c, p) ? c : Idle());
    }
  }
  added_.clear();
  if (!phaseDirty_) return;
  for (int p = kFramePhase; p < 5; ++p) {
    PhaseList& l = phase_[p];
    std::stable_sort(l.members.begin(), l.members.end(), Before);
    for (size_t i = 0; i < l.members.size(); ++i) {
      Component* c = l.members[i];
      c->phaseSlot_[p] = static_cast<int32_t>(i);
      l.calls[i] = HookRuns(c, p) ? c : Idle();
    }
  }
  phaseDirty_ = false;
}

template <void (Component::*Hook)()>
void Engine::CallHooks(Component* const* it, Component* const* end, const char* name) {
  for (; it != end; ++it) {
    Component* c = *it;  // read afresh: the hook before may have switched this one
    try {
      (c->*Hook)();
    } catch (const std::exception& e) {
      LogHookError(c, name, e.what());
    } catch (...) {
      LogHookError(c, name, "unknown exception");
    }
  }
}

void Engine::RunPhase(int phase) {
  PreparePhases();
  const std::vector<Component*>& calls = phase_[phase].calls;
  Component* const* from = calls.data();
  Component* const* to = from + calls.size();
  const char* name = kPhaseNames[phase];
  ++hookLoops_;
  switch (phase) {
    case kFramePhase: CallHooks<&Component::OnFrame>(from, to, name); break;
    case kLatePhase: CallHooks<&Component::OnLateFrame>(from, to, name); break;
    case kPhysicsPhase: CallHooks<&Component::OnPhysicsStep>(from, to, name); break;
    case kGuiPhase: CallHooks<&Component::OnGuiPass>(from, to, name); break;
    default: break;
  }
  --hookLoops_;
}

bool Engine::HasGuiPasses() {
  PreparePhases();
  for (Component* c : phase_[kGuiPhase].calls)
    if (c != Idle()) return true;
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
    RefreshHooks(c);
    Guard(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
  }
}

}  // namespace engine
