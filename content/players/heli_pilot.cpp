#include "content/players/heli_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/players/flight_plan.h"
#include "content/players/level_session.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicles/helicopter_controller.h"

namespace autoplay {

namespace {

constexpr float kShowWait = 10.0f;
constexpr float kSettleSeconds = 1.5f;

}  // namespace

void PlayHelicopterLevel(LevelSession& s) {
  const content::LevelRecord& L = s.Level();
  if (!s.ClickWhenShown("ObjectiveOkButton", kShowWait)) return;
  if (!FlyRoute(s, L.route)) return;
  s.WaitUntil([] { return false; }, L.timeLimit, "landed, but the level never completed");
}

bool FlyRoute(LevelSession& s, const std::vector<content::RoutePoint>& route) {
  const content::LevelRecord& L = s.Level();
  const std::string name = L.kind == content::LevelKind::CargoHelicopter ? "CargoHelicopter" : "PassengerHelicopter";
  engine::SceneObject* heli = s.Object(name);
  auto* h = heli ? heli->Get<HelicopterController>() : nullptr;
  auto* body = heli ? heli->Get<engine::RigidBody>() : nullptr;
  if (!h || !body) {
    s.SetStuck("\"" + name + "\" has no flight model");
    return false;
  }
  if (!s.WaitUntil([&] { return s.Active(name + "Controls"); }, kShowWait, "the helicopter controls never showed"))
    return false;

  // It is set down a little above the pad: let it settle on its skids
  // first, so the contact that lift-off ends has begun (until then the
  // flight model counts it as on the ground and every press lasts a frame).
  s.WaitFor(kSettleSeconds);

  FlightPlan plan(route);
  s.SetTraceDetail([&] {
    char line[160];
    std::snprintf(line, sizeof line, "phase %d power %.1f stick %.2f%s vel (%.1f %.1f %.1f)",
                  static_cast<int>(plan.CurrentPhase()), h->EngineForce(), h->hMove.y,
                  h->IsOnGround ? " on ground" : "", body->Velocity().x, body->Velocity().y, body->Velocity().z);
    return std::string(line);
  });
  bool touched = false;
  s.WaitUntil([&] { return plan.Done(); }, L.timeLimit, "flying the route", [&] {
    FlightState st;
    st.pos = body->Position();
    st.vel = body->Velocity();
    st.forward = heli->GetTransform().Forward();
    st.power = h->EngineForce();
    st.stick = h->hMove.y;
    st.onGround = h->IsOnGround;
    if (!touched && st.onGround && plan.CurrentPhase() == FlightPlan::Phase::Fly) {
      // Contact in mid-flight: a roof or a wall was in the way.
      touched = true;
      char line[96];
      std::snprintf(line, sizeof line, "touched something in flight at (%.0f, %.0f, %.0f)", st.pos.x, st.pos.y,
                    st.pos.z);
      s.AddRemark(line);
    }
    // On the ground a held button acts for one frame only: keep tapping.
    s.Pointer().Hold(plan.Button(st, kFrameDelta), st.onGround);
  });
  s.Pointer().LetGo();
  s.SetTraceDetail({});
  return true;
}

}  // namespace autoplay
