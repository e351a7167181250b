/*
 * Turns its object while a routine, started on the first frame, waits to load the next scene.
 */
#include "flow/sceneflow/loading_spin.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void LoadingSpin::OnFirstFrame() {
  StartRoutine(LoadAfterASecond());
}

void LoadingSpin::OnFrame() {
  // Scaling by frame time keeps the speed independent of the frame rate.
  GetTransform().Rotate(rotationDirection * engine::Time::delta);
}

engine::Routine LoadingSpin::LoadAfterASecond() {
  co_await engine::GameSeconds(1.0);
  GetEngine().LoadScene(kSpinnerNextScene);
}
