/*
 * Flattens the pose and motion of the object tagged "Player" into a list of floats. Without an
 * engine or such an object, both outputs keep their old contents.
 */
#include "content/scenes/gameplay/vehicle_state.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace content {

bool PlayerVehicleState(std::vector<float>& state, engine::Vec3& position) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  engine::SceneObject* p = e ? e->FindByTag("Player") : nullptr;
  if (!p) return false;
  const engine::Transform& t = p->GetTransform();
  position = t.Position();
  const engine::Quat q = t.Rotation();
  // Replaces earlier contents: seven floats, with the quaternion's w first.
  state.assign({position.x, position.y, position.z, q.w, q.x, q.y, q.z});
  if (auto* body = p->Get<engine::RigidBody>()) {
    const engine::Vec3 v = body->Velocity(), w = body->AngularVelocity();
    // A rigid body adds six more, making 13.
    state.insert(state.end(), {v.x, v.y, v.z, w.x, w.y, w.z});
  }
  return true;
}

}  // namespace content
