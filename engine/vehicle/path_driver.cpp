/*
 * Works out steering, throttle and brake for a vehicle on each physics step, from its pose and the
 * stored path. It first advances the aim point, then derives the wheel angle and a target speed,
 * and last picks the pedals. The results are kept for the Wanted* getters even when applyInput is
 * off.
 */
#include "engine/vehicle/path_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/vehicle/road_vehicle.h"

namespace engine {

void PathDriver::SetPath(std::vector<Vec3> points) {
  path_ = std::move(points);
  next_ = 0;
  arrived_ = false;
}

void PathDriver::OnPhysicsStep() {
  RoadVehicle* v = vehicle.Get();
  if (!v) v = Object().Get<RoadVehicle>();
  if (!v || path_.empty()) return;
  const Transform& t = v->GetTransform();
  const Vec3 pos = t.Position();
  while (next_ + 1 < path_.size() && Distance(pos, path_[next_]) < reachDistance) ++next_;

  // Pure pursuit: the arc through the aim point gives the wheel angle.
  const Vec3 local = t.InverseTransformDirection(path_[next_] - pos);
  // The floor of 1 avoids dividing by zero when the vehicle is on the aim point.
  const float d2 = std::max(1.0f, local.x * local.x + local.z * local.z);
  const float angle = glm::degrees(std::atan(std::max(1.0f, v->Wheelbase()) * 2.0f * local.x / d2));
  steer_ = std::clamp(angle / std::max(1.0f, v->SteerLock()), -1.0f, 1.0f);

  const float toEnd = Distance(pos, path_.back());
  // Speed that stopDecel can shed in the distance left: with 10.7 m to go, sqrt(2 * 1.4 * 10) is
  // about 5.3 m/s.
  float target = std::min(cruiseKmh / 3.6f,
                          std::sqrt(2.0f * stopDecel * std::max(0.0f, toEnd - arriveDistance)));
  // Looks up to 12 points ahead so that braking starts before the bend. A dot product under 0.995
  // means a turn of more than about 5.7 degrees.
  for (size_t i = next_; i + 1 < path_.size() && i < next_ + 12; ++i) {
    const Vec3 a = path_[i + 1] - path_[i];
    const Vec3 b = i + 2 < path_.size() ? path_[i + 2] - path_[i + 1] : a;
    if (glm::length(a) > 1e-3f && glm::length(b) > 1e-3f &&
        glm::dot(glm::normalize(a), glm::normalize(b)) < 0.995f)
      target = std::min(target, cornerKmh / 3.6f);
  }
  const float speed = v->ForwardSpeed();
  target_ = target;
  // Arrival latches: the brake stays on even if the vehicle is pushed away, until SetPath.
  if (arrived_ || toEnd < arriveDistance) {
    arrived_ = true;
    throttle_ = 0;
    brake_ = 1;
  } else if (speed > target + 0.3f) {
    throttle_ = 0;
    brake_ = std::clamp((speed - target) * 0.25f, 0.0f, 1.0f);
  } else {
    // From the target to 0.3 m/s above it both pedals are zero, so they don't alternate around the
    // target.
    brake_ = 0;
    throttle_ = std::clamp((target - speed) * 0.6f, 0.0f, 1.0f);
  }
  if (!applyInput) return;
  v->SetSteer(steer_);
  v->SetThrottle(throttle_);
  v->SetBrake(brake_);
}

}  // namespace engine
