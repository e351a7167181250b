// sliderswitch: a two-position on-screen switch (a scrollbar at 0 or 1) that
// steps the road camera to its next view each time it is flipped.
//
// Bind ChangeGear to the switch's UI event. Writing the scrollbar from here
// is silent, so the flip does not call ChangeGear again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class UiScrollbar;
class DrivingControls;
}  // namespace engine

class sliderswitch : public engine::Component {
 public:
  engine::Ref<engine::UiScrollbar> gear;
  engine::Ref<engine::DrivingControls> cam;

  void ChangeGear();
  // Puts the camera in the view last chosen (stored under "CameraView").
  void RestoreView();
  void OnFirstFrame() override { RestoreView(); }

  const engine::Operations* GetOperations() const override;
};
