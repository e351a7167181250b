// MidPoint: the minimap arrow of one target. While the target is farther
// than Distance it stands Distance units from the vehicle towards it, high
// in the band the minimap camera sees, and points at it; closer than that
// the arrow hides and the target's own map sprite shows instead.
//
// Made by its target's MapPoint, which keeps Player on the vehicle in use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"

// World height of the arrows.
inline constexpr float kMapArrowHeight = 480.0f;

class MidPoint : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Player;
  engine::Ref<engine::SceneObject> MapPoint;
  float Distance = 250.0f;
  // The arrow's sprite: the first one on this object or below.
  engine::Ref<engine::Sprite> Image;
  // The sprite on the target object.
  engine::Ref<engine::Sprite> MapPointImage;

  void OnFirstFrame() override;
  void OnFrame() override;

  // The point x units from A towards B (A itself when the two coincide),
  // at the arrows' height.
  static engine::Vec3 LerpByDistance(const engine::Vec3& A, const engine::Vec3& B, float x);
};
