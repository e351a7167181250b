/*
 * Turns the live scene into a snapshot of what shows on screen. Read starts from a fresh view and
 * fills it in stages: controls and dialog, the HUD's texts, then the arrow and the streets in the
 * vehicle's own frame. It returns early when the HUD, the vehicle or a usable heading is lacking,
 * so the later fields keep their defaults and callers must check the optionals.
 */
#include "content/players/screen_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/levels/level_data.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_text.h"

namespace autoplay {

namespace {

// The first number in a text ("目标 Target 123 m" -> 123).
std::optional<float> NumberIn(const std::string& text, size_t from = 0) {
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    // A minus counts only right before a digit, so a lone dash is skipped.
    if ((c >= '0' && c <= '9') || (c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')) {
      float v = 0;
      if (std::sscanf(text.c_str() + i, "%f", &v) == 1) return v;
    }
  }
  return std::nullopt;
}

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

const char* const kButtons[] = {"PickDoorOpenBtn", "DropDoorOpenBtn", "ObjectiveOkButton", "LandControlSwitch",
                                "SteerLeft",       "SteerRight",      "Accelerator",       "Brake"};

}  // namespace

bool ScreenView::Shows(const std::string& button) const {
  for (const char* b : buttons)
    if (button == b) return true;
  return false;
}

engine::SceneObject* ScreenReader::Find(const char* name) {
  engine::Ref<engine::SceneObject>& r = found_[name];
  // A name not found yet is searched for again on the next call.
  if (!r) r = engine_.FindByNameIncludingInactive(name);
  return r.Get();
}

std::optional<engine::Vec2> ScreenView::Target() const {
  if (!targetMetres || !arrowDegrees) return std::nullopt;
  const float a = glm::radians(*arrowDegrees);
  // Sine goes to the right and cosine ahead: 50 m at 90 degrees gives about (50, 0).
  return engine::Vec2{std::sin(a), std::cos(a)} * *targetMetres;
}

ScreenView ScreenReader::Read() {
  ScreenView v;
  if (!hud_) hud_ = engine_.FindFirst<content::GameplayHud>();
  content::GameplayHud* hud = hud_.Get();
  for (const char* b : kButtons)
    if (Shown(Find(b))) v.buttons.push_back(b);
  v.helicopter = Shown(Find("CargoHelicopterControls")) || Shown(Find("PassengerHelicopterControls"));
  v.playing = v.helicopter || Shown(Find("LandControls"));
  v.wheelShown = Shown(Find("OnScreenWheel"));
  if (v.Shows("ObjectiveOkButton"))
    if (engine::SceneObject* o = Find("ObjectiveText"))
      if (auto* t = o->Get<engine::UiText>()) v.objective = t->text;
  if (!hud) return v;

  auto text = [](const engine::Ref<engine::UiText>& t) -> std::string {
    return t && t->Object().ActiveInHierarchy() ? t->text : std::string();
  };
  const std::string distance = text(hud->distance);
  if (!distance.empty()) v.targetMetres = NumberIn(distance);
  if (hud->speedPanel && hud->speedPanel->ActiveInHierarchy()) v.speedKmh = NumberIn(text(hud->speed));
  if (hud->altitudePanel && hud->altitudePanel->ActiveInHierarchy()) {
    const std::string alt = text(hud->altitude);
    v.heightMetres = NumberIn(alt);
    // "高度 Height 12 m  ▲ 1.5 m/s": the second number, signed by the arrow.
    const size_t m = alt.find(" m ");
    if (m != std::string::npos) {
      // The search starts just past the height's unit, so "12 m  ▼ 1.5 m/s" yields 1.5 and not 12,
      // and the down arrow makes it -1.5.
      if (auto c = NumberIn(alt, m + 2)) v.climb = alt.find("▼") != std::string::npos ? -*c : *c;
    }
  }
  v.ringShown = hud->parkingRing && hud->parkingRing->Object().ActiveInHierarchy();

  engine::SceneObject* car = hud->Vehicle();
  if (!car) return v;
  const engine::Transform& t = car->GetTransform();
  if (auto* body = car->Get<engine::RigidBody>()) v.rollingBack = glm::dot(body->Velocity(), t.Forward()) < -0.2f;
  engine::Vec3 f = t.Forward();
  f.y = 0;
  // A nose pointing straight up or down has no heading, and normalizing it would divide by almost
  // zero.
  if (glm::length(f) < 1e-3f) return v;
  f = glm::normalize(f);
  const engine::Vec3 r{f.z, 0, -f.x};  // right of the nose, seen from above
  if (engine::SceneObject* g = hud->guide.Get(); Shown(g)) {
    const engine::Vec3 a = g->GetTransform().Forward();
    // Both axes are level, so the arrow's tilt drops out: an arrow to the right gives 90, one to
    // the left -90.
    v.arrowDegrees = glm::degrees(std::atan2(glm::dot(a, r), glm::dot(a, f)));
  }
  // The streets under the minimap, turned heading-up like the map.
  const engine::Vec3 p = t.Position();
  auto local = [&](engine::Vec2 w) {
    const engine::Vec3 d{w.x - p.x, 0, w.y - p.z};
    return engine::Vec2{glm::dot(d, r), glm::dot(d, f)};
  };
  for (const content::RoadSegment& road : content::ShippedCity().roads) {
    const engine::Vec2 a = local(road.from), b = local(road.to), ab = b - a;
    // The vehicle is the origin here, so -a leads from the street's start to it. For a street from
    // (-100, 30) to (100, 30) t01 is 0.5, the nearest point (0, 30) and the distance 30, so it is
    // kept whole, its far ends included.
    const float t01 = std::clamp(glm::dot(-a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    if (glm::length(a + ab * t01) > kMinimapReach) continue;
    v.streets.push_back({a, b, road.width});
  }
  return v;
}

}  // namespace autoplay
