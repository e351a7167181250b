// The modal screens over the game: pause, the results, the objective, the
// black-out and the exit question.
#include "content/scenes/gameplay/gameplay_hud.h"
#include "content/scenes/gameplay/gameplay_ui_parts.h"
#include "content/scenes/gameplay/ghost_run.h"
#include "engine/anim/clip_player.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_toggle.h"
#include "frontend/rewards/double_coins_offer.h"
#include "game/gameplay/exit_button_gameplay_handler.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/hazards/hazards.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using namespace gameplay_ui;

namespace {

// A line of text on a screen, placed from its centre.
engine::UiText& ScreenText(engine::Engine& e, const std::string& name, SceneObject& screen, Vec2 pos, Vec2 size,
                           float fontSize) {
  auto& o = Node(e, name, &screen, {0.5f, 0.5f}, pos, size);
  auto& t = o.Add<engine::UiText>();
  t.fontSize = fontSize;
  return t;
}

SceneObject& BuildPauseScreen(engine::Engine& e, SceneObject& canvas, GameplayScreensHandler& screens) {
  auto& pause = Screen(e, canvas, "PauseScreen", "暂停 Paused", kStyle.text, kDialogRank);
  // From the top: the title, Resume, the replay and ghost row, Restart and
  // Home, Reset.
  auto& resume = Button(e, "ResumeButton", pause, "继续 Resume", {0.5f, 0.5f}, {0, -68}, {300, 70}, kStyle.go);
  resume.onClick.Add(&screens, "ResumeButtonPressed");
  resume.submit = true;
  RestartAndHome(e, pause, screens, 100);
  // Puts the level back to its start at once, through the reset button of
  // the input layer (the scene's ForcedResets listens for it).
  Button(e, "ResetButton", pause, "重置 Reset", {0.5f, 0.5f}, {0, 172}, {280, 56}, kStyle.stop).virtualButton =
      "ResetObject";
  return pause;
}

SceneObject& BuildCompleteScreen(engine::Engine& e, SceneObject& canvas, GameplayScreensHandler& screens,
                                 GameplayUi& ui) {
  auto& complete =
      Screen(e, canvas, "GameCompleteScreen", "关卡完成 Level complete!", kStyle.highlight, kResultRank);
  ui.hud->completeTime = &ScreenText(e, "CompleteTimeText", complete, {0, -88}, {560, 40}, kStyle.resultFont);
  auto& next =
      Button(e, "NextLevelButton", complete, "下一关 Next level", {0.5f, 0.5f}, {0, -26}, {340, 66}, kStyle.go);
  next.onClick.Add(&screens, "NextLevelButtonPressed");
  next.submit = true;
  RestartAndHome(e, complete, screens, 100);
  // Under the buttons: what the level paid (the gift card) and the balances
  // now; between them and the next-level button, the offer to double the
  // level's coins for a rewarded video.
  auto& earned = ScreenText(e, "EarnedText", complete, {0, 152}, {580, 40}, kStyle.resultFont);
  earned.color = kStyle.earned;
  ui.earnedText = &earned;
  auto& balance = ScreenText(e, "BalanceText", complete, {0, 188}, {580, 30}, 22);
  balance.color = kStyle.balance;
  ui.balanceText = &balance;
  auto& offer = complete.Add<DoubleCoinsOffer>();
  auto& twice = Button(e, "DoubleCoinsButton", complete, "×2 看视频 Watch video", {0.5f, 0.5f}, {0, 38}, {300, 42},
                       kStyle.offer);
  twice.onClick.Add(&offer, "WatchVideo");
  twice.Object().SetActive(false);
  offer.Button = &twice.Object();
  ui.doubleCoins = &offer;
  return complete;
}

SceneObject& BuildFailScreen(engine::Engine& e, SceneObject& canvas, GameplayScreensHandler& screens) {
  auto& fail = Screen(e, canvas, "GameFailScreen", "关卡失败 Level failed", kStyle.stop, kResultRank);
  RestartAndHome(e, fail, screens, 40, kStyle.go).submit = true;
  return fail;
}

// A run to send with a bug report (pause), and the ghost of the best run:
// its switch (pause) and the "New best" line (complete).
void BuildReplayAndGhost(engine::Engine& e, SceneObject& pause, SceneObject& complete, GameplayUi& ui) {
  auto& saver = pause.Add<ReplaySaver>();
  Button(e, "SaveReplayButton", pause, "保存回放 Save replay", {0.5f, 0.5f}, {-170, 22}, {250, 44})
      .onClick.Add(&saver, "SaveReplay");
  // Above the panel: a full path is wider than it.
  auto& saved = ScreenText(e, "SavedReplayText", pause, {0, -232}, {1200, 36}, 20);
  saver.where = &saved;
  saved.Object().SetActive(false);
  auto& ghostSwitch = Node(e, "GhostSwitch", &pause, {0.5f, 0.5f}, {170, 22}, {250, 44});
  ghostSwitch.Add<engine::UiImage>().color = kStyle.control;
  auto& ghostLabel = Label(e, ghostSwitch, "幽灵 Ghost: 开 On", 20);
  auto& ghostToggle = ghostSwitch.Add<engine::UiToggle>();
  ghostToggle.SetIsOn(true);
  auto& newBest = ScreenText(e, "NewBestText", complete, {0, -136}, {560, 44}, 34);
  newBest.text = "新纪录 New best";
  newBest.color = kStyle.highlight;
  auto& ghost = ui.canvas->Add<GhostRun>();
  ghost.hud = ui.hud;
  ghost.completeScreen = &complete;
  ghost.newBest = &newBest.Object();
  ghost.ghostToggle = &ghostToggle;
  ghost.ghostLabel = &ghostLabel;
  ghostToggle.onValueChanged.Add(&ghost, "GhostToggled", engine::OpArg{});
}

std::shared_ptr<const engine::AnimationClip> BlackOutFade() {
  // The overlay is shown for a moment and hides itself at the end of its clip.
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimationClip>("BlackOutFade");
    c->length = 0.6f;
    c->AddEvent(0.6f, "hide");
    return c;
  }();
  return clip;
}

}  // namespace

