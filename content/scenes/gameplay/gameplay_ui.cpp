#include "content/scenes/gameplay/gameplay_ui.h"

#include "content/scenes/gameplay/gameplay_hud.h"
#include "content/scenes/gameplay/gameplay_ui_style.h"
#include "engine/anim/clip_player.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scrollbar.h"
#include "engine/vehicle/driving_controls.h"
#include "frontend/rewards/double_coins_offer.h"
#include "game/gameplay/exit_button_gameplay_handler.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/hazards/hazards.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/sliderswitch.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using gameplay_ui::kStyle;

namespace {

SceneObject& Node(engine::Engine& e, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
  auto& o = e.CreateObject(name, parent);
  o.Add<engine::UiRect>().SetAnchored(anchor, pos, size);
  return o;
}

SceneObject& Canvas(engine::Engine& e, const std::string& name, int order) {
  auto& o = e.CreateObject(name);
  o.Add<engine::UiRect>().SetStretch();
  o.Add<engine::UiCanvas>().sortOrder = order;
  return o;
}

engine::UiText& Label(engine::Engine& e, SceneObject& parent, const std::string& text, float size,
                      Color color = kStyle.text) {
  auto& o = e.CreateObject("Label", &parent);
  o.Add<engine::UiRect>().SetStretch(kStyle.labelMargin);
  auto& t = o.Add<engine::UiText>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

engine::UiButton& Button(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label,
                         Vec2 anchor, Vec2 pos, Vec2 size, Color color = kStyle.button) {
  auto& o = Node(e, name, &parent, anchor, pos, size);
  o.Add<engine::UiImage>().color = color;
  auto& b = o.Add<engine::UiButton>();
  Label(e, o, label, size.y > kStyle.bigButtonHeight ? kStyle.bigLabelFont : kStyle.labelFont);
  return b;
}

// A hold button: pointer down and up call the two handlers.
void Hold(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
          Vec2 pos, engine::Component* target, const std::string& down, const std::string& up,
          Vec2 size = kStyle.holdButton) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, kStyle.control);
  b.onPointerDown.Add(target, down);
  b.onPointerUp.Add(target, up);
}

void HoldFlag(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
              Vec2 pos, engine::Component* target, const std::string& op, Vec2 size = kStyle.flagButton) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, kStyle.control);
  b.onPointerDown.Add(target, op, true);
  b.onPointerUp.Add(target, op, false);
}

