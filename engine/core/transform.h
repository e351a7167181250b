// Position, rotation and scale of a scene object, local to its parent.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject& Object() const { return *owner_; }
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }

  // keepWorldPose: the object stays where it is in the world (its local pose
  // is recomputed); otherwise the local pose is kept and the world pose moves.
  void SetParent(Transform* parent, bool keepWorldPose = true);

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * axis::Forward; }
  Vec3 Right() const { return Rotation() * axis::Right; }
  Vec3 Up() const { return Rotation() * axis::Up; }

  Mat4 LocalMatrix() const;
  Mat4 WorldMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }

  // Rotates by Euler degrees in local axes (selfSpace) or world axes.
  void Rotate(const Vec3& degrees, bool selfSpace = true);
  void Translate(const Vec3& offset, bool selfSpace = true);
  void LookAt(const Vec3& worldTarget, const Vec3& up = axis::Up);

  // Bumped whenever this transform or an ancestor changes; services that
  // mirror poses (physics, rendering) compare it instead of the numbers.
  uint64_t Version() const;

  // Bumped whenever any tree changes shape or content: a parent, a child
  // list, an activation, a component added, enabled, disabled or removed.
  // Services that cache what they found in the trees (the UI layout)
  // compare it to know when to look again.
  static uint64_t HierarchyVersion() { return hierarchyVersion_; }
  static void NoteHierarchyChanged() { ++hierarchyVersion_; }

  // A service that mirrors poses watches the transforms it cares about and
  // hears when one of them or an ancestor is written, so it never has to
  // poll every object. Two services can do so side by side, each on a
  // channel of its own (the physics world on 0, the renderer's index of
  // still pieces on 1): one listener per tree and channel; watches are
  // counted.
  class PoseListener {
   public:
    // t was written; t has watched transforms at or below it.
    virtual void PoseWritten(Transform& t) = 0;
    // Nothing at or below t is watched any more (t may go away soon).
    virtual void PoseUnwatched(Transform& t) = 0;

   protected:
    ~PoseListener() = default;
  };
  static constexpr int kPoseChannels = 2;
  void Watch(PoseListener* listener, int channel = 0);
  void Unwatch(int channel = 0);
  uint32_t OwnWatches(int channel = 0) const { return ownWatches_[channel]; }
  // Watched transforms at or below this one.
  uint32_t WatchedBelow(int channel = 0) const { return uint32_t(watched_ >> (32 * channel)); }
  // The listener's own mark (watchQueued below, beside the other flags, is
  // channel 0's).
  bool& WatchQueued(int channel) { return channel ? watchQueued1_ : watchQueued; }

 private:
  void Touch() {
    ++version_;
    // Both channels' counts in one word: an unwatched write tests once.
    if (watched_) {
      if (uint32_t(watched_)) listeners_[0]->PoseWritten(*this);
      if (watched_ >> 32) listeners_[1]->PoseWritten(*this);
    }
  }
  void NoteShape() { plain_ = localRotation_ == Quat(1, 0, 0, 0) && localScale_ == Vec3(1.0f); }
  void AddWatched(uint32_t n, PoseListener* l, int channel);
  void RemoveWatched(uint32_t n, int channel);
  PoseListener* listeners_[kPoseChannels] = {};
  uint64_t watched_ = 0;  // channel 0 in the low half, channel 1 in the high
  uint32_t ownWatches_[kPoseChannels] = {};
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

 public:
  bool watchQueued = false;  // channel 0's listener's own mark

 private:
  bool watchQueued1_ = false;
  // Unturned and unscaled: mapping a point into it is a subtraction (most
  // groups of objects, a scene's root).
  bool plain_ = true;
  uint64_t version_ = 0;
  static inline uint64_t hierarchyVersion_ = 1;
  friend class SceneObject;
  friend class Engine;
};

}  // namespace engine
