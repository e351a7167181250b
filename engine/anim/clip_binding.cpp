/*
 * Resolves a clip's track paths to scene objects once, then samples the tracks onto those objects'
 * local transforms and sends the clip's timed events. Bind has to come first, as Apply and
 * HoldCurrent walk the slots it builds. A fade calls HoldCurrent and then Apply with a weight
 * below 1. Callers turn running time into clip time with ClipTime, because Apply samples at
 * exactly the time it is given.
 */
#include "engine/anim/clip_binding.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

SceneObject* ResolveTrackTarget(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  if (path.find('/') == std::string::npos) {
    // A direct child wins over a deeper object of the same name.
    if (SceneObject* c = root.ChildNamed(path)) return c;
    return root.FindInChildren(path);
  }
  SceneObject* o = &root;
  size_t start = 0;
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    // Empty parts are skipped, so "/A//B" reaches the same object as "A/B". A failed lookup makes
    // o null, which ends the loop and is returned.
    if (!part.empty()) o = o->ChildNamed(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return o;
}

void ClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root,
                       const std::string& owner) {
  clip_ = std::move(clip);
  // Slots point into the tracks of the clip they were built from, so they cannot outlast a change
  // of clip.
  slots_.clear();
  if (!clip_) return;
  for (const ClipTrack& t : clip_->tracks) {
    SceneObject* o = ResolveTrackTarget(root, t.target);
    if (!o) {
      if (loggedMissing_.insert(t.target).second)
        Log::Warning(owner + ": clip '" + clip_->name + "' animates '" + t.target +
                     "', which is not below '" + root.Name() + "'");
      continue;
    }
    slots_.push_back({&t, o});
  }
}

float ClipBinding::ClipTime(float t) const {
  if (!clip_) return 0;
  float len = clip_->Length();
  if (len <= 0) return 0;
  if (clip_->loop) {
    // fmod keeps the sign of t: with a length of 2, t = -0.5 gives -0.5 and becomes 1.5, while t =
    // 2 wraps to 0.
    float w = std::fmod(t, len);
    return w < 0 ? w + len : w;
  }
  return t < 0 ? 0 : (t > len ? len : t);
}

void ClipBinding::HoldCurrent() {
  for (Slot& s : slots_) {
    SceneObject* o = s.object.Get();
    if (!o) continue;
    const Transform& tr = o->GetTransform();
    switch (s.track->property) {
      case ClipProperty::Position: s.heldVector = tr.LocalPosition(); break;
      case ClipProperty::Scale: s.heldVector = tr.LocalScale(); break;
      case ClipProperty::Rotation: s.heldRotation = tr.LocalRotation(); break;
    }
  }
}

void ClipBinding::Apply(float t, float weight) {
  for (Slot& s : slots_) {
    SceneObject* o = s.object.Get();
    if (!o) continue;
    Transform& tr = o->GetTransform();
    const ClipTrack& track = *s.track;
    switch (track.property) {
      case ClipProperty::Position: {
        Vec3 v = track.SampleVector(t);
        // At full weight the held value is not read, so HoldCurrent need not have run.
        tr.SetLocalPosition(weight >= 1 ? v : Lerp(s.heldVector, v, weight));
        break;
      }
      case ClipProperty::Scale: {
        Vec3 v = track.SampleVector(t);
        tr.SetLocalScale(weight >= 1 ? v : Lerp(s.heldVector, v, weight));
        break;
      }
      case ClipProperty::Rotation: {
        Quat q = track.SampleRotation(t);
        tr.SetLocalRotation(weight >= 1 ? q : Nlerp(s.heldRotation, q, weight));
        break;
      }
    }
  }
}

void ClipBinding::FireEvents(float from, float to, SceneObject& root, const std::string& owner) {
  if (!clip_ || clip_->events.empty() || to < from) return;
  // Copy: an operation may rebind or remove what runs us.
  std::vector<const ClipEvent*> due;
  // An event at time 0 is due for from = -1 but not for from = 0, so two spans that meet at a time
  // fire its event once.
  for (const ClipEvent& e : clip_->events)
    if ((from < 0 ? e.time >= 0 : e.time > from) && e.time <= to) due.push_back(&e);
  auto keep = clip_;
  for (const ClipEvent* e : due) {
    if (!root.IsAlive()) return;
    // The "op:" prefix keeps operation names apart from track targets in the shared set.
    if (root.GetEngine().Send(&root, e->op, e->arg) == 0 && loggedMissing_.insert("op:" + e->op).second)
      Log::Warning(owner + ": animation event '" + e->op + "' of clip '" + clip_->name +
                   "' found no receiver on '" + root.Name() + "'");
  }
}

}  // namespace engine
