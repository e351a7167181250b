/*
 * Places and turns the arrow each frame from the positions of vehicle and target, then decides
 * which of the two sprites shows. The sprites are looked up once at the first frame, so MapPoint
 * has to be set before that.
 */
#include "game/navaids/mid_point.h"

#include <glm/geometric.hpp>

namespace {
constexpr float kTiny = 0.00001f;
}

engine::Vec3 MidPoint::LerpByDistance(const engine::Vec3& A, const engine::Vec3& B, float x) {
  const engine::Vec3 d = B - A;
  const float len = glm::length(d);
  // From (10, 5, 20) to (190, 5, 260) the length is 300, so x = 250 gives (160, 5, 220) before the
  // height is replaced. The check avoids dividing by a zero length.
  engine::Vec3 p = len <= kTiny ? A : A + x * (d / len);
  p.y = kMapArrowHeight;
  return p;
}

void MidPoint::OnFirstFrame() {
  Image = Object().GetInChildren<engine::Sprite>();
  MapPointImage = MapPoint ? MapPoint->Get<engine::Sprite>() : nullptr;
}

void MidPoint::OnFrame() {
  if (!MapPoint || !Player) return;
  const engine::Vec3 from = Player->GetTransform().Position();
  const engine::Vec3 to = MapPoint->GetTransform().Position();
  engine::Transform& self = GetTransform();
  self.SetPosition(LerpByDistance(from, to, Distance));
  // Height is left out of the heading, so the arrow stays level.
  engine::Vec3 flat{to.x - from.x, 0.0f, to.z - from.z};
  const float flatLen = glm::length(flat);
  self.SetRotation(flatLen > kTiny ? engine::LookRotation(flat / flatLen)
                                   : engine::QuatIdentity());
  // This distance does include height, unlike the heading.
  const bool near = engine::Distance(from, to) < Distance;
  if (Image) Image->SetShown(!near);
  if (MapPointImage) MapPointImage->SetShown(near);
}
