// SmoothFollow: the minimap camera. It hovers above its target at its own
// height, looking straight down and turning with the target's heading.
//
// The gameplay controller points it at the helicopter in use and the
// road-vehicle selector at the selected road vehicle, by writing `target`
// or by the "SetTarget" message to the object that carries it. Without a
// target it keeps its pose.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// After every other late-frame step, so the vehicle has moved for this frame.
inline constexpr int kSmoothFollowOrder = 1000;

class SmoothFollow : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;

  int ExecutionOrder() const override { return kSmoothFollowOrder; }
  void OnLateFrame() override;

  void SetTarget(engine::SceneObject* t) { target = t; }
  const engine::Operations* GetOperations() const override;
};
