// PathDriver: drives a road vehicle along a list of points and stops at the
// last one, through the same input setters as the player's controls. For
// automated play and tests.
//
//   auto& d = bus.Add<PathDriver>();
//   d.SetPath({{0, 0, 50}, {0, 0, 200}, {20, 0, 220}});
//   ... d.Arrived()
//
// Steering follows the point a few metres ahead (pure pursuit); speed keeps
// to cruiseKmh, slows to cornerKmh where the path bends, and follows a
// braking curve into the last point, where it holds the brakes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RoadVehicle;

class PathDriver : public Component {
 public:
  Ref<RoadVehicle> vehicle;  // the object's own when empty
  float cruiseKmh = 50.0f;
  float cornerKmh = 25.0f;
  float stopDecel = 1.4f;     // m/s2 planned for the final stop
  float reachDistance = 8.0f;  // a point counts as passed this near
  float arriveDistance = 0.7f;
  // Off: the driver only works out what it would do (Wanted*), for a
  // program that drives through the on-screen controls the way a person
  // does and needs to know where to steer and how fast to go.
  bool applyInput = true;

  void SetPath(std::vector<Vec3> points);
  const std::vector<Vec3>& Path() const { return path_; }
  size_t NextPoint() const { return next_; }
  bool Arrived() const { return arrived_; }
  float WantedThrottle() const { return throttle_; }  // 0..1
  float WantedBrake() const { return brake_; }        // 0..1
  float WantedSteer() const { return steer_; }        // -1..1
  float TargetSpeed() const { return target_; }       // m/s

  void OnPhysicsStep() override;

 private:
  std::vector<Vec3> path_;
  size_t next_ = 0;
  bool arrived_ = false;
  float throttle_ = 0, brake_ = 0, steer_ = 0, target_ = 0;
};

}  // namespace engine
