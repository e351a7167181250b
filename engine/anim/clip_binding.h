// A clip bound to one object: its tracks resolved to transforms once, its
// events fired as time passes. Shared by AnimationController and ClipPlayer.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

class ClipBinding {
 public:
  // Unresolved targets are logged once (naming owner) and skipped.
  void Bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root, const std::string& owner);
  const AnimationClip* Clip() const { return clip_.get(); }
  bool Bound() const { return clip_ != nullptr; }

  // Writes the pose at clip time t; weight < 1 blends from the held pose.
  void Apply(float t, float weight = 1);
  // Remembers the current local values of every bound track (blend source).
  void HoldCurrent();
  // Calls the operations of events in (from, to] of clip time (from < 0
  // includes time 0), on the components of the animated object.
  void FireEvents(float from, float to, SceneObject& root, const std::string& owner);
  // Clip time for a state/player time: wrapped when looping, clamped otherwise.
  float ClipTime(float t) const;

 private:
  struct Slot {
    const ClipTrack* track;
    Ref<SceneObject> object;
    Vec3 heldVector{0, 0, 0};
    Quat heldRotation{1, 0, 0, 0};
  };
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Slot> slots_;
  std::set<std::string> loggedMissing_;
};

// The object a track path names below root ("" = root, "A/B", or a single
// name anywhere below).
SceneObject* ResolveTrackTarget(SceneObject& root, const std::string& path);

}  // namespace engine
