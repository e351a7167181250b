#include "content/players/flight_plan.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

const char* const kPowerUp = "PowerUp";
const char* const kPowerDown = "PowerDown";
const char* const kForward = "Forward";
const char* const kReverse = "Reverse";
const char* const kTurnLeft = "TurnLeft";
const char* const kTurnRight = "TurnRight";

constexpr float kFullPower = 15.0f;
// Below the hover power at the ground (gravity 9.81): a slow sink that
// slows further as the lift grows near the ground.
constexpr float kSinkPower = 9.0f;
constexpr float kCruiseSpeed = 12.0f;     // m/s
constexpr float kPassDistance = 12.0f;    // a fly-through waypoint counts as reached
constexpr float kLandRadius = 2.5f;       // close enough over the landing point to sink
constexpr float kYawDeadband = 4.0f;      // degrees
constexpr float kYawLead = 0.6f;          // seconds of yaw rate to allow for
constexpr float kSpeedPerStick = 13.0f;   // m/s of steady forward speed at full stick
constexpr float kMaxStick = 0.5f;         // more sinks the cruise below the roofs

constexpr float kNearDistance = 6.0f;     // inside it the heading is held

float Horizontal(engine::Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Forward speed that closes a short gap along the heading (negative: back).
float Creep(float ahead) { return std::clamp(0.4f * ahead, -1.5f, 1.5f); }

}  // namespace

float Bearing(engine::Vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

float WrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

FlightPlan::FlightPlan(const std::vector<content::RoutePoint>& route) : route_(route) {
  if (!route_.empty()) cruiseY_ = route_.front().pos.y;
  if (route_.size() < 2) phase_ = Phase::Done;
}

std::string FlightPlan::Yaw(float error, float rate) const {
  const float predicted = error - rate * kYawLead;
  if (predicted > kYawDeadband) return kTurnRight;
  if (predicted < -kYawDeadband) return kTurnLeft;
  return "";
}

std::string FlightPlan::Stick(float wantSpeed, float speed, float stick, float height) const {
  // Forward stick pitches the nose down and pushes along it, so the cruise
  // height sinks with it; at full power the stick is all there is to hold
  // height over the roofs with.
  const float cap = std::clamp(kMaxStick - (cruiseY_ - height) * 0.12f, 0.0f, kMaxStick);
  const float want = std::clamp(wantSpeed / kSpeedPerStick + 0.25f * (wantSpeed - speed), -1.0f, cap);
  if (stick < want - 0.03f) return kForward;
  if (stick > want + 0.03f) return kReverse;
  return "";
}

std::string FlightPlan::Button(const FlightState& s, float frameDelta) {
  const float heading = Bearing(s.forward);
  const float rate = haveHeading_ ? WrapDegrees(heading - lastHeading_) / frameDelta : 0.0f;
  lastHeading_ = heading;
  haveHeading_ = true;
  if (phase_ == Phase::Done) return "";

  const content::RoutePoint& target = route_[next_];
  const engine::Vec3 to{target.pos.x - s.pos.x, 0, target.pos.z - s.pos.z};
  const float dist = Horizontal(to);
  const float ahead = s.forward.x * to.x + s.forward.z * to.z;  // along the heading
  const float speed = s.vel.x * s.forward.x + s.vel.z * s.forward.z;
  const bool landing = target.pos.y <= 0.0f;
  const bool stopHere = landing || next_ + 1 >= route_.size() ||
                        Horizontal(route_[next_ + 1].pos - target.pos) < 1.0f;

  if (phase_ == Phase::Climb) {
    if (s.power < kFullPower) return kPowerUp;
    if (s.pos.y < cruiseY_ - 1.0f) return Yaw(WrapDegrees(Bearing(to) - heading), rate);
    phase_ = Phase::Fly;
  }

  if (phase_ == Phase::Fly) {
    if (!stopHere && dist < kPassDistance) {
      ++next_;
      return "";
    }
    if (stopHere && dist < kLandRadius && Horizontal(s.vel) < 1.0f) {
      if (!landing && next_ + 1 < route_.size()) {
        ++next_;
        return "";
      }
      phase_ = Phase::Sink;
    } else {
      const float yawError = WrapDegrees(Bearing(to) - heading);
      if (dist > kNearDistance) {
        // Far out: face the point first (the stick waits, so a wide turn
        // slows down), small errors are left to shrink on the way.
        const std::string yaw = Yaw(yawError, rate);
        if (!yaw.empty() && (std::fabs(yawError) > 10.0f || std::fabs(rate) > 15.0f)) return yaw;
        float want = stopHere ? std::min(kCruiseSpeed, 0.45f * dist) : kCruiseSpeed;
        if (std::fabs(yawError) > 40.0f) want = 0;
        return Stick(want, speed, s.stick, s.pos.y);
      }
      // Close in the bearing swings wildly: keep the heading and creep along it.
      return Stick(Creep(ahead), speed, s.stick, s.pos.y);
    }
  }

  if (phase_ == Phase::Sink) {
    if (s.power > kSinkPower + 0.2f) return kPowerDown;
    const bool down = s.onGround && std::fabs(s.vel.y) < 0.3f;
    if (down) {
      phase_ = Phase::Settle;
    } else {
      return Stick(Creep(ahead), speed, s.stick, cruiseY_);  // no height to keep now
    }
  }

  if (phase_ == Phase::Settle) {
    if (s.power > 0.0f) return kPowerDown;
    phase_ = Phase::Done;
  }
  return "";
}

}  // namespace autoplay
