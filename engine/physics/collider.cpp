/*
 * Keeps a collider's surface settings and tells the physics world when they change, by marking the
 * collider dirty rather than rebuilding anything here. Registration happens on first enable and is
 * kept through disabling, which only marks the collider dirty; destruction ends it.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::SetTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  MarkShapeDirty();
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  MarkShapeDirty();
}

void Collider::SetFriction(float f) {
  friction_ = std::isfinite(f) ? std::max(0.0f, f) : 0.0f;
  MarkShapeDirty();
}

void Collider::SetBounciness(float b) {
  bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f;
  MarkShapeDirty();
}

RigidBody* Collider::AttachedBody() const {
  // The nearest body decides even when it is inactive: the result is then nullptr, and a body
  // further up is not considered.
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (RigidBody* b = o->Get<RigidBody>()) return b->IsActiveAndEnabled() ? b : nullptr;
  return nullptr;
}

void Collider::MarkShapeDirty() {
  if (world_) world_->MarkDirty(this);
}

void Collider::OnEnabled() {
  if (!world_) PhysicsWorld::Of(GetEngine()).Register(this);
  else world_->MarkDirty(this);
}

void Collider::OnDisabled() {
  if (world_) world_->MarkDirty(this);
}

void Collider::OnDestroyed() {
  if (world_) world_->Unregister(this);
}

}  // namespace engine
