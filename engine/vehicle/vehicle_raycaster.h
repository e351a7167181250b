// The wheels' ground rays: through the physics world, skipping zones, the
// vehicle's own body and what is marked NotDrivable. Internal to the vehicle package.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace engine {

class PhysicsWorld;
class RigidBody;

class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(PhysicsWorld& world, RigidBody& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  PhysicsWorld& world_;
  RigidBody& chassis_;
};

}  // namespace engine
