#include "engine/vehicle/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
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
    yaw_ += DeltaAngle(yaw_, wantYaw) * Clamp01(rotationDamping * dt);
    y_ += (wantY - y_) * Clamp01(heightDamping * dt);
  }
  const Vec3 back = AngleAxis(yaw_, axis::Up) * -axis::Forward;
  // The way back is cast at the camera's own height, above the target's
  // roof, so a camera pulled in close looks down over the vehicle instead
  // of ending up inside it.
  const Vec3 pivot(tt.Position().x, y_, tt.Position().z);
  const float reach = distance * scale;
  const float clear = ClearReach(pivot, back, reach);
  if (dt < 0.0f || reach_ < 0.0f || clear < reach_)
    reach_ = clear;  // in at once: never a frame inside a wall
  else
    reach_ += (clear - reach_) * Clamp01(easeOut * dt);
  me.SetPosition(pivot + back * reach_);
  me.LookAt(tt.Position() + axis::Up * lookHeight);
}

float FollowCamera::ClearReach(const Vec3& pivot, const Vec3& back, float reach) const {
  float clear = reach;
  RaycastHit hit;
  RaycastOptions options;
  if (SceneObject* target = target_.Get()) options.ignore = target->Get<RigidBody>();
  if (PhysicsWorld::Of(GetEngine()).Raycast(pivot, back, reach + clearance, &hit, options))
    clear = std::min(clear, hit.distance - clearance);
  for (CameraObstacles* o : GetEngine().FindAll<CameraObstacles>())
    for (const CameraObstacles::Ball& b : o->balls) {
      // The ray's first entry into the ball, if it meets it within reach.
      const Vec3 m = pivot - b.centre;
      const float along = glm::dot(m, back), c = glm::dot(m, m) - b.radius * b.radius;
      if (c < 0.0f || along > 0.0f) continue;  // the pivot inside it, or the ball behind the ray
      const float disc = along * along - c;
      if (disc < 0.0f) continue;
      const float t = -along - std::sqrt(disc);
      if (t < reach + clearance) clear = std::min(clear, t - clearance);
    }
  return std::max(clear, 0.0f);
}

}  // namespace engine
