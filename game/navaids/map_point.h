// MapPoint: marks a target (a stop, a destination, a parking bay) on the
// minimap. At its first frame it makes its arrow from MapPointMidPoint and
// keeps the arrow's Player on whichever object is tagged "Player", so a
// vehicle switch is followed at once. The arrow is shown and hidden with
// the map point.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class MapPoint : public engine::Component {
 public:
  // The arrow to make; it carries a MidPoint. Empty: no arrow.
  engine::Template MapPointMidPoint;
  engine::Ref<engine::SceneObject> MapPointMidPointInstance;
  // The minimap (scene wiring only).
  engine::Ref<engine::SceneObject> mapController;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ShowArrow(bool on);
};
