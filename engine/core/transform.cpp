#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  // Refuse cycles: a transform cannot become a child of its own descendant.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  NoteHierarchyChanged();
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    for (int c = 0; c < kPoseChannels; ++c)
      if (WatchedBelow(c)) parent_->RemoveWatched(WatchedBelow(c), c);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    for (int c = 0; c < kPoseChannels; ++c)
      if (WatchedBelow(c)) parent_->AddWatched(WatchedBelow(c), listeners_[c], c);
  }
  if (keepWorldPose) {
    SetPositionAndRotation(wp, wr);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
    NoteShape();
  }
  Touch();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  NoteShape();
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  NoteShape();
  Touch();
}

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

Mat4 Transform::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::LossyScale() const {
  // Multiplied axis by axis, without regard to the rotations in between.
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(const Quat& q) {
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * glm::normalize(q) : q);
  NoteShape();
  Touch();
}

// One write for both: watchers hear of it once.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * glm::normalize(q) : q);
  NoteShape();
  Touch();
}

// Scale, rotate, translate, up the chain: the world matrix's product
// without building (or inverting) a matrix per ancestor; positions are read
// and written every frame by much of the game.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  // With scale 2, position (1,0,0) and no rotation, (1,0,0) maps to (3,0,0).
  const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Most groups (a city's traffic, a scene's root) stand unturned and unscaled.
  if (plain_) return p - localPosition_;
  const Vec3 q = glm::conjugate(localRotation_) * (p - localPosition_);
  // A flattened axis has no inverse; it maps to 0 on that axis.
  return {localScale_.x != 0 ? q.x / localScale_.x : 0.0f, localScale_.y != 0 ? q.y / localScale_.y : 0.0f,
          localScale_.z != 0 ? q.z / localScale_.z : 0.0f};
}

void Transform::Rotate(const Vec3& degrees, bool selfSpace) {
  Quat r = FromEuler(degrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (selfSpace)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::Translate(const Vec3& offset, bool selfSpace) {
  SetPosition(Position() + (selfSpace ? Rotation() * offset : offset));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  // A target at the same place gives no direction, so the rotation stays.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

uint64_t Transform::Version() const {
  uint64_t v = version_;
  // Adding the ancestors' versions lets a change further up show in each descendant.
  for (Transform* p = parent_; p; p = p->parent_) v += p->version_;
  return v;
}

void Transform::AddWatched(uint32_t n, PoseListener* l, int channel) {
  for (Transform* t = this; t; t = t->parent_) {
    t->watched_ += uint64_t(n) << (32 * channel);
    t->listeners_[channel] = l;
  }
}

void Transform::RemoveWatched(uint32_t n, int channel) {
  for (Transform* t = this; t; t = t->parent_) {
    t->watched_ -= uint64_t(n) << (32 * channel);
    if (t->WatchedBelow(channel) == 0 && t->WatchQueued(channel)) t->listeners_[channel]->PoseUnwatched(*t);
  }
}

void Transform::Watch(PoseListener* listener, int channel) {
  ++ownWatches_[channel];
  AddWatched(1, listener, channel);
}

void Transform::Unwatch(int channel) {
  if (ownWatches_[channel] == 0) return;
  --ownWatches_[channel];
  RemoveWatched(1, channel);
}

}  // namespace engine