SceneObject& HelicopterControls(engine::Engine& e, SceneObject& canvas, const std::string& name,
                                HelicopterController& h) {
  auto& set = Node(e, name, &canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  set.Get<engine::UiRect>()->SetStretch();
  // Left thumb: the stick. Right thumb: power and yaw.
  Hold(e, "Forward", set, "▲ 前进 Forward", {0, 1}, {150, -230}, &h, "ForwardPressedPointerDown",
       "ForwardPressedPointerUp");
  Hold(e, "Reverse", set, "▼ 后退 Back", {0, 1}, {150, -40}, &h, "ReversePressedPointerDown", "ReversePressedPointerUp");
  Hold(e, "Left", set, "◀ 左 Left", {0, 1}, {40, -135}, &h, "LeftPressedPointerDown", "LeftPressedPointerUp");
  Hold(e, "Right", set, "右 Right ▶", {0, 1}, {260, -135}, &h, "RightPressedPointerDown", "RightPressedPointerUp");
  Hold(e, "PowerUp", set, "升 Power +", {1, 1}, {-40, -230}, &h, "SpeedUpBtnPressedPointerDown",
       "SpeedUpBtnPressedPointerUp", {150, 90});
  Hold(e, "PowerDown", set, "降 Power -", {1, 1}, {-40, -40}, &h, "SpeedABCBtnPressedPointerDown",
       "SpeedABCBtnPressedPointerUp", {150, 90});
  Hold(e, "TurnLeft", set, "左转 Yaw", {1, 1}, {-330, -135}, &h, "TurnLeftPressedPointerDown", "TurnLeftPressedPointerUp",
       {90, 90});
  Hold(e, "TurnRight", set, "右转 Yaw", {1, 1}, {-220, -135}, &h, "TurnRightPressedPointerDown",
       "TurnRightPressedPointerUp", {90, 90});
  return set;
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

// A modal screen: a backdrop over the whole screen dims the game and takes
// every touch meant for the controls below; the panel and its buttons sit
// on it (the buttons are placed from the screen's centre).
// Ranks of the modal screens: a result is never covered by a pause or the
// exit question, which replace each other.
constexpr int kDialogRank = 1;
constexpr int kResultRank = 2;

SceneObject& Screen(engine::Engine& e, SceneObject& canvas, const std::string& name, const std::string& title,
                    Color titleColor, int rank) {
  auto& s = Node(e, name, &canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  s.Get<engine::UiRect>()->SetStretch();
  s.Add<engine::UiModal>().priority = rank;
  auto& dim = s.Add<engine::UiPanel>();
  dim.color = kStyle.screenDim;
  dim.raycastTarget = true;
  auto& panel = Node(e, "Panel", &s, {0.5f, 0.5f}, {0, 0}, kStyle.screenPanel);
  panel.Add<engine::UiImage>().color = kStyle.panel;
  auto& t = Node(e, "Title", &panel, {0.5f, 0}, {0, kStyle.screenTitleTop}, kStyle.screenTitle);
  auto& text = t.Add<engine::UiText>();
  text.text = title;
  text.fontSize = kStyle.titleFont;
  text.color = titleColor;
  s.SetActive(false);
  return s;
}

}  // namespace

GameplayUi BuildGameplayUi(engine::Engine& e, GamePlayController& c, GameplayScreensHandler& screens,
                           HelicopterController& cargo, HelicopterController& passenger) {
  GameplayUi ui;
  auto& canvas = Canvas(e, "GameplayCanvas", 0);
  ui.canvas = &canvas;

  // Pause at the top right (the level's help has its own panel).
  Button(e, "PauseButton", canvas, "II", {1, 0}, {-16, 14}, {70, 60}).onClick.Add(&screens, "PauseButtonPressed");

  // The dwell indicator: a ring that fills over five seconds.
  // Under the helicopter's height readout, which shows with it on a pad.
  auto& parking = Node(e, "Parking", &canvas, {0.5f, 0}, {0, 132}, {120, 120});
  auto& ring = parking.Add<engine::UiImage>();
  ring.fillMode = engine::UiFillMode::Radial360;
  ring.color = kStyle.parkingRing;
  ring.raycastTarget = false;
  auto& seconds = Label(e, parking, "5", 40);
  parking.SetActive(false);
  ui.parking = &parking;

  // The head-up display: level time at the top, the distance to the next
  // target under the minimap, speed or height at the bottom centre.
  auto& hud = canvas.Add<GameplayHud>();
  ui.hud = &hud;
  hud.parkingRing = &ring;
  hud.parkingSeconds = &seconds;
  auto& clock = Node(e, "LevelClock", &canvas, {0.5f, 0}, {0, 14}, {240, 44});
  clock.Add<engine::UiImage>().color = kStyle.readout;
  clock.Get<engine::UiImage>()->raycastTarget = false;
  hud.clock = &Label(e, clock, "", 24);
  // The minimap's place (its camera draws there), the distance under it.
  auto& mapFrame = Node(e, "MinimapFrame", &canvas, {1, 0}, {-26, 86}, {256, 231});
  auto& mapSpace = mapFrame.Add<engine::UiImage>();
  mapSpace.color = Color::Clear();  // the map itself shows here
  mapSpace.raycastTarget = false;
  ui.minimapFrame = &mapFrame.Add<MinimapFrame>();
  auto& dist = Node(e, "TargetDistance", &canvas, {1, 0}, {-26, 324}, {256, 40});
  dist.Add<engine::UiImage>().color = kStyle.readout;
  dist.Get<engine::UiImage>()->raycastTarget = false;
  hud.distance = &Label(e, dist, "", 22, kStyle.highlight);
  // Above the bottom banner strip, which the channel shows during play.
  auto& speedo = Node(e, "Speedometer", &canvas, {0.5f, 1}, {0, -92}, {220, 64});
  speedo.Add<engine::UiImage>().color = kStyle.gauge;
  speedo.Get<engine::UiImage>()->raycastTarget = false;
  hud.speed = &Label(e, speedo, "0 km/h", 34);
  hud.speedPanel = &speedo;
  speedo.SetActive(false);
  // At the top, so the helicopter's mark on the ground below stays in view.
  auto& alt = Node(e, "Altimeter", &canvas, {0.5f, 0}, {0, 66}, {440, 56});
  alt.Add<engine::UiImage>().color = kStyle.gauge;
  alt.Get<engine::UiImage>()->raycastTarget = false;
  hud.altitude = &Label(e, alt, "", 26);
  hud.altitudePanel = &alt;
  alt.SetActive(false);

  // Over the speedometer, which stays in view at a stop.
  auto& pick = Button(e, "PickDoorOpenBtn", canvas, "开门 Open doors", {0.5f, 1}, {0, -176}, {300, 86}, kStyle.go);
  pick.onClick.Add(&c, "DoorOpen");
  ui.pickDoorButton = &pick.Object();
  // The hint sits beside the button and shows with it.
  auto& hand = Node(e, "Hand", &pick.Object(), {1, 0.5f}, {110, 0}, {100, 70});
  Label(e, hand, "◀ 点这里 Tap", 20);
  ui.hand = &hand;
  auto& drop = Button(e, "DropDoorOpenBtn", canvas, "开门 Open doors", {0.5f, 1}, {0, -176}, {300, 86}, kStyle.go);
  drop.onClick.Add(&c, "DestinationDoorOpen");
  ui.dropDoorButton = &drop.Object();

  // Road controls: pedals on the right, steering buttons on the left.
  auto& land = Node(e, "LandControls", &canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  land.Get<engine::UiRect>()->SetStretch();
  auto& driving = land.Add<engine::DrivingControls>();
  ui.driving = &driving;
  engine::DrivingControls::SetSteerWithWheel(false);  // buttons until the switch says otherwise
  auto& steerButtons = Node(e, "SteerButtons", &land, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  steerButtons.Get<engine::UiRect>()->SetStretch();
  HoldFlag(e, "SteerLeft", steerButtons, "◀ 左 Left", {0, 1}, {40, -40}, &driving, "PressLeft");
  HoldFlag(e, "SteerRight", steerButtons, "右 Right ▶", {0, 1}, {200, -40}, &driving, "PressRight");
  // The wheel: grabbed anywhere on it and turned round its hub.
  auto& wheel = Node(e, "OnScreenWheel", &land, {0, 1}, {40, -30}, {230, 230});
  auto& rim = wheel.Add<engine::UiImage>();
  rim.round = true;
  rim.color = kStyle.wheelRim;
  auto& wheelInput = wheel.Add<UiSteeringWheel>();
  wheelInput.controls = &driving;
  wheelInput.rimRadius = 88;
  auto& inner = Node(e, "Inner", &wheel, {0.5f, 0.5f}, {0, 0}, {150, 150});
  auto& innerImg = inner.Add<engine::UiImage>();
  innerImg.round = true;
  innerImg.color = kStyle.wheelInner;
  innerImg.raycastTarget = false;
  auto& hub = Node(e, "Hub", &wheel, {0.5f, 0.5f}, {0, 0}, {90, 90});
  auto& hubImg = hub.Add<engine::UiImage>();
  hubImg.round = true;
  hubImg.color = kStyle.wheelHub;
  hubImg.raycastTarget = false;
  Label(e, hub, "方向盘\nWheel", 16);
  for (int k = 0; k < 3; ++k) {
    auto& knob = Node(e, "Knob" + std::to_string(k), &wheel, {0.5f, 0.5f}, {0, -88}, {36, 36});
    auto& img = knob.Add<engine::UiImage>();
    img.round = true;
    img.color = k == 0 ? kStyle.wheelTopKnob : kStyle.wheelKnob;
    img.raycastTarget = false;
    wheelInput.knobs.emplace_back(knob.Get<engine::UiRect>());
  }
  wheel.SetActive(false);
  auto& mode = land.Add<SteerModeView>();
  mode.wheel = &wheel;
  mode.buttons = &steerButtons;
  HoldFlag(e, "Accelerator", land, "油门 Gas", {1, 1}, {-40, -40}, &driving, "PressAccelerator", {120, 170});
  HoldFlag(e, "Brake", land, "刹车 Brake", {1, 1}, {-190, -40}, &driving, "PressBrake", {120, 120});
  // The view switch: a two-position slider; each change steps the road camera.
  auto& view = Node(e, "ViewSwitch", &land, {1, 0}, {-100, 14}, {150, 60});
  view.Add<engine::UiImage>().color = kStyle.button;
  // The knob runs in a track along the bottom edge, under the label.
  auto& track = Node(e, "Track", &view, {0.5f, 1}, {0, -4}, {142, 10});
  track.Add<engine::UiImage>().color = kStyle.switchTrack;
  track.Get<engine::UiImage>()->raycastTarget = false;
  auto& knob = Node(e, "Knob", &track, {0, 0.5f}, {0, 0}, {50, 10});
  knob.Add<engine::UiImage>().color = kStyle.switchKnob;
  knob.Get<engine::UiImage>()->raycastTarget = false;
  auto& viewLabel = Label(e, view, "视角 View", 18);
  viewLabel.wrap = false;
  viewLabel.Object().Get<engine::UiRect>()->SetAnchored({0.5f, 0}, {0, 4}, {142, 36});
  auto& bar = view.Add<engine::UiScrollbar>();
  bar.steps = 2;
  bar.handle = knob.Get<engine::UiRect>();
  bar.handleSize = 0.45f;
  auto& gearSwitch = view.Add<sliderswitch>();
  gearSwitch.gear = &bar;
  gearSwitch.cam = &driving;
  Button(e, "HornButton", land, "喇叭 Horn", {1, 1}, {-190, -180}, {120, 60}, kStyle.control).virtualButton =
      "Horn";  // held: the vehicle's horn sounds
  bar.onValueChanged.Add(&gearSwitch, "ChangeGear", engine::OpArg{});
  auto& sw = Node(e, "LandControlSwitch", &land, {0, 1}, {40, -270}, {200, 50});
  sw.Add<engine::UiImage>().color = kStyle.control;
  Label(e, sw, "方向盘 Wheel / 按钮 Buttons", 16);
  auto& toggle = sw.Add<engine::UiToggle>();
  toggle.SetIsOn(true);
  toggle.onValueChanged.Add(&c, "SwitchLandControls", engine::OpArg{});
  ui.landSwitch = &toggle;
  ui.landControls = &land;

  ui.cargoControls = &HelicopterControls(e, canvas, "CargoHelicopterControls", cargo);
  ui.passengerControls = &HelicopterControls(e, canvas, "PassengerHelicopterControls", passenger);

  // End screens.
  auto& screensCanvas = Canvas(e, "ScreensCanvas", 8);
  auto& pause = Screen(e, screensCanvas, "PauseScreen", "暂停 Paused", kStyle.text, kDialogRank);
  auto& resume = Button(e, "ResumeButton", pause, "继续 Resume", {0.5f, 0.5f}, {0, -20}, {300, 70}, kStyle.go);
  resume.onClick.Add(&screens, "ResumeButtonPressed");
  resume.submit = true;
  Button(e, "RestartButton", pause, "重来 Restart", {0.5f, 0.5f}, {-kStyle.pairSpread, 100}, kStyle.pairButton)
      .onClick.Add(&screens, "RestartButtonPressed");
  Button(e, "HomeButton", pause, "主页 Home", {0.5f, 0.5f}, {kStyle.pairSpread, 100}, kStyle.pairButton)
      .onClick.Add(&screens, "HomeButtonPressed");
  // Puts the level back to its start at once, through the reset button of
  // the input layer (the scene's ForcedResets listens for it).
  Button(e, "ResetButton", pause, "重置 Reset", {0.5f, 0.5f}, {0, 172}, {280, 56}, kStyle.stop).virtualButton =
      "ResetObject";
  auto& complete =
      Screen(e, screensCanvas, "GameCompleteScreen", "关卡完成 Level complete!", kStyle.highlight, kResultRank);
  auto& took = Node(e, "CompleteTimeText", &complete, {0.5f, 0.5f}, {0, -88}, {560, 40});
  auto& tookText = took.Add<engine::UiText>();
  tookText.fontSize = kStyle.resultFont;
  hud.completeTime = &tookText;
  auto& next =
      Button(e, "NextLevelButton", complete, "下一关 Next level", {0.5f, 0.5f}, {0, -26}, {340, 66}, kStyle.go);
  next.onClick.Add(&screens, "NextLevelButtonPressed");
  next.submit = true;
  Button(e, "RestartButton", complete, "重来 Restart", {0.5f, 0.5f}, {-kStyle.pairSpread, 100}, kStyle.pairButton)
      .onClick.Add(&screens, "RestartButtonPressed");
  Button(e, "HomeButton", complete, "主页 Home", {0.5f, 0.5f}, {kStyle.pairSpread, 100}, kStyle.pairButton)
      .onClick.Add(&screens, "HomeButtonPressed");
  auto& fail = Screen(e, screensCanvas, "GameFailScreen", "关卡失败 Level failed", kStyle.stop, kResultRank);
  auto& again = Button(e, "RestartButton", fail, "重来 Restart", {0.5f, 0.5f}, {-kStyle.pairSpread, 40},
                       kStyle.pairButton, kStyle.go);
  again.onClick.Add(&screens, "RestartButtonPressed");
  again.submit = true;
  Button(e, "HomeButton", fail, "主页 Home", {0.5f, 0.5f}, {kStyle.pairSpread, 40}, kStyle.pairButton)
      .onClick.Add(&screens, "HomeButtonPressed");
  // Under the complete screen's buttons: what the level paid (the gift card)
  // and the balances now; between them and the next-level button, the offer
  // to double the level's coins for a rewarded video.
  auto& earned = Node(e, "EarnedText", &complete, {0.5f, 0.5f}, {0, 152}, {580, 40});
  auto& earnedText = earned.Add<engine::UiText>();
  earnedText.fontSize = kStyle.resultFont;
  earnedText.color = kStyle.earned;
  ui.earnedText = &earnedText;
  auto& balance = Node(e, "BalanceText", &complete, {0.5f, 0.5f}, {0, 188}, {580, 30});
  auto& balanceText = balance.Add<engine::UiText>();
  balanceText.fontSize = 22;
  balanceText.color = kStyle.balance;
  ui.balanceText = &balanceText;
  auto& offer = complete.Add<DoubleCoinsOffer>();
  auto& twice = Button(e, "DoubleCoinsButton", complete, "×2 看视频 Watch video", {0.5f, 0.5f}, {0, 38}, {300, 42},
                       kStyle.offer);
  twice.onClick.Add(&offer, "WatchVideo");
  twice.Object().SetActive(false);
  offer.Button = &twice.Object();
  ui.doubleCoins = &offer;
  auto& card = Screen(e, screensCanvas, "RandomCardResult", "礼物 Gift", kStyle.highlight, kResultRank);
  ui.pauseScreen = &pause;
  ui.completeScreen = &complete;
  ui.failScreen = &fail;
  ui.cardScreen = &card;
  hud.completeScreen = &complete;
  hud.failScreen = &fail;

  // The objective dialog over the nearly frozen world.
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
  auto& objective = Node(e, "ObjectiveText", &dialog, {0.5f, 0.5f}, {0, -8}, {640, 130});
  auto& ot = objective.Add<engine::UiText>();
  ot.fontSize = 26;
  ot.wrap = true;
  ui.objectiveText = &ot;
  auto& ok = Button(e, "ObjectiveOkButton", dialog, "确定 OK", {0.5f, 1}, {0, -20}, {220, 64}, kStyle.go);
  ok.onClick.Add(&c, "ObjectiveOkButtonClick");
  ok.submit = true;
  ui.objectiveDialog = &dialogCanvas;

  // The black-out overlay: on top of everything, hides itself after its fade.
  auto& blackCanvas = Canvas(e, "BlackOut", 20);
  auto& black = Node(e, "Black", &blackCanvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  black.Get<engine::UiRect>()->SetStretch();
  auto& img = black.Add<engine::UiImage>();
  img.color = kStyle.blackOut;
  img.raycastTarget = false;
  blackCanvas.Add<BlackOutControll>();
  auto& fade = blackCanvas.Add<engine::ClipPlayer>(BlackOutFade());
  fade.playOnEnable = true;
  ui.blackOut = &blackCanvas;
  return ui;
}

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
