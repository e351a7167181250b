/*
 * Turns the state of the level, the vehicle and the driving controls into what the screen shows,
 * mostly by polling once a frame. Touches on the wheel go to the shared driving controls, and the
 * angle is read back from them, so the widget keeps no angle of its own. The HUD frame runs in a
 * fixed order: targets, clock, speed, height, then the leading target with its distance and arrow.
 * Later steps use the vehicle, velocity and target found by earlier ones.
 */
#include "content/scenes/gameplay/gameplay_hud.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/gameplay/game_play_controller.h"
#include "game/navaids/map_point.h"
#include "game/vehicles/land_car_controller.h"
#include "game/vehicles/steering_wheel_rotation.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// ------------------------------------------------------------------ wheel

Vec2 UiSteeringWheel::Centre() const {
  engine::UiRect* r = Rect();
  return r ? r->ScreenCenter() : Vec2{0, 0};
}

// The hub's position is handed over only here; drags send the finger alone.
void UiSteeringWheel::DoPointerDown(Vec2 screenPos) {
  if (controls) controls->WheelGrab(screenPos, Centre());
}

void UiSteeringWheel::PointerDrag(Vec2 screenPos) {
  if (controls) controls->WheelDrag(screenPos);
}

void UiSteeringWheel::DoPointerUp(Vec2) {
  if (controls) controls->WheelRelease();
}

// A cancelled touch ends the grab as a lifted finger does, otherwise the controls would never be
// told to let go.
void UiSteeringWheel::DoCancel() {
  if (controls) controls->WheelRelease();
}

void UiSteeringWheel::OnFrame() {
  if (!controls) return;
  // The lock is the cockpit wheel's: found again only when the vehicle changes.
  auto usable = [](SceneObject* o) {
    auto* car = o ? o->Get<engine::RoadVehicle>() : nullptr;
    return car && o->ActiveInHierarchy() && car->CanBeControlled();
  };
  // While no vehicle is usable the search repeats each frame, so a vehicle that becomes
  // controllable later is still picked up.
  if (!usable(vehicle_.Get())) {
    vehicle_.Reset();
    for (engine::RoadVehicle* car : GetEngine().FindAll<engine::RoadVehicle>())
      if (usable(&car->Object())) vehicle_ = &car->Object();
    // A vehicle without a cockpit wheel leaves the previous lock in place.
    if (SceneObject* v = vehicle_.Get())
      if (auto* cockpit = v->Get<SteeringWheelRotation>())
        controls->maxWheelAngle = cockpit->lowSpeedSteerAngle * SteeringWheelRotation::kWheelRatio;
  }
  const float a = controls->WheelAngle();
  if (engine::UiImage* f = face.Get()) f->rotation = a;
  const size_t n = knobs.size();
  for (size_t k = 0; k < n; ++k) {
    engine::UiRect* knob = knobs[k].Get();
    if (!knob) continue;
    // Angles run clockwise from the top, with y pointing down. With four knobs and the wheel at
    // rest, knob 1 is at 90 degrees and lands at (rimRadius, 0), on the right.
    const float rad = glm::radians(a + 360.0f * static_cast<float>(k) / static_cast<float>(n));
    knob->position = {rimRadius * std::sin(rad), -rimRadius * std::cos(rad)};
  }
}

void SteerModeView::OnFrame() {
  const bool useWheel = engine::DrivingControls::SteerWithWheel();
  if (SceneObject* w = wheel.Get(); w && w->ActiveSelf() != useWheel) w->SetActive(useWheel);
  if (SceneObject* b = buttons.Get(); b && b->ActiveSelf() == useWheel) b->SetActive(!useWheel);
}

// ------------------------------------------------------------------ HUD

