/*
 * Builds the rating prompt as an overlay whose root carries the handler, with three buttons in a
 * panel that call it by operation name.
 */
#include "content/scenes/frontend/rating_dialogue.h"

#include "content/scenes/frontend/front_end_ui.h"
#include "frontend/menu/rating_dialogue_handler.h"

// The lambda captures nothing, so each run builds its dialog from constants alone.
engine::Template RatingDialogueTemplate() {
  return [](engine::Engine&) -> engine::SceneObject& {
    engine::SceneObject& root = fe_ui::Overlay(kRatingDialogueName, 25);
    fe_ui::Prompt(root).removeWhenReplaced = true;
    // Added before the buttons because each takes its address as click target.
    auto& h = root.Add<RatingDialogueHandler>();
    engine::SceneObject& panel = fe_ui::Dialog(root, {760, 400});
    fe_ui::Text(panel, "RatingTitle", "喜欢这个游戏吗？ Enjoying Transport 3D?", {0, -140}, {700, 60}, 36);
    fe_ui::Text(panel, "RatingBody",
                "给游戏评个分吧？电脑上不会打开商店页面，我们只记下你的回答。 Would you rate the game? On this "
                "computer no store page opens; we only remember your answer.",
                {0, -40}, {680, 120}, 22);
    // With centred positions, the row spans -340 to 340 inside the 760-wide panel, leaving 15
    // between neighbours.
    fe_ui::Button(panel, "RateButton", "现在评分 Rate Now", {-235, 110}, {210, 76}, &h, "RateButtonPressed",
                  fe_ui::kAccent);
    fe_ui::Button(panel, "RemindMeLaterButton", "稍后提醒 Remind Me Later", {0, 110}, {230, 76}, &h,
                  "RemindMeLatterButtonPressed");
    fe_ui::Button(panel, "NotNowButton", "不了 Not Now", {235, 110}, {210, 76}, &h, "NotNowButtonPressed",
                  fe_ui::kQuiet);
    return root;
  };
}
