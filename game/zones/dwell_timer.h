// The dwell timer of the trigger zones: a progress image fills over five
// seconds of game time (fill = clamp01(time x 0.2)) while the vehicle stays
// inside; leaving resets it. One behaviour, used by the pickup zone, the
// final parking bay and the vehicle-switch bay.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

struct DwellTimer {
  float value = 0.0f;        // current fill, 0..maxValue
  bool TimeStarted = false;  // timer running
  float TimeValue = 0.0f;    // game seconds inside
  float maxValue = 1.0f;     // fill at completion

  // Entering: shows the indicator and starts from 0.
  void Start(engine::SceneObject* indicator);
  // Leaving: hides the indicator and returns to 0.
  void Stop(engine::SceneObject* indicator);
  // One frame of dt game seconds; writes the fill into the indicator's image.
  // True on the frame the dwell completes (the indicator is hidden and the
  // timer back at 0 by then).
  bool Advance(float dt, engine::SceneObject* indicator);
};

// Shows or hides an indicator object (null-safe: missing scene references
// are configuration errors the zones do not report).
void ShowIndicator(engine::SceneObject* indicator, bool on);
