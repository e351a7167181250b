/*
 * Runs one clip on its object: Play rewinds and binds, then each Advance adds the frame's time,
 * fires the events passed and writes the pose. OnEnabled and OnDisabled put the component on the
 * animation system's list and take it off. The fresh_ flag marks the first step after Play, so
 * that events at time 0 fire too.
 */
#include "engine/anim/clip_player.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

ClipPlayer::ClipPlayer() {
  if (Engine* e = Engine::CurrentOrNull()) AnimationSystem::Of(*e);  // see AnimationController
}

ClipPlayer::ClipPlayer(std::shared_ptr<const AnimationClip> clip) : ClipPlayer() {
  clip_ = std::move(clip);
}

void ClipPlayer::SetClip(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  playing_ = false;
  time_ = 0;
  binding_ = ClipBinding{};
}

bool ClipPlayer::Play(std::shared_ptr<const AnimationClip> clip) {
  SetClip(std::move(clip));
  return Play();
}

bool ClipPlayer::Play() {
  if (!clip_) {
    Log::Warning("ClipPlayer on '" + Object().Name() + "': no clip to play");
    return false;
  }
  // Replaying the same clip keeps the targets already resolved.
  if (binding_.Clip() != clip_.get())
    binding_.Bind(clip_, Object(), "ClipPlayer on '" + Object().Name() + "'");
  time_ = 0;
  fresh_ = true;
  playing_ = true;
  return true;
}

void ClipPlayer::Stop() { playing_ = false; }

void ClipPlayer::Advance(float dt) {
  if (!playing_ || !clip_ || !IsAlive()) return;
  float len = clip_->Length();
  float prev = time_;
  time_ += dt;
  std::string owner;
  if (!clip_->events.empty()) {
    owner = "ClipPlayer on '" + Object().Name() + "'";
    auto keep = clip_;
    if (keep->loop && len > 0) {
      float f = fresh_ ? -1.0f : binding_.ClipTime(prev);
      // With a length of 2, a step from 1.5 to 4.5 passes 2 - 0 = 2 ends: events fire over (1.5,
      // 2], then from 0 through 2, and the call after the loop covers 0 through 0.5.
      for (int cycles = static_cast<int>(time_ / len) - static_cast<int>(prev / len); cycles > 0;
           --cycles) {
        binding_.FireEvents(f, len, Object(), owner);
        f = -1.0f;
      }
      binding_.FireEvents(f, binding_.ClipTime(time_), Object(), owner);
    } else {
      binding_.FireEvents(fresh_ ? -1.0f : prev, std::min(time_, len), Object(), owner);
    }
    if (!IsAlive() || clip_ != keep || !playing_) return;  // an event changed what plays
  }
  fresh_ = false;
  binding_.Apply(binding_.ClipTime(time_));
  // Tested after Apply, so the last pose is written before playing ends.
  if (!clip_->loop && time_ >= len) playing_ = false;
}

void ClipPlayer::OnEnabled() {
  if (!registered_) {
    registered_ = true;
    AnimationSystem::Of(GetEngine()).Add(this);
  }
  if (playOnEnable && clip_) Play();
}

void ClipPlayer::OnDisabled() {
  if (registered_) {
    registered_ = false;
    AnimationSystem::Of(GetEngine()).Remove(this);
  }
}

void ClipPlayer::OnDestroyed() { OnDisabled(); }

}  // namespace engine
