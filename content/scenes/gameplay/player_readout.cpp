/*
 * Reports the state of the vehicle in play and can turn it onto its roof. Both functions reach the
 * vehicle through the GameplayHud and, when there is none, return false with the reason in why.
 */
#include "content/scenes/gameplay/player_readout.h"

#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/vehicles/helicopter_controller.h"

namespace content {

// On failure out is left untouched. A vehicle that is neither helicopter nor road vehicle keeps
// the caller's grounded value.
bool ReadPlayer(engine::Engine& engine, PlayerReadout& out, std::string& why) {
  GameplayHud* hud = engine.FindFirst<GameplayHud>();
  engine::SceneObject* v = hud ? hud->Vehicle() : nullptr;
  if (!v) {
    why = hud ? "the level has no vehicle in use" : "no level is being played";
    return false;
  }
  const engine::Transform& t = v->GetTransform();
  engine::RigidBody* body = v->Get<engine::RigidBody>();
  out.name = v->Name();
  out.position = t.Position();
  // Metres per second to km/h: 10 becomes 36.
  out.speedKmh = body ? glm::length(body->Velocity()) * 3.6f : 0.0f;
  // 1 is upright, 0 on its side, -1 on its roof.
  out.upright = glm::dot(t.Up(), engine::Vec3(0, 1, 0));
  engine::RaycastOptions opt;
  // The ray starts inside the vehicle, so its own body must not count as ground.
  opt.ignore = body;
  engine::RaycastHit hit;
  out.height = engine::PhysicsWorld::Of(engine).Raycast(out.position, {0, -1, 0}, 1000.0f, &hit, opt)
                   ? hit.distance
                   : out.position.y;
  if (auto* heli = v->Get<HelicopterController>())
    out.grounded = heli->IsOnGround;
  else if (auto* car = v->Get<engine::RoadVehicle>())
    out.grounded = car->WheelsOnGround() > 0;
  out.targetMetres = hud->TargetMetres();
  return true;
}

bool OverturnPlayer(engine::Engine& engine, std::string& why) {
  GameplayHud* hud = engine.FindFirst<GameplayHud>();
  engine::SceneObject* v = hud ? hud->Vehicle() : nullptr;
  engine::RigidBody* body = v ? v->Get<engine::RigidBody>() : nullptr;
  if (!body) {
    why = hud ? "the level has no vehicle in use" : "no level is being played";
    return false;
  }
  const engine::Vec3 e = v->GetTransform().EulerAngles();
  // Lifted first so that the roof has room when the body turns over.
  body->SetPosition(body->Position() + engine::Vec3(0, 1.5f, 0));
  body->SetRotation(engine::FromEuler({0, e.y + 25.0f, 180}));
  // Clearing both velocities keeps earlier motion from carrying on after the turn.
  body->SetVelocity(engine::Vec3(0));
  body->SetAngularVelocity(engine::Vec3(0));
  return true;
}

}  // namespace content
