// The helicopter pilot's head: from the helicopter's state each frame it
// picks the one hold button to keep pressed (or none). It climbs on full
// power, yaws towards the next waypoint, holds a forward speed that falls
// off near a stop, brakes with the back stick, and sinks onto the landing
// point on reduced power.
#pragma once

#include <string>
#include <vector>

#include "content/levels/level_data.h"
#include "engine/core/math.h"

namespace autoplay {

struct FlightState {
  engine::Vec3 pos{0}, vel{0};
  engine::Vec3 forward{0, 0, 1};  // the body's forward axis
  float power = 0;                // engine power (upward acceleration at full lift)
  float stick = 0;                // forward stick, -1..1
  bool onGround = true;
};

class FlightPlan {
 public:
  enum class Phase { Climb, Fly, Sink, Settle, Done };

  explicit FlightPlan(const std::vector<content::RoutePoint>& route);

  // The button to hold during the next frame ("" for none).
  std::string Button(const FlightState& s, float frameDelta);
  Phase CurrentPhase() const { return phase_; }
  bool Done() const { return phase_ == Phase::Done; }

 private:
  std::string Yaw(float error, float rate) const;
  std::string Stick(float wantSpeed, float speed, float stick, float height) const;

  std::vector<content::RoutePoint> route_;
  size_t next_ = 1;
  Phase phase_ = Phase::Climb;
  float cruiseY_ = 28;
  float lastHeading_ = 0;
  bool haveHeading_ = false;
};

// Bearing of a horizontal direction in degrees: 0 north (+z), 90 east (+x).
float Bearing(engine::Vec3 d);
float WrapDegrees(float a);  // into -180..180

}  // namespace autoplay
