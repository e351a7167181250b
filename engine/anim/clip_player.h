// ClipPlayer: plays one clip on its object, for panels that need no graph.
//
//   auto& p = panel.Add<ClipPlayer>(AnimationClip::Load("Anim/FadeOut"));
//   p.Play();
//   if (!p.IsPlaying()) ...
//
// Advances on game time in stage 6. A looping clip plays until Stop(); a
// non-looping one holds its last pose and stops playing at its end.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/component.h"

namespace engine {

class ClipPlayer : public Component {
 public:
  ClipPlayer();
  explicit ClipPlayer(std::shared_ptr<const AnimationClip> clip);

  bool playOnEnable = false;  // plays from the start on every activation

  void SetClip(std::shared_ptr<const AnimationClip> clip);
  const AnimationClip* Clip() const { return clip_.get(); }
  // From the start; false (one log line) without a clip.
  bool Play();
  bool Play(std::shared_ptr<const AnimationClip> clip);
  void Stop();
  bool IsPlaying() const { return playing_; }
  float ClipLength() const { return clip_ ? clip_->Length() : 0.0f; }
  float Time() const { return time_; }

  void Advance(float dt);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<const AnimationClip> clip_;
  ClipBinding binding_;
  float time_ = 0;
  bool playing_ = false;
  bool fresh_ = true;
  bool registered_ = false;
};

}  // namespace engine
