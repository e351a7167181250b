/*
 * Hands the vehicle to the SmoothFollow on the map's first child; without a map, child or follower
 * it does nothing.
 */
#include "game/gameplay/minimap_follow.h"

#include "engine/core/engine.h"
#include "game/navaids/smooth_follow.h"

void FollowOnMinimap(engine::SceneObject* map, engine::SceneObject* vehicle) {
  if (!map || map->ChildCount() == 0) return;
  if (auto* follow = map->Child(0)->Get<SmoothFollow>()) follow->target = vehicle;
}
