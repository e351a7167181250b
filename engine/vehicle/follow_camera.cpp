/*
 * Places the camera relative to its target in the late phase of the frame. Changing the target or
 * the view clears snapped_, which makes the next placement jump; later ones ease the yaw and
 * height kept between frames. The cockpit view skips the easing and copies the target's rotation.
 */
#include "engine/vehicle/follow_camera.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_camera_settings.h"

namespace engine {

namespace {
float Yaw(const Transform& t) {
  // Facing +Z gives 0 degrees and facing +X gives 90.
  const Vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

void FollowCamera::SetTarget(SceneObject* target) {
  const bool changed = target != target_.Get();
  target_ = target;
  if (changed) snapped_ = false;
}

void FollowCamera::SetView(View v) {
  view_ = v;
  snapped_ = false;
}

void FollowCamera::NextView() {
  SetView(static_cast<View>((static_cast<int>(view_) + 1) % kViewCount));
}

void FollowCamera::Snap() { Place(-1.0f); }

void FollowCamera::OnLateFrame() { Place(snapped_ ? Time::delta : -1.0f); }

// dt < 0 places without smoothing.
void FollowCamera::Place(float dt) {
  SceneObject* target = target_.Get();
  // Returning before snapped_ is set keeps the first placement on a later target unsmoothed.
  if (!target) return;
  const Transform& tt = target->GetTransform();
  Transform& me = GetTransform();
  snapped_ = true;

  if (view_ == View::Cockpit) {
    const auto* settings = target->Get<VehicleCameraSettings>();
    const Vec3 eye = settings ? settings->cockpitOffset : Vec3(0, 1.5f, 0.5f);
    me.SetPositionAndRotation(tt.TransformPoint(eye), tt.Rotation());
    yaw_ = Yaw(tt);
    y_ = tt.Position().y + height;
    return;
  }

  const float scale = view_ == View::Far ? farScale : 1.0f;
  const float wantYaw = Yaw(tt);
  const float wantY = tt.Position().y + height * scale;
  if (dt < 0.0f) {
    yaw_ = wantYaw;
    y_ = wantY;
  } else {
    // A damping of 3 over 0.02 s closes 6% of the gap. The clamp to 1 stops a long frame from
    // overshooting.
    yaw_ += DeltaAngle(yaw_, wantYaw) * Clamp01(rotationDamping * dt);
    y_ += (wantY - y_) * Clamp01(heightDamping * dt);
  }
  const Vec3 back = AngleAxis(yaw_, axis::Up) * -axis::Forward;
  Vec3 pos = tt.Position() + back * (distance * scale);
  pos.y = y_;
  // Position comes before LookAt, which aims from where the object stands.
  me.SetPosition(pos);
  me.LookAt(tt.Position() + axis::Up * lookHeight);
}

}  // namespace engine
