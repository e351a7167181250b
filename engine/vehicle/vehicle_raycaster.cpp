#include "engine/vehicle/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/not_drivable.h"

namespace engine {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  const Vec3 f = FromBt(from);
  const Vec3 d = FromBt(to) - f;
  const float len = glm::length(d);
  RaycastHit hit;
  RaycastOptions options;
  options.ignore = &chassis_;
  options.passThrough = [](const Collider& c) { return c.Object().Get<NotDrivable>() != nullptr; };
  // Inside the step: the world is already in sync.
  if (!world_.RaycastNow(f, d, len, &hit, options)) return nullptr;
  // Every object of the world is a rigid body (static ones weigh nothing),
  // which the wheel friction needs as its ground.
  const btRigidBody* ground = btRigidBody::upcast(hit.native);
  if (!ground) return nullptr;
  result.m_hitPointInWorld = ToBt(hit.point);
  result.m_hitNormalInWorld = ToBt(hit.normal);
  result.m_distFraction = hit.distance / len;
  return const_cast<btRigidBody*>(ground);
}

}  // namespace engine
