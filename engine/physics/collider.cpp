/*
 * Holds a collider's settings and passes changes on to its physics world. Enabling registers a
 * collider that has no world yet; while it has one, setters, enabling and disabling only mark it
 * dirty. Before that, setters just store their values.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) WorldAccess::Unregister(*world_, this);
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
  // NaN and infinity become 0, and so does -1; there is no upper limit, so 5 stays 5.
  friction_ = std::isfinite(f) ? std::max(0.0f, f) : 0.0f;
  MarkShapeDirty();
}

void Collider::SetBounciness(float b) {
  bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f;
  MarkShapeDirty();
}

RigidBody* Collider::AttachedBody() const {
  // The nearest body decides even when disabled: the search then ends with nullptr instead of
  // trying bodies further up.
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (RigidBody* b = o->Get<RigidBody>()) return b->IsActiveAndEnabled() ? b : nullptr;
  return nullptr;
}

void Collider::MarkShapeDirty() {
  if (world_) WorldAccess::MarkDirty(*world_, this);
}

void Collider::OnEnabled() {
  if (!world_) WorldAccess::Register(PhysicsWorld::Of(GetEngine()), this);
  else WorldAccess::MarkDirty(*world_, this);
}

void Collider::OnDisabled() {
  if (world_) WorldAccess::MarkDirty(*world_, this);
}

void Collider::OnDestroyed() {
  if (world_) WorldAccess::Unregister(*world_, this);
}

}  // namespace engine
