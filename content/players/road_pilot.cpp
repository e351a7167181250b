#include "content/players/road_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/players/level_session.h"
#include "content/players/route_geometry.h"
#include "engine/core/scene_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/driving_controls.h"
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

// Levels driven with the on-screen wheel instead of the steering buttons.
bool WheelLevel(const content::LevelRecord& L) { return L.index == 1 || L.index == 13; }

// The driver's two thumbs on the on-screen controls: the right one on the
// pedals, the left one on the steering buttons or the wheel. What to do
// comes from a path driver that only works it out (it touches nothing);
// what the thumbs see is the speed and the steering on screen.
class Hands {
 public:
  Hands(LevelSession& s, engine::PathDriver& d, engine::RoadVehicle& car) : s_(s), d_(d), car_(car) {
    controls_ = s.GetEngine().FindFirst<engine::DrivingControls>();
    if (engine::SceneObject* w = s.Object("OnScreenWheel")) wheel_ = w->Get<engine::UiRect>();
  }

  void Frame() {
    const float speed = car_.ForwardSpeed();
    // Pedals: the accelerator while below the wanted speed, the brake
    // while above it; never the brake from a standstill (it reverses).
    std::string pedal = s_.Pointer().Held(kPedalFinger);
    if (d_.WantedBrake() > 0.05f && speed > 0.3f)
      pedal = "Brake";
    else if (d_.WantedThrottle() > 0.12f)
      pedal = "Accelerator";
    else if (d_.WantedThrottle() < 0.02f || pedal == "Brake")
      pedal.clear();
    s_.Pointer().Hold(pedal, false, kPedalFinger);
    if (!controls_) return;
    if (engine::DrivingControls::SteerWithWheel())
      Wheel();
    else
      Buttons();
  }

  // Off the pedals and the steering; the brake until the vehicle stands.
  void Stop() {
    s_.Pointer().LetGo(kSteerFinger);
    s_.WaitUntil([&] { return car_.ForwardSpeed() < 0.3f; }, 8.0f, "stopping",
                 [&] { s_.Pointer().Hold(car_.ForwardSpeed() > 0.3f ? "Brake" : "", false, kPedalFinger); });
    s_.Pointer().LetGo(kPedalFinger);
    grabbed_ = false;
  }

 private:
  // The buttons move the steering at a set rate and it springs back when
  // let go: hold the side it must go to until it is there.
  void Buttons() {
    const float want = d_.WantedSteer(), now = controls_->Steer();
    std::string button;
    if (want > 0.04f && now < want) button = "SteerRight";
    else if (want < -0.04f && now > want) button = "SteerLeft";
    else if (std::fabs(want) <= 0.04f && std::fabs(now) > 0.1f) button = now > 0 ? "SteerLeft" : "SteerRight";
    s_.Pointer().Hold(button, false, kSteerFinger);
  }

  // The wheel: the thumb grabs its rim and slides round the hub towards
  // the angle wanted, a little each frame.
  void Wheel() {
    engine::UiRect* rect = wheel_;
    if (!rect || !rect->Laid()) return;
    const engine::ScreenRect px = rect->ScreenRectPx();
    const engine::Vec2 centre = rect->ScreenCenter();
    const float radius = px.height * 0.4f;
    if (!grabbed_) {
      std::string why;
      if (!s_.Pointer().Grab("OnScreenWheel", {0, -0.4f}, kSteerFinger, why)) {
        engine::Log::Warning("autoplay: cannot grab the wheel: " + why);
        return;
      }
      grabbed_ = true;
      fingerAngle_ = 0;  // on top of the rim
      return;
    }
    const float error = d_.WantedSteer() * controls_->maxWheelAngle - controls_->WheelAngle();
    fingerAngle_ += std::clamp(error, -40.0f, 40.0f);
    const float rad = glm::radians(fingerAngle_);
    s_.Pointer().Slide(kSteerFinger, centre + engine::Vec2{radius * std::sin(rad), -radius * std::cos(rad)});
  }

  LevelSession& s_;
  engine::PathDriver& d_;
  engine::RoadVehicle& car_;
  engine::DrivingControls* controls_ = nullptr;
  engine::UiRect* wheel_ = nullptr;
  bool grabbed_ = false;
  float fingerAngle_ = 0;
};

bool Drive(LevelSession& s, engine::SceneObject& vehicle, std::vector<engine::Vec3> leg, LegLog& log) {
  auto& d = DriverOf(vehicle);
  d.applyInput = false;
  d.cruiseKmh = CruiseKmh(s.Level().family);
  d.cornerKmh = kCornerKmh;
  // The points lie at the height the vehicle rides at, so the driver's
  // distances are the ones over the road; close together, so its aim
  // point (the first one beyond reach) follows the bends of the leg.
  const engine::Vec3 from = vehicle.GetTransform().Position();
  for (auto& p : leg) p.y = from.y;
  d.SetPath(Densify(from, leg, kPointSpacing));
  d.SetEnabled(true);
  auto* car = vehicle.Get<engine::RoadVehicle>();
  if (!car) return false;
  Hands hands(s, d, *car);
  auto* controls = s.GetEngine().FindFirst<engine::DrivingControls>();
  s.SetTraceDetail([&] {
    char line[160];
    std::snprintf(line, sizeof line, "want steer %.2f throttle %.2f; on screen steer %.2f wheel %.0f%s, %s / %s",
                  d.WantedSteer(), d.WantedThrottle(), controls ? controls->Steer() : 0.0f,
                  controls ? controls->WheelAngle() : 0.0f, controls && controls->WheelHeld() ? " held" : "",
                  s.Pointer().Held(kPedalFinger).c_str(), s.Pointer().Held(kSteerFinger).c_str());
    return std::string(line);
  });
  const engine::Vec3 end = leg.back();
  const bool ok = s.WaitUntil(
      [&] { return d.Arrived() || AtEnd(vehicle, end); }, s.Level().timeLimit,
      "on the way to (" + std::to_string(static_cast<int>(end.x)) + ", " + std::to_string(static_cast<int>(end.z)) +
          ")",
      [&] {
        log.Watch(vehicle.GetTransform().Position(), from, leg);
        hands.Frame();
      });
  if (s.Outcome() == Result::Playing) hands.Stop();
  s.SetTraceDetail({});
  d.SetEnabled(false);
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
  if (WheelLevel(L) && !engine::DrivingControls::SteerWithWheel()) {
    // The switch under the steering changes the buttons for the wheel.
    std::string why;
    if (!s.Pointer().Click("LandControlSwitch", why)) {
      s.SetStuck("the steering switch cannot be pressed: " + why);
      return;
    }
    if (!s.WaitUntil([&] { return s.Active("OnScreenWheel"); }, kShowWait, "the steering wheel never showed"))
      return;
  }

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
  std::snprintf(line, sizeof line, "%d pedal presses, %d %s", s.Pointer().Presses(kPedalFinger),
                s.Pointer().Presses(kSteerFinger),
                WheelLevel(L) ? "grabs of the wheel" : "steering presses");
  s.AddRemark(line);
  if (log.leftRoad) {
    std::snprintf(line, sizeof line, "left the carriageway at (%.0f, %.0f)", log.leftAt.x, log.leftAt.y);
    s.AddRemark(line);
  }

  if (L.hasBoarding && !s.ClickWhenShown("DropDoorOpenBtn", kShowWait)) return;
  s.WaitUntil([] { return false; }, L.timeLimit, "the level never completed");
}

}  // namespace autoplay