std::string GameplayHud::FormatClock(float seconds) {
  // Cuts the fraction off and holds negative times at zero. Minutes do not roll over into hours:
  // 3600 seconds gives "60:00".
  const int s = std::max(0, static_cast<int>(seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

// On land levels the vehicle comes from the land car controller, on the others from the level
// itself. Null until the level info is there, so callers must check.
SceneObject* GameplayHud::Vehicle() const {
  const LevelInfo* level = controller ? controller->CurrentLevelInfo() : nullptr;
  if (!level) return nullptr;
  if (level->Kind() == LevelKind::LandVehicle) return landCars ? landCars->CurrentVehicle.Get() : nullptr;
  return level->Vehicle.Get();
}

SceneObject* GameplayHud::CurrentTarget() const {
  return current_ < targets_.size() ? targets_[current_].Get() : nullptr;
}

void GameplayHud::CollectTargets() {
  const LevelInfo* level = controller ? controller->CurrentLevelInfo() : nullptr;
  // Returning before the flag is set makes the next frame try again. Once the items exist the list
  // is filled a single time, and its order is the order in which targets lead.
  if (!level || !level->LevelItems) return;
  collected_ = true;
  for (MapPoint* p : level->LevelItems->GetAllInChildren<MapPoint>()) targets_.emplace_back(&p->Object());
}

void MinimapFrame::OnLateFrame() {
  engine::Camera* cam = camera.Get();
  auto* rect = Object().Get<engine::UiRect>();
  const float sw = static_cast<float>(engine::Platform::ScreenWidth());
  const float sh = static_cast<float>(engine::Platform::ScreenHeight());
  if (!cam || !rect || !rect->Laid() || sw <= 0 || sh <= 0) return;
  const engine::ScreenRect r = rect->ScreenRectPx();
  // The viewport is in fractions of the screen: a rect 320 pixels wide on a 1280 pixel screen
  // gives a width of 0.25.
  cam->viewport = {r.x / sw, r.y / sh, r.width / sw, r.height / sh};
}

void GameplayHud::OnFrame() {
  if (!collected_) CollectTargets();
  const LevelInfo* level = controller ? controller->CurrentLevelInfo() : nullptr;
  const bool heli = level && (level->Kind() == LevelKind::CargoHelicopter ||
                              level->Kind() == LevelKind::PassengerHelicopter);
  const bool ended = (completeScreen && completeScreen->ActiveInHierarchy()) ||
                     (failScreen && failScreen->ActiveInHierarchy());
  if (!ended) elapsed_ += engine::Time::delta;
  char buf[96];
  // Compares whole seconds, cut off the same way as in FormatClock, so both texts are written
  // about once a second. The starting value matches no real time, so "0:00" is written on the
  // first frame.
  if (const int s = std::max(0, static_cast<int>(elapsed_)); s != clockShown_) {
    clockShown_ = s;
    const std::string shown = FormatClock(elapsed_);
    if (clock) clock->SetText("时间 Time " + shown);
    if (completeTime) completeTime->SetText("用时 Time " + shown);
  }

  SceneObject* v = Vehicle();
  auto* body = v ? v->Get<engine::RigidBody>() : nullptr;
  const Vec3 vel = body ? body->Velocity() : Vec3{0.0f};
  if (speedPanel && speedPanel->ActiveSelf() != (v && !heli)) speedPanel->SetActive(v && !heli);
  if (speed && v && !heli) {
    // The value the cockpit wheel's shake reads; "R" while in reverse gear.
    auto* road = v->Get<engine::RoadVehicle>();
    const bool reversing = road && road->Gear() < 0;
    // Metres per second to km/h: 10 m/s shows as 36. The full velocity counts, vertical motion
    // included.
    const int kmh = static_cast<int>(std::lround(glm::length(vel) * 3.6f));
    // Written only when it changes: a text set again is measured again.
    if (kmh != speedShown_ || reversing != reverseShown_) {
      speedShown_ = kmh;
      reverseShown_ = reversing;
      std::snprintf(buf, sizeof buf, reversing ? "R  %d km/h" : "%d km/h", kmh);
      speed->SetText(buf);
    }
  }

  // Height over whatever lies below, and the mark it casts there.
  bool below = false;
  engine::RaycastHit hit;
  if (heli && v) {
    engine::RaycastOptions opt;
    // The ray starts at the helicopter's own position, so its body must be left out or the ray
    // could hit it first.
    opt.ignore = body;
    below = engine::PhysicsWorld::Of(GetEngine())
                .Raycast(v->GetTransform().Position(), {0, -1, 0}, 400.0f, &hit, opt);
  }
  if (altitudePanel && altitudePanel->ActiveSelf() != heli) altitudePanel->SetActive(heli);
  if (altitude && heli) {
    // With nothing hit within 400 m the height falls back to the world y.
    const float h = below ? hit.distance : v ? v->GetTransform().Position().y : 0.0f;
    const float climb = vel.y;
    std::snprintf(buf, sizeof buf, "高度 Height %.0f m  %s %.1f m/s", h, climb >= 0 ? "▲" : "▼", std::fabs(climb));
    altitude->SetText(buf);
  }
  if (SceneObject* s = shadow.Get()) {
    if (s->ActiveSelf() != below) s->SetActive(below);
    // Lifted slightly so the mark does not flicker against the surface it lies on.
    if (below) s->GetTransform().SetPosition(hit.point + Vec3{0, 0.08f, 0});
  }

  // The target that leads: the first one not yet reached.
  if (v) {
    const Vec3 p = v->GetTransform().Position();
    // Stops at the last target, which goes on leading even when reached. Several targets close
    // together can be passed in one frame. Height is left out, so a helicopter reaches a target by
    // flying over it.
    while (current_ + 1 < targets_.size() && targets_[current_]) {
      const Vec3 t = targets_[current_]->GetTransform().Position();
      if (std::hypot(t.x - p.x, t.z - p.z) >= kReachedMetres) break;
      ++current_;
    }
  }
  SceneObject* target = CurrentTarget();
  Vec3 flat{0.0f};
  if (v && target) {
    const Vec3 d = target->GetTransform().Position() - v->GetTransform().Position();
    flat = {d.x, 0.0f, d.z};
  }
  const float metres = glm::length(flat);
  targetMetres_ = v && target ? metres : 0.0f;
  if (distance) {
    // The -1 differs from the starting value, so a first frame without a target still clears the
    // label.
    const int shown = target && v ? static_cast<int>(std::lround(metres)) : -1;  // -1: none
    if (shown != distanceShown_) {
      distanceShown_ = shown;
      if (shown >= 0) {
        std::snprintf(buf, sizeof buf, "目标 Target %d m", shown);
        distance->SetText(buf);
      } else {
        distance->SetText("");
      }
    }
  }
  if (SceneObject* g = guide.Get()) {
    // The one metre limit also keeps the division by metres below away from zero.
    const bool show = v && target && !ended && metres > 1.0f;
    if (g->ActiveSelf() != show) g->SetActive(show);
    if (show) {
      // A little ahead of the vehicle on the way to the target, low enough
      // for the chase camera to see it over the roof.
      const Vec3 dir = flat / metres;
      g->GetTransform().SetPosition(v->GetTransform().Position() + dir * (heli ? 9.0f : 7.0f) +
                                    Vec3{0, heli ? -1.0f : 4.6f, 0});
      g->GetTransform().SetRotation(engine::LookRotation(flat / metres));
    }
  }

  if (parkingSeconds && parkingRing) {
    // The ring fills over five seconds: at 0.5 there are 2.5 s left, shown as 3. Taking off 0.001
    // before rounding up keeps a float error such as 3.0001 from showing 4.
    const float left = 5.0f * (1.0f - parkingRing->FillAmount());
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left - 0.001f)));
    if (seconds != parkingShown_) {
      parkingShown_ = seconds;
      std::snprintf(buf, sizeof buf, "%d", seconds);
      parkingSeconds->SetText(buf);
    }
  }
}

}  // namespace content
