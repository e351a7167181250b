#include "game/navaids/smooth_follow.h"

#include "engine/core/transform.h"

void SmoothFollow::OnLateFrame() {
  if (!target) return;
  const engine::Transform& t = target->GetTransform();
  engine::Transform& self = GetTransform();
  self.SetEulerAngles({90.0f, -180.0f, t.EulerAngles().y});
  const engine::Vec3 p = t.Position();
  self.SetPosition({p.x, self.Position().y, p.z});
}

const engine::Operations* SmoothFollow::GetOperations() const {
  static const engine::OpTable<SmoothFollow> ops{{"SetTarget", &SmoothFollow::SetTarget}};
  return &ops;
}
