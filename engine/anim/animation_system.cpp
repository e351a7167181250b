/*
 * Keeps flat lists of raw controller and player pointers and once a frame advances the live ones,
 * controllers before players. The lists own nothing, so a component has to remove itself before it
 * is freed. A removal leaves a null in the list until the end of the next walk, or of the current
 * one.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation_controller.h"
#include "engine/anim/clip_player.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* s = engine.FindSystem<AnimationSystem>()) return *s;
  return engine.OwnSystem<AnimationSystem>(engine);
}

void AnimationSystem::Add(AnimationController* c) { controllers_.push_back(c); }
void AnimationSystem::Add(ClipPlayer* p) { players_.push_back(p); }

// Removal only blanks the slot: events may remove components mid-walk.
void AnimationSystem::Remove(AnimationController* c) {
  for (auto& x : controllers_)
    if (x == c) x = nullptr, dirty_ = true;
}
void AnimationSystem::Remove(ClipPlayer* p) {
  for (auto& x : players_)
    if (x == p) x = nullptr, dirty_ = true;
}

size_t AnimationSystem::ControllerCount() const {
  // Blanked slots are not counted, so the result holds even before compaction.
  return std::count_if(controllers_.begin(), controllers_.end(), [](auto* c) { return c; });
}

void AnimationSystem::AfterFrame(float gameDelta) {
  // Index loops: Add during an event appends and is picked up next frame.
  for (size_t i = 0, n = controllers_.size(); i < n; ++i)
    if (AnimationController* c = controllers_[i]; c && c->IsAlive())
      engine_.Guard(c, "AnimationController", [&] { c->Advance(gameDelta); });
  for (size_t i = 0, n = players_.size(); i < n; ++i)
    if (ClipPlayer* p = players_[i]; p && p->IsAlive())
      engine_.Guard(p, "ClipPlayer", [&] { p->Advance(gameDelta); });
  // Compaction waits for both walks to finish, since erasing earlier would shift the indices still
  // in use.
  if (dirty_) {
    dirty_ = false;
    std::erase(controllers_, nullptr);
    std::erase(players_, nullptr);
  }
}

}  // namespace engine
