// The first-timer on the road: keeps to the right-hand lane of the street
// the minimap shows it on, turns into a cross street when the arrow points
// well off to that side, slows down as the target distance falls, stops in
// the ring of a zone and taps the door buttons when they show.
#include <algorithm>
#include <cmath>
#include <optional>

#include "content/players/first_timer_hands.h"
#include "content/players/ui_pointer.h"

namespace autoplay {

namespace {

constexpr int kPedal = kPedalFinger;  // the right thumb
constexpr int kSteer = kSteerFinger;  // the left thumb

constexpr float kLaneOffset = 3.0f;    // m right of the street's middle
constexpr float kCruiseKmh = 40.0f;    // before the seed's liking
constexpr float kTurnKmh = 14.0f;      // into a cross street
constexpr float kLookForZoneKmh = 12.0f;
constexpr float kTurnArrowDegrees = 45.0f;  // the arrow this far off sends it round a corner
constexpr float kJunctionSeen = 45.0f;      // m ahead at which a cross street is planned for
constexpr float kSteerOn = 4.0f, kSteerHold = 1.0f;  // degrees of aim off the nose

struct Line {
  engine::Vec2 at{0};  // the point nearest the vehicle
  engine::Vec2 dir{0, 1};
  float width = 12;
  float halfLength[2] = {0, 0};  // from at, backwards and forwards along dir
};

Line LineOf(const SeenStreet& s) {
  Line l;
  l.width = s.width;
  const engine::Vec2 d = s.to - s.from;
  const float len = std::max(glm::length(d), 1e-3f);
  l.dir = d / len;
  const float t = glm::dot(-s.from, l.dir);
  l.at = s.from + l.dir * t;
  l.halfLength[0] = t;
  l.halfLength[1] = len - t;
  return l;
}

// The dir of l turned to point the way of `towards`.
engine::Vec2 Facing(const Line& l, engine::Vec2 towards) { return glm::dot(l.dir, towards) >= 0 ? l.dir : -l.dir; }

float DegreesOff(engine::Vec2 p) { return glm::degrees(std::atan2(p.x, p.y)); }

}  // namespace

void RoadFirstTimer::Frame() {
  const ScreenView& v = h_.Seen();
  const float speed = v.speedKmh.value_or(0.0f);
  auto stop = [&] {
    h_.Want(kSteer, "");
    h_.Want(kPedal, speed > 0.8f ? (v.rollingBack ? "Accelerator" : "Brake") : "");
  };
  for (const char* door : {"PickDoorOpenBtn", "DropDoorOpenBtn"})
    if (v.Shows(door)) {
      stop();
      if (speed <= 0.8f) h_.Tap(door);
      return;
    }
  if (!v.playing) {
    h_.Want(kSteer, "");
    h_.Want(kPedal, "");
    return;
  }
  if (v.wheelShown && !v.Shows("SteerLeft") && v.Shows("LandControlSwitch")) {
    // Buttons are easier for a first go than the wheel.
    h_.Tap("LandControlSwitch");
    return;
  }
  Drive(v);
}

void RoadFirstTimer::Drive(const ScreenView& v) {
  const float speed = v.speedKmh.value_or(0.0f);
  const std::optional<engine::Vec2> target = v.Target();
  const double now = h_.Now_s();
  if (v.targetMetres) {
    // The arrow moved on to a new, far target: the zone of the old one is
    // somewhere about here.
    if (lastTarget_ >= 0 && *v.targetMetres > lastTarget_ + 30.0f && lastTarget_ < 20.0f) slowUntil_ = now + 4.0;
    lastTarget_ = *v.targetMetres;
  }

  // The street it is on: the one under it that runs most nearly its way.
  const engine::Vec2 ahead{0, 1};
  std::optional<Line> street;
  float bestAlign = -1;
  for (const SeenStreet& s : v.streets) {
    const Line l = LineOf(s);
    if (glm::length(l.at) > l.width * 0.5f + 3.0f) continue;
    const float align = std::fabs(glm::dot(l.dir, ahead));
    if (align > bestAlign) bestAlign = align, street = l;
  }
  if (!street) {
    for (const SeenStreet& s : v.streets) {
      const Line l = LineOf(s);
      if (!street || glm::length(l.at) < glm::length(street->at)) street = l;
    }
  }
  if (!street) {
    h_.Want(kSteer, "");
    h_.Want(kPedal, "");
    return;
  }
  engine::Vec2 dir = Facing(*street, ahead);

  // A cross street ahead, towards the side the arrow points to.
  std::optional<Line> cross;
  float crossAhead = 1e9f;
  const int arrowSide = v.arrowDegrees && std::fabs(*v.arrowDegrees) > kTurnArrowDegrees
                            ? (*v.arrowDegrees > 0 ? 1 : -1)
                            : 0;
  const int side = turnSide_ != 0 ? turnSide_ : arrowSide;
  if (side != 0) {
    const engine::Vec2 sideDir{dir.y * side, -dir.x * side};  // right of dir for +1
    for (const SeenStreet& s : v.streets) {
      const Line l = LineOf(s);
      if (std::fabs(glm::dot(l.dir, dir)) > 0.3f) continue;
      // Where it crosses our street's line, measured along our way.
      const float along = glm::dot(l.at - street->at, dir) + glm::dot(street->at, dir);
      const float reach = glm::dot(l.dir, sideDir) >= 0 ? l.halfLength[1] : l.halfLength[0];
      if (along < -6.0f || along > kJunctionSeen || reach < 15.0f) continue;
      if (along < crossAhead) crossAhead = along, cross = l;
    }
    if (turnSide_ == 0 && cross && target && glm::length(*target) > 15.0f) {
      turnSide_ = side;
      turnSince_ = now;
    }
  }
  bool turning = false;
  if (turnSide_ != 0) {
    if (!cross || now - turnSince_ > 20.0) {
      turnSide_ = 0;  // turned, or lost it
    } else if (crossAhead < 10.0f) {
      // Round the corner: follow the cross street its way.
      const engine::Vec2 sideDir{dir.y * turnSide_, -dir.x * turnSide_};
      street = cross;
      dir = Facing(*cross, sideDir);
      turning = true;
      if (glm::dot(dir, ahead) > 0.85f) turnSide_ = 0;  // done
    }
  }

  // Aim at the lane a little way ahead, or at the target once it is close.
  const float look = 7.0f + speed / 3.6f * 0.8f;
  const engine::Vec2 right{dir.y, -dir.x};
  const engine::Vec2 laneHere = street->at + right * kLaneOffset;
  const engine::Vec2 lane = laneHere + dir * (glm::dot(-laneHere, dir) + look);
  engine::Vec2 aim = lane;
  if (target && target->y > 2.0f && glm::length(*target) < look + 8.0f && !turning) aim = *target;

  // How fast: a liking for a speed, less near a corner or the target.
  float want = kCruiseKmh * h_.Traits().cruiseFactor;
  if (turnSide_ != 0 && crossAhead < 40.0f) want = std::min(want, kTurnKmh);
  if (now < slowUntil_) want = std::min(want, kLookForZoneKmh);
  if (target) {
    const float d = glm::length(*target);
    want = std::min(want, 5.0f + 1.0f * d);
    if (target->y < 2.0f && std::fabs(target->x) < 6.0f) want = 0;  // there
    if (target->y < -2.0f && d < 25.0f && !turning) want = -5.0f;   // went past: back up
  }

  // In a zone's ring: stop, unless the target is still a few metres on
  // (the ring shows from the zone's edge).
  if (v.ringShown) {
    const bool on = target && target->y > 3.0f;
    want = on ? std::min(want, 4.0f) : 0.0f;
  }

  // The pedals, against what the speedometer and the view show: the brake
  // pedal reverses from a standstill, so it is only held while rolling on.
  std::string pedal;
  const std::string& held = h_.Held(kPedal);
  const bool back = v.rollingBack && speed > 0.8f;
  if (want > 0) {
    if (back) pedal = "Accelerator";
    else if (speed < want - 3.0f || (held == "Accelerator" && speed < want - 1.0f)) pedal = "Accelerator";
    else if (speed > want + 6.0f || (held == "Brake" && speed > want + 2.0f)) pedal = "Brake";
  } else if (want == 0) {
    if (speed > 0.8f) pedal = back ? "Accelerator" : "Brake";
  } else {
    if (!v.rollingBack && speed > 1.0f) pedal = "Brake";
    else if (speed < -want) pedal = "Brake";  // backing up
  }
  h_.Want(kPedal, pedal);

  std::string steer;
  if (!v.rollingBack && speed > 0.5f) {
    const float err = DegreesOff(aim) * h_.Traits().steerGain;
    const std::string& held = h_.Held(kSteer);
    if ((held == "SteerRight" && err > kSteerHold) || err > kSteerOn) steer = "SteerRight";
    else if ((held == "SteerLeft" && err < -kSteerHold) || err < -kSteerOn) steer = "SteerLeft";
  }
  h_.Want(kSteer, steer);
}

}  // namespace autoplay
