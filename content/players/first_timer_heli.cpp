// The first-timer in a helicopter, as the objective tells it: hold power to
// climb, turn towards the arrow, hold forward; near the target let go, brake
// with the back stick, and sink on the power buttons watching the climb
// rate, until it sits in the landing ring.
#include <algorithm>
#include <cmath>

#include "content/players/first_timer_hands.h"
#include "content/players/ui_pointer.h"

namespace autoplay {

namespace {

constexpr int kRight = kTapFinger;    // power and yaw
constexpr int kLeft = kSteerFinger;   // the stick

constexpr float kFaceDegrees = 10.0f;     // turned far enough to fly off
constexpr float kCruiseYawOn = 8.0f, kCruiseYawOff = 3.0f;
constexpr float kOverPad = 5.0f;          // m: close enough to sink
constexpr float kSinkFast = -2.0f, kSinkSlow = -1.0f;  // m/s wanted while sinking, high and low

std::string Yaw(float err, const std::string& held, float on, float off) {
  if ((held == "TurnRight" && err > off) || err > on) return "TurnRight";
  if ((held == "TurnLeft" && err < -off) || err < -on) return "TurnLeft";
  return "";
}

}  // namespace

void HeliFirstTimer::Frame() {
  const ScreenView& v = h_.Seen();
  const double now = h_.Now_s();
  if (!v.playing) {
    h_.Want(kRight, "");
    h_.Want(kLeft, "");
    return;
  }
  // How fast the target comes closer, from the distance text.
  if (v.targetMetres) {
    if (lastTarget_ >= 0 && now - lastTargetAt_ >= 0.5) {
      const float rate = (lastTarget_ - *v.targetMetres) / static_cast<float>(now - lastTargetAt_);
      closing_ = 0.5f * closing_ + 0.5f * rate;
      lastTarget_ = *v.targetMetres;
      lastTargetAt_ = now;
    } else if (lastTarget_ < 0) {
      lastTarget_ = *v.targetMetres;
      lastTargetAt_ = now;
    }
  }
  const float height = v.heightMetres.value_or(0.0f);
  const float climb = v.climb.value_or(0.0f);
  const float err = v.arrowDegrees.value_or(0.0f) * h_.Traits().steerGain;
  const std::optional<engine::Vec2> target = v.Target();
  const float dist = v.targetMetres.value_or(0.0f);
  auto enter = [&](Phase p) {
    phase_ = p;
    phaseSince_ = now;
  };
  // Power to hold a climb rate: a press of up or down while it is off.
  auto holdClimb = [&](float want) {
    if (climb < want - 0.7f) return "PowerUp";
    if (climb > want + 0.7f) return "PowerDown";
    return "";
  };

  switch (phase_) {
    case Phase::Climb:
      h_.Want(kLeft, "");
      h_.Want(kRight, "PowerUp");
      if (height >= h_.Traits().climbTo) enter(Phase::Face);
      break;
    case Phase::Face:
      h_.Want(kLeft, "");
      h_.Want(kRight, Yaw(err, h_.Held(kRight), kFaceDegrees, 2.0f));
      if (std::fabs(err) < kFaceDegrees && now - phaseSince_ > 0.5) enter(Phase::Cruise);
      break;
    case Phase::Cruise:
      h_.Want(kLeft, "Forward");
      h_.Want(kRight, Yaw(err, h_.Held(kRight), kCruiseYawOn, kCruiseYawOff));
      if (v.targetMetres && dist < h_.Traits().slowDownAt) enter(Phase::Approach);
      break;
    case Phase::Approach: {
      // Keep the nose on the target while it is still some way off.
      h_.Want(kRight, dist > 8.0f ? Yaw(err, h_.Held(kRight), 15.0f, 5.0f) : holdClimb(0.0f));
      const float ahead = target ? target->y : 0.0f;
      std::string stick;
      if (ahead < -3.0f || closing_ > 0.5f * std::max(ahead, 0.0f) + 1.0f) stick = "Reverse";
      else if (ahead > 6.0f && closing_ < 2.0f) stick = "Forward";
      h_.Want(kLeft, stick);
      if (dist < kOverPad && std::fabs(closing_) < 1.5f) enter(Phase::Descend);
      break;
    }
    case Phase::Descend: {
      const float ahead = target ? target->y : 0.0f;
      const float side = target ? target->x : 0.0f;
      std::string stick;
      if (ahead > 3.0f) stick = "Forward";
      else if (ahead < -3.0f) stick = "Reverse";
      else if (side > 3.0f) stick = "Right";
      else if (side < -3.0f) stick = "Left";
      h_.Want(kLeft, stick);
      h_.Want(kRight, holdClimb(height > 8.0f ? kSinkFast : kSinkSlow));
      if (dist > 9.0f && height > 3.0f) enter(Phase::Approach);
      if (height < 1.0f && std::fabs(climb) < 0.3f) enter(Phase::Landed);
      break;
    }
    case Phase::Landed:
      h_.Want(kLeft, "");
      if (v.ringShown) {
        h_.Want(kRight, "PowerDown");  // engine down, sit it out
      } else if (now - phaseSince_ > 2.0) {
        // Not in the ring: up a little and try again.
        h_.Want(kRight, "PowerUp");
        if (height > 4.0f) enter(Phase::Approach);
      } else {
        h_.Want(kRight, "");
      }
      break;
  }
}

}  // namespace autoplay
