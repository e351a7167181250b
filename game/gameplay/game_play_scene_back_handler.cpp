/*
 * Polls the Back key each frame and lets the stored dialog reference decide between spawning and
 * removing.
 */
#include "game/gameplay/game_play_scene_back_handler.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

void GamePlaySceneBackHandler::OnFrame() {
  if (!engine::Input::KeyDown(engine::Key::Back)) return;
  engine::Log::Info("Escape Button Pressed");
  // Also reads empty once the dialog has closed itself, so the next press spawns anew.
  if (ExitDialogueInstance) {
    engine::Time::scale = 1.0f;
    GetEngine().Remove(ExitDialogueInstance.Get());
    engine::Log::Info("Destroy Exit Dialogue");
    return;
  }
  engine::Log::Info("Instantiating Exit Dialogue");
  ExitDialogueInstance = &GetEngine().Spawn(ExitDialogue);
}
