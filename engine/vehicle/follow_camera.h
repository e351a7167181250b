// FollowCamera: moves its object (the one carrying the camera) after a
// target vehicle, smoothly, in one of several views.
//
//   auto& cam = camObject.Add<FollowCamera>();
//   cam.SetTarget(&bus);
//   cam.distance = settings.distance;  cam.height = settings.height;
//   cam.NextView();                   // chase -> far -> cockpit -> chase
//
// The chase and far views never sit inside a collider (buildings, walls,
// other vehicles) nor inside the balls of a scene's CameraObstacles (trees,
// scenery without colliders): a ray from above the target back to where the
// view wants the camera pulls it in at once, and it eases back out once
// the way is clear.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Scenery the follow camera keeps out of although nothing collides with it.
class CameraObstacles : public Component {
 public:
  struct Ball {
    Vec3 centre;
    float radius;
  };
  std::vector<Ball> balls;
};

class FollowCamera : public Component {
 public:
  enum class View { Chase = 0, Far = 1, Cockpit = 2 };
  static constexpr int kViewCount = 3;

  float distance = 8.0f;
  float height = 3.0f;
  float heightDamping = 3.0f;    // per second
  float rotationDamping = 3.0f;  // per second
  float lookHeight = 1.0f;       // aim this far above the target's origin
  float farScale = 2.0f;         // the far view's distance and height factor
  float clearance = 0.4f;        // metres kept from whatever the camera backs into
  float easeOut = 1.5f;          // per second, back to the full distance once clear

  SceneObject* Target() const { return target_.Get(); }
  // A new target snaps the camera behind it; no swoop across the level.
  void SetTarget(SceneObject* target);
  View CurrentView() const { return view_; }
  void SetView(View v);
  void NextView();
  // Places the camera where the current view wants it, without smoothing.
  void Snap();

  void OnLateFrame() override;
  // After everything that moves vehicles in the late phase.
  int ExecutionOrder() const override { return 1000; }

 private:
  void Place(float dt);
  Ref<SceneObject> target_;
  View view_ = View::Chase;
  float yaw_ = 0.0f;
  float y_ = 0.0f;
  float reach_ = -1.0f;  // how far behind the target the camera is now (metres)
  bool snapped_ = false;
  // How far back from pivot the way is clear, up to reach.
  float ClearReach(const Vec3& pivot, const Vec3& back, float reach) const;
};

}  // namespace engine
