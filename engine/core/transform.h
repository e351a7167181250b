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
  // poll every object. One listener per tree; watches are counted.
  class PoseListener {
   public:
    // t was written; t has watched transforms at or below it.
    virtual void PoseWritten(Transform& t) = 0;
    // Nothing at or below t is watched any more (t may go away soon).
    virtual void PoseUnwatched(Transform& t) = 0;

   protected:
    ~PoseListener() = default;
  };
  void Watch(PoseListener* listener);
  void Unwatch();
  uint32_t OwnWatches() const { return ownWatches_; }
  // Watched transforms at or below this one.
  uint32_t WatchedBelow() const { return watched_; }
  // bool watchQueued (below, beside the other flags): the listener's own mark.

 private:
  void Touch() {
    ++version_;
    if (watched_) listener_->PoseWritten(*this);
  }
  void NoteShape() { plain_ = localRotation_ == Quat(1, 0, 0, 0) && localScale_ == Vec3(1.0f); }
  void AddWatched(uint32_t n, PoseListener* l);
  void RemoveWatched(uint32_t n);
  PoseListener* listener_ = nullptr;
  uint32_t watched_ = 0;
  uint32_t ownWatches_ = 0;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

 public:
  bool watchQueued = false;  // the listener's own mark

 private:
  // Unturned and unscaled: mapping a point into it is a subtraction (most
  // groups of objects, a scene's root).
  bool plain_ = true;
  uint64_t version_ = 0;
  static inline uint64_t hierarchyVersion_ = 1;
  friend class SceneObject;
  friend class Engine;
};

}  // namespace engine
