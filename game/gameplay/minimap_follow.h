// Points the minimap camera follower, which sits on the first child of the
// controller's Map object, at the vehicle in use.
#pragma once

#include "engine/core/scene_object.h"

void FollowOnMinimap(engine::SceneObject* map, engine::SceneObject* vehicle);
