/*
 * Adds up time while started, turns it into a fill and stops itself when full, so one Start yields
 * at most one true from Advance.
 */
#include "game/zones/dwell_timer.h"

#include "engine/core/math.h"
#include "engine/ui/ui_image.h"

void ShowIndicator(engine::SceneObject* indicator, bool on) {
  if (indicator) indicator->SetActive(on);
}

void DwellTimer::Start(engine::SceneObject* indicator) {
  ShowIndicator(indicator, true);
  TimeStarted = true;
  TimeValue = 0.0f;
}

void DwellTimer::Stop(engine::SceneObject* indicator) {
  ShowIndicator(indicator, false);
  TimeStarted = false;
  TimeValue = 0.0f;
}

bool DwellTimer::Advance(float dt, engine::SceneObject* indicator) {
  if (!TimeStarted) return false;
  TimeValue += dt;
  value = maxValue * engine::Clamp01(TimeValue * 0.2f);
  if (indicator)
    if (auto* image = indicator->Get<engine::UiImage>()) image->SetFillAmount(value);
  if (value < maxValue) return false;
  ShowIndicator(indicator, false);
  TimeStarted = false;
  // value stays at maxValue here; the next running Advance recomputes it from the cleared time.
  TimeValue = 0.0f;
  return true;
}
