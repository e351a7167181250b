/*
 * Gives the arrow its two ends: the target once, when the arrow is made, and the vehicle again on
 * each frame. Switching the map point on or off is passed on to the arrow object.
 */
#include "game/navaids/map_point.h"

#include "engine/core/log.h"
#include "game/navaids/mid_point.h"

namespace {
// Null when there is no arrow or when it carries no MidPoint, so callers need one check.
MidPoint* ArrowOf(const engine::Ref<engine::SceneObject>& instance) {
  return instance ? instance->Get<MidPoint>() : nullptr;
}
}  // namespace

void MapPoint::OnFirstFrame() {
  if (!MapPointMidPoint) return;
  MapPointMidPointInstance = &GetEngine().Spawn(MapPointMidPoint);
  if (MidPoint* arrow = ArrowOf(MapPointMidPointInstance)) {
    arrow->Player = GetEngine().FindByTag("Player");
    arrow->MapPoint = &Object();
  }
}

void MapPoint::OnFrame() {
  if (MidPoint* arrow = ArrowOf(MapPointMidPointInstance))
    arrow->Player = GetEngine().FindByTag("Player");
}

void MapPoint::OnEnabled() {
  ShowArrow(true);
}

void MapPoint::OnDisabled() {
  ShowArrow(false);
}

void MapPoint::ShowArrow(bool on) {
  // The arrow does not exist before the first frame, so an earlier call has nothing to switch.
  if (MapPointMidPointInstance) MapPointMidPointInstance->SetActive(on);
  engine::Log::Info("script was removed");
}
