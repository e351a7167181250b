#include "game/navaids/smooth_follow.h"

#include "engine/core/transform.h"

void SmoothFollow::OnLateFrame() {
  if (!target) return;
  const engine::Transform& t = target->GetTransform();
  engine::Transform& self = GetTransform();
  // Straight down with the vehicle's heading at the top of the map, so what
  // lies to its right shows on the right and what lies behind shows below
  // (a roll about the view axis would turn the map upside down).
  self.SetEulerAngles({90.0f, t.EulerAngles().y, 0.0f});
  const engine::Vec3 p = t.Position();
  self.SetPosition({p.x, self.Position().y, p.z});
}

const engine::Operations* SmoothFollow::GetOperations() const {
  static const engine::OpTable<SmoothFollow> ops{{"SetTarget", &SmoothFollow::SetTarget}};
  return &ops;
}
