#include "game/vehicles/sliderswitch.h"

#include "engine/ui/ui_scrollbar.h"
#include "engine/platform/prefs.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/follow_camera.h"
#include "flow/progress/pref_keys.h"

void sliderswitch::ChangeGear() {
  gear->SetValue(gear->Value() == 0.0f ? 1.0f : 0.0f);
  cam->NextView();
  // The next level starts in the view the player chose.
  if (engine::FollowCamera* c = cam->ViewCamera())
    engine::Prefs::SetInt(keys::CameraView, static_cast<int>(c->CurrentView()));
}

void sliderswitch::RestoreView() {
  engine::FollowCamera* c = cam ? cam->ViewCamera() : nullptr;
  if (!c) return;
  const int v = engine::Prefs::GetInt(keys::CameraView);
  if (v <= 0 || v >= engine::FollowCamera::kViewCount) return;
  c->SetView(static_cast<engine::FollowCamera::View>(v));
  // The switch's position follows the number of flips from the first view.
  if (gear) gear->SetValue(static_cast<float>(v % 2));
}

const engine::Operations* sliderswitch::GetOperations() const {
  static const engine::OpTable<sliderswitch> ops{{"ChangeGear", &sliderswitch::ChangeGear}};
  return &ops;
}
