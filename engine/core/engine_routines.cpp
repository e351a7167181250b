// Waiting routines (stage 5, after the scheduled calls).
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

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
  SweepStoppedRoutines();
}

// Routines whose owner went away hold frames that point into its memory:
// they are destroyed before that memory is released.
void Engine::SweepStoppedRoutines() {
  for (auto& slot : routines_)
    if (slot.handle && !slot.owner) {
      slot.handle.destroy();
      slot.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineSlot& s) { return !s.handle; }),
                  routines_.end());
}

}  // namespace engine
