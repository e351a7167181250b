/*
 * Flips a scrollbar between its two ends, advances the camera, and exposes that action by name for
 * event bindings.
 */
#include "game/vehicles/sliderswitch.h"

#include "engine/ui/ui_scrollbar.h"
#include "engine/vehicle/driving_controls.h"

void sliderswitch::ChangeGear() {
  gear->SetValue(gear->Value() == 0.0f ? 1.0f : 0.0f);
  cam->NextView();
}

const engine::Operations* sliderswitch::GetOperations() const {
  static const engine::OpTable<sliderswitch> ops{{"ChangeGear", &sliderswitch::ChangeGear}};
  return &ops;
}
