/*
 * Writes the label once, at start, so a SelectedLevel stored afterwards does not appear in it.
 */
#include "frontend/selection/refresh_level_no_on_start.h"

#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void RefreshLevelNoOnStart::OnFirstFrame() {
  Label = Object().Get<engine::UiText>();
  if (Label)
    Label->SetText(LevelPrefix + engine::ToText(engine::Prefs::GetInt(keys::SelectedLevel)));
}
