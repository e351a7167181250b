// FollowCamera: moves its object (the one carrying the camera) after a
// target vehicle, smoothly, in one of several views.
//
//   auto& cam = camObject.Add<FollowCamera>();
//   cam.SetTarget(&bus);
//   cam.distance = settings.distance;  cam.height = settings.height;
//   cam.NextView();                   // chase -> far -> cockpit -> chase
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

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
  bool snapped_ = false;
};

}  // namespace engine
