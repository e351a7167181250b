/*
 * Delays a scene change through the component's scheduler, which names the operation by string, so
 * that string must match the entry in GetOperations.
 */
#include "flow/sceneflow/qarn_start_loading.h"

#include "engine/core/engine.h"

void QARNStartLoading::OnFirstFrame() {
  // The default AnimationTime of 1.0 gives 1.2 seconds.
  Schedule("StartLoading", AnimationTime + 0.2f);
}

void QARNStartLoading::StartLoading() {
  GetEngine().LoadScene(SceneToLoad);
}

const engine::Operations* QARNStartLoading::GetOperations() const {
  static const engine::OpTable<QARNStartLoading> ops{
      {"StartLoading", &QARNStartLoading::StartLoading}};
  return &ops;
}
