#include "content/autoplay/road_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/autoplay/level_session.h"
#include "content/autoplay/route_geometry.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/path_driver.h"
#include "engine/vehicle/road_vehicle.h"

namespace autoplay {

namespace {

// Boarding, the pickup cut-scene and a switch each take some seconds of
// their own; these bound the waits so a level that hangs reports where.
constexpr float kShowWait = 10.0f;
constexpr float kBoardingWait = 90.0f;
constexpr float kCutSceneWait = 60.0f;

constexpr float kCornerKmh = 12.0f;
constexpr float kPointSpacing = 2.0f;
// The vehicle's centre may cut a junction's inner corner by this much.
constexpr float kRoadSlack = 1.0f;

// How well the legs were followed: the widest miss, and where the vehicle
// first left the carriageway, if it did.
struct LegLog {
  float worst = 0;
  bool leftRoad = false;
  engine::Vec2 leftAt{0};
  void Watch(engine::Vec3 p, engine::Vec3 from, const std::vector<engine::Vec3>& leg) {
    worst = std::max(worst, DistanceToLeg(p, from, leg));
    if (!leftRoad && !content::ShippedCity().OnRoad({p.x, p.z}, -kRoadSlack)) {
      leftRoad = true;
      leftAt = {p.x, p.z};
    }
  }
};

bool Controllable(engine::SceneObject* v) {
  auto* car = v ? v->Get<engine::RoadVehicle>() : nullptr;
  return car && v->ActiveInHierarchy() && car->CanBeControlled();
}

bool ControlsShown(LevelSession& s) { return s.Active("LandControls"); }

engine::PathDriver& DriverOf(engine::SceneObject& v) {
  if (auto* d = v.Get<engine::PathDriver>()) return *d;
  return v.Add<engine::PathDriver>();
}

// Cruising speeds by family: the jeep is quick, the trailer is long.
float CruiseKmh(const std::string& family) {
  if (family == "jeep") return 60.0f;
  if (family == "trailerTruck") return 40.0f;
  return 45.0f;
}

// Past the end point, or close beside it: the driver's own arrival test is
// three-dimensional and tight, and a vehicle that slid past would drive on.
bool AtEnd(const engine::SceneObject& vehicle, engine::Vec3 end) {
  const engine::Transform& t = vehicle.GetTransform();
  const engine::Vec3 to = end - t.Position();
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  const engine::Vec3 f = t.Forward();
  return flat < 1.0f || (flat < 6.0f && f.x * to.x + f.z * to.z < 0);
}

// Brakes on, through the same input as the pedals.
void HoldStill(engine::SceneObject& vehicle) {
  if (auto* d = vehicle.Get<engine::PathDriver>()) d->SetEnabled(false);
  if (auto* car = vehicle.Get<engine::RoadVehicle>()) {
    car->SetThrottle(0);
    car->SetSteer(0);
    car->SetBrake(1);
  }
}

bool Drive(LevelSession& s, engine::SceneObject& vehicle, std::vector<engine::Vec3> leg, LegLog& log) {
  auto& d = DriverOf(vehicle);
  d.cruiseKmh = CruiseKmh(s.Level().family);
  d.cornerKmh = kCornerKmh;
  // The points lie at the height the vehicle rides at, so the driver's
  // distances are the ones over the road; close together, so its aim
  // point (the first one beyond reach) follows the bends of the leg.
  const engine::Vec3 from = vehicle.GetTransform().Position();
  for (auto& p : leg) p.y = from.y;
  d.SetPath(Densify(from, leg, kPointSpacing));
  d.SetEnabled(true);
  const engine::Vec3 end = leg.back();
  const bool ok = s.WaitUntil(
      [&] { return d.Arrived() || AtEnd(vehicle, end); }, s.Level().timeLimit,
      "on the way to (" + std::to_string(static_cast<int>(end.x)) + ", " + std::to_string(static_cast<int>(end.z)) +
          ")",
      [&] { log.Watch(vehicle.GetTransform().Position(), from, leg); });
  HoldStill(vehicle);
  return ok;
}

// What the zone at a dwell point does once the time is up.
void AfterDwell(LevelSession& s, const content::RoutePoint& p, bool last) {
  const content::LevelRecord& L = s.Level();
  const engine::Vec2 at{p.pos.x, p.pos.z};
  if (L.pickupZone.present && L.pickupZone.Contains(at, 1.0f)) {
    // The cut-scene takes the controls away and gives them back when done.
    s.WaitUntil([&] { return !ControlsShown(s); }, p.dwell + 3.0f, "the pickup point never started its scene");
    s.WaitUntil([&] { return ControlsShown(s); }, kCutSceneWait, "the pickup scene never gave the controls back");
  } else if (L.switchZone.present && L.switchZone.Contains(at, 1.0f)) {
    engine::SceneObject* next = s.Object(L.switchVehicle);
    s.WaitUntil([&] { return Controllable(next); }, p.dwell + 3.0f,
                "the switch bay never handed over \"" + L.switchVehicle + "\"");
  } else if (!last) {
    s.WaitFor(p.dwell);
  }
}

}  // namespace

void PlayRoadLevel(LevelSession& s) {
  const content::LevelRecord& L = s.Level();
  if (!s.ClickWhenShown("ObjectiveOkButton", kShowWait)) return;

  if (L.hasBoarding) {
    if (!s.ClickWhenShown("PickDoorOpenBtn", kShowWait)) return;
    if (!s.WaitUntil([&] { return ControlsShown(s); }, kBoardingWait, "the passengers never finished boarding"))
      return;
  }

  engine::SceneObject* vehicle = s.Object(L.vehicle);
  if (!s.WaitUntil([&] { return Controllable(vehicle); }, kShowWait, "\"" + L.vehicle + "\" is not controllable"))
    return;

  std::vector<engine::Vec3> leg;
  LegLog log;
  for (size_t i = 1; i < L.route.size(); ++i) {
    const content::RoutePoint& p = L.route[i];
    const bool last = i + 1 == L.route.size();
    if (p.restart) {
      // The switched vehicle carries on from the start pose.
      vehicle = s.Object(L.switchVehicle);
      if (!s.WaitUntil([&] { return Controllable(vehicle) && ControlsShown(s); }, kShowWait,
                       "\"" + L.switchVehicle + "\" is not controllable after the switch"))
        return;
      leg.clear();
      continue;
    }
    leg.push_back(p.pos);
    if (p.dwell <= 0 && !last) continue;
    if (!vehicle || !Drive(s, *vehicle, leg, log)) return;
    leg.clear();
    AfterDwell(s, p, last);
    if (s.Outcome() != Result::Playing) return;
  }

  char line[160];
  std::snprintf(line, sizeof line, "widest miss of the route %.1f m", log.worst);
  s.AddRemark(line);
  if (log.leftRoad) {
    std::snprintf(line, sizeof line, "left the carriageway at (%.0f, %.0f)", log.leftAt.x, log.leftAt.y);
    s.AddRemark(line);
  }

  if (L.hasBoarding && !s.ClickWhenShown("DropDoorOpenBtn", kShowWait)) return;
  s.WaitUntil([] { return false; }, L.timeLimit, "the level never completed");
}

}  // namespace autoplay