namespace gameplay_ui {

// The pause and result screens, on their own canvas over the game.
void BuildEndScreens(engine::Engine& e, GameplayScreensHandler& screens, GameplayUi& ui) {
  auto& canvas = Canvas(e, "ScreensCanvas", 8);
  ui.pauseScreen = &BuildPauseScreen(e, canvas, screens);
  ui.completeScreen = &BuildCompleteScreen(e, canvas, screens, ui);
  ui.failScreen = &BuildFailScreen(e, canvas, screens);
  BuildReplayAndGhost(e, *ui.pauseScreen, *ui.completeScreen, ui);
  ui.cardScreen = &Screen(e, canvas, "RandomCardResult", "礼物 Gift", kStyle.highlight, kResultRank);
  ui.hud->completeScreen = ui.completeScreen;
  ui.hud->failScreen = ui.failScreen;
}

// The objective dialog over the nearly frozen world.
void BuildObjectiveDialog(engine::Engine& e, GamePlayController& c, GameplayUi& ui) {
  auto& dialogCanvas = Canvas(e, "ObjectiveDialog", 5);
  // Nothing opens over the objective before its OK; a result may replace it.
  dialogCanvas.Add<engine::UiModal>().priority = kResultRank;
  // Above the door button, which shows with it at a stop.
  auto& dialog = Node(e, "ObjectivePanel", &dialogCanvas, {0.5f, 0.5f}, {0, -70}, {700, 320});
  dialog.Add<engine::UiImage>().color = kStyle.panel;
  auto& heading = Node(e, "Heading", &dialog, {0.5f, 0}, {0, 24}, {640, 60});
  auto& ht = heading.Add<engine::UiText>();
  ht.text = "任务 Objective";
  ht.fontSize = 36;
  ht.color = kStyle.highlight;
  // All the room between the heading and OK: the longest objective (a
  // helicopter's, with its keys) takes six lines in both languages. No
  // wider: the minimap and the target readout stand beside the panel.
  auto& objective = Node(e, "ObjectiveText", &dialog, {0.5f, 0.5f}, {0, -2}, {640, 144});
  auto& ot = objective.Add<engine::UiText>();
  ot.fontSize = 24;
  ot.wrap = true;
  ui.objectiveText = &ot;
  auto& ok = Button(e, "ObjectiveOkButton", dialog, "确定 OK", {0.5f, 1}, {0, -20}, {220, 64}, kStyle.go);
  ok.onClick.Add(&c, "ObjectiveOkButtonClick");
  ok.submit = true;
  ui.objectiveDialog = &dialogCanvas;
}

// The black-out overlay: on top of everything, hides itself after its fade.
void BuildBlackOut(engine::Engine& e, GameplayUi& ui) {
  auto& blackCanvas = Canvas(e, "BlackOut", 20);
  auto& black = FullScreen(e, "Black", blackCanvas);
  auto& img = black.Add<engine::UiImage>();
  img.color = kStyle.blackOut;
  img.raycastTarget = false;
  blackCanvas.Add<BlackOutControll>();
  auto& fade = blackCanvas.Add<engine::ClipPlayer>(BlackOutFade());
  fade.playOnEnable = true;
  ui.blackOut = &blackCanvas;
}

}  // namespace gameplay_ui

engine::Template GameplayExitDialogTemplate() {
  return [](engine::Engine& e) -> SceneObject& {
    auto& root = Canvas(e, "ExitDialogue", 12);
    auto& modal = root.Add<engine::UiModal>();
    modal.priority = kDialogRank;
    modal.removeWhenReplaced = true;
    auto& dim = root.Add<engine::UiPanel>();
    dim.color = kStyle.exitDim;
    dim.raycastTarget = true;
    auto& h = root.Add<ExitButtonGameplayHandler>();
    auto& panel = Node(e, "ExitPanel", &root, {0.5f, 0.5f}, {0, 0}, {600, 300});
    panel.Add<engine::UiImage>().color = kStyle.panel;
    auto& q = Node(e, "Question", &panel, {0.5f, 0}, {0, 40}, {560, 80});
    auto& qt = q.Add<engine::UiText>();
    qt.text = "退出关卡？ Leave the level?";
    qt.fontSize = 32;
    Button(e, "ExitYesButton", panel, "是 Yes", {0.5f, 1}, {-130, -40}, {200, 70}, kStyle.stop)
        .onClick.Add(&h, "ExitGameplayYesPressed");
    auto& no = Button(e, "ExitNoButton", panel, "否 No", {0.5f, 1}, {130, -40}, {200, 70}, kStyle.go);
    no.onClick.Add(&h, "ExitGameplayNoPressed");
    no.submit = true;
    return root;
  };
}

}  // namespace content
