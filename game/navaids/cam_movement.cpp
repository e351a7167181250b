/*
 * Moves its object each frame by a small share of the remaining way to newTransform, in position
 * and rotation alike; without a goal it stays put.
 */
#include "game/navaids/cam_movement.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/gameplay/game_play_controller.h"

void CamMovement::OnFirstFrame() {
  gpController = GetEngine().FindFirst<GamePlayController>();
}

void CamMovement::OnFrame() {
  if (!newTransform) return;
  // At 60 frames per second this is 1/600 of what is left, so the glide slows down near the goal.
  // The clamp stops a very long frame from overshooting.
  const float t = engine::Clamp01(engine::Time::delta * 0.1f);
  engine::Transform& self = GetTransform();
  const engine::Transform& goal = newTransform->GetTransform();
  self.SetPosition(engine::Lerp(self.Position(), goal.Position(), t));
  self.SetRotation(engine::Nlerp(self.Rotation(), goal.Rotation(), t));
}
