#include "game/gameplay/minimap_follow.h"

#include "engine/core/engine.h"

// The follower component receives its target through the "SetTarget"
// message until the controller can write its field directly.
void FollowOnMinimap(engine::SceneObject* map, engine::SceneObject* vehicle) {
  if (!map || map->ChildCount() == 0) return;
  map->GetEngine().Send(map->Child(0), "SetTarget", engine::Ref<engine::SceneObject>(vehicle));
}
