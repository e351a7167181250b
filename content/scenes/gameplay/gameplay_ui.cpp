#include "content/scenes/gameplay/gameplay_ui.h"

#include "content/art/ui_icons.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/render/ui_drawer.h"
#include "engine/anim/clip_player.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scrollbar.h"
#include "engine/vehicle/driving_controls.h"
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

namespace {

const Color kPanel{0.08f, 0.1f, 0.14f, 0.85f};
const Color kButton{0.18f, 0.45f, 0.85f, 1};
const Color kGo{0.2f, 0.7f, 0.35f, 1};
const Color kStop{0.85f, 0.25f, 0.2f, 1};
const Color kWhite{1, 1, 1, 1};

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
                      Color color = kWhite) {
  auto& o = e.CreateObject("Label", &parent);
  o.Add<engine::UiRect>().SetStretch(4);
  auto& t = o.Add<engine::UiText>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

engine::UiButton& Button(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label,
                         Vec2 anchor, Vec2 pos, Vec2 size, Color color = kButton) {
  auto& o = Node(e, name, &parent, anchor, pos, size);
  o.Add<engine::UiImage>().color = color;
  auto& b = o.Add<engine::UiButton>();
  Label(e, o, label, size.y > 70 ? 28 : 22);
  return b;
}

// A picture on a button (or anything), when the game's icons are painted
// (frames are drawn); the label then moves to the given edge.
void AddIcon(engine::Engine& e, SceneObject& on, const char* sprite, Vec2 anchor, Vec2 pos, Vec2 size,
             engine::UiVAlign labelAt = engine::UiVAlign::Bottom, engine::UiHAlign labelAlong = engine::UiHAlign::Center) {
  if (!engine::HasUiSprite(sprite)) return;
  auto& icon = Node(e, "Icon", &on, anchor, pos, size);
  auto& img = icon.Add<engine::UiImage>();
  img.sprite = sprite;
  img.preserveAspect = true;
  img.raycastTarget = false;
  img.color = {1, 1, 1, 0.92f};
  if (SceneObject* label = on.ChildNamed("Label"))
    if (auto* t = label->Get<engine::UiText>()) {
      t->vAlign = labelAt;
      t->hAlign = labelAlong;
    }
}

// A hold button: pointer down and up call the two handlers.
void Hold(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
          Vec2 pos, engine::Component* target, const std::string& down, const std::string& up,
          Vec2 size = {110, 90}) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, {0.2f, 0.2f, 0.25f, 0.8f});
  b.onPointerDown.Add(target, down);
  b.onPointerUp.Add(target, up);
}

void HoldFlag(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
              Vec2 pos, engine::Component* target, const std::string& op, Vec2 size = {130, 110}) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, {0.2f, 0.2f, 0.25f, 0.8f});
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
SceneObject& Screen(engine::Engine& e, SceneObject& canvas, const std::string& name, const std::string& title,
                    Color titleColor) {
  auto& s = Node(e, name, &canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  s.Get<engine::UiRect>()->SetStretch();
  auto& dim = s.Add<engine::UiPanel>();
  dim.color = {0, 0, 0, 0.55f};
  dim.raycastTarget = true;
  auto& panel = Node(e, "Panel", &s, {0.5f, 0.5f}, {0, 0}, {620, 420});
  panel.Add<engine::UiImage>().color = kPanel;
  auto& t = Node(e, "Title", &panel, {0.5f, 0}, {0, 30}, {580, 70});
  auto& text = t.Add<engine::UiText>();
  text.text = title;
  text.fontSize = 44;
  text.color = titleColor;
  s.SetActive(false);
  return s;
}

}  // namespace

GameplayUi BuildGameplayUi(engine::Engine& e, GamePlayController& c, GameplayScreensHandler& screens,
                           HelicopterController& cargo, HelicopterController& passenger) {
  GameplayUi ui;
  if (DrawsFrames(e)) RegisterUiIcons();
  auto& canvas = Canvas(e, "GameplayCanvas", 0);
  ui.canvas = &canvas;

  // Pause at the top right (the level's help has its own panel).
  auto& pauseButton = Button(e, "PauseButton", canvas, "II", {1, 0}, {-16, 14}, {70, 60});
  pauseButton.onClick.Add(&screens, "PauseButtonPressed");
  if (engine::HasUiSprite(kIconPause)) {
    AddIcon(e, pauseButton.Object(), kIconPause, {0.5f, 0.5f}, {0, 0}, {34, 34});
    if (SceneObject* label = pauseButton.Object().ChildNamed("Label")) label->SetActive(false);
  }

  // The dwell indicator: a ring that fills over five seconds.
  auto& parking = Node(e, "Parking", &canvas, {0.5f, 0}, {0, 90}, {120, 120});
  auto& ring = parking.Add<engine::UiImage>();
  ring.fillMode = engine::UiFillMode::Radial360;
  ring.color = {0.2f, 0.9f, 0.3f, 0.9f};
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
  clock.Add<engine::UiImage>().color = {0.08f, 0.1f, 0.14f, 0.6f};
  clock.Get<engine::UiImage>()->raycastTarget = false;
  hud.clock = &Label(e, clock, "", 24);
  auto& dist = Node(e, "TargetDistance", &canvas, {1, 0}, {-26, 324}, {256, 40});
  dist.Add<engine::UiImage>().color = {0.08f, 0.1f, 0.14f, 0.6f};
  dist.Get<engine::UiImage>()->raycastTarget = false;
  hud.distance = &Label(e, dist, "", 22, {1, 0.85f, 0.2f, 1});
  // Above the bottom banner strip, which the channel shows during play.
  auto& speedo = Node(e, "Speedometer", &canvas, {0.5f, 1}, {0, -92}, {220, 64});
  speedo.Add<engine::UiImage>().color = {0.08f, 0.1f, 0.14f, 0.7f};
  speedo.Get<engine::UiImage>()->raycastTarget = false;
  hud.speed = &Label(e, speedo, "0 km/h", 34);
  hud.speedPanel = &speedo;
  speedo.SetActive(false);
  // At the top, so the helicopter's mark on the ground below stays in view.
  auto& alt = Node(e, "Altimeter", &canvas, {0.5f, 0}, {0, 66}, {440, 56});
  alt.Add<engine::UiImage>().color = {0.08f, 0.1f, 0.14f, 0.7f};
  alt.Get<engine::UiImage>()->raycastTarget = false;
  hud.altitude = &Label(e, alt, "", 26);
  hud.altitudePanel = &alt;
  alt.SetActive(false);

  auto& pick = Button(e, "PickDoorOpenBtn", canvas, "开门 Open doors", {0.5f, 1}, {0, -140}, {300, 90}, kGo);
  pick.onClick.Add(&c, "DoorOpen");
  ui.pickDoorButton = &pick.Object();
  // The hint sits beside the button and shows with it.
  auto& hand = Node(e, "Hand", &pick.Object(), {1, 0.5f}, {110, 0}, {100, 70});
  Label(e, hand, "◀ 点这里 Tap", 20);
  ui.hand = &hand;
  auto& drop = Button(e, "DropDoorOpenBtn", canvas, "开门 Open doors", {0.5f, 1}, {0, -140}, {300, 90}, kGo);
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
  if (SceneObject* b = steerButtons.ChildNamed("SteerLeft")) AddIcon(e, *b, kIconLeft, {0.5f, 0}, {0, 12}, {56, 50});
  if (SceneObject* b = steerButtons.ChildNamed("SteerRight")) AddIcon(e, *b, kIconRight, {0.5f, 0}, {0, 12}, {56, 50});
  // The wheel: grabbed anywhere on it and turned round its hub.
  auto& wheel = Node(e, "OnScreenWheel", &land, {0, 1}, {40, -30}, {230, 230});
  auto& rim = wheel.Add<engine::UiImage>();
  rim.round = true;
  rim.color = {0.15f, 0.15f, 0.18f, 0.85f};
  auto& wheelInput = wheel.Add<UiSteeringWheel>();
  wheelInput.controls = &driving;
  wheelInput.rimRadius = 88;
  rim.color = {0.3f, 0.3f, 0.35f, 0.9f};
  // Where frames are drawn, the painted wheel turns as a whole with the drag.
  const bool painted = engine::HasUiSprite(kSteeringWheelSprite);
  if (painted) {
    rim.sprite = kSteeringWheelSprite;
    rim.round = false;
    rim.color = {1, 1, 1, 0.95f};
    wheelInput.face = &rim;
  }
  auto& inner = Node(e, "Inner", &wheel, {0.5f, 0.5f}, {0, 0}, {150, 150});
  inner.SetActive(!painted);
  auto& innerImg = inner.Add<engine::UiImage>();
  innerImg.round = true;
  innerImg.color = {0.1f, 0.1f, 0.12f, 0.75f};
  innerImg.raycastTarget = false;
  auto& hub = Node(e, "Hub", &wheel, {0.5f, 0.5f}, {0, 0}, {90, 90});
  hub.SetActive(!painted);
  auto& hubImg = hub.Add<engine::UiImage>();
  hubImg.round = true;
  hubImg.color = {0.35f, 0.35f, 0.4f, 1};
  hubImg.raycastTarget = false;
  Label(e, hub, "方向盘", 18);
  for (int k = 0; k < 3; ++k) {
    auto& knob = Node(e, "Knob" + std::to_string(k), &wheel, {0.5f, 0.5f}, {0, -88}, {36, 36});
    auto& img = knob.Add<engine::UiImage>();
    img.round = true;
    img.color = k == 0 ? Color{1, 0.8f, 0.1f, 1} : Color{0.8f, 0.8f, 0.85f, 1};
    img.raycastTarget = false;
    wheelInput.knobs.emplace_back(knob.Get<engine::UiRect>());
    knob.SetActive(!painted);
  }
  wheel.SetActive(false);
  auto& mode = land.Add<SteerModeView>();
  mode.wheel = &wheel;
  mode.buttons = &steerButtons;
  HoldFlag(e, "Accelerator", land, "油门 Gas", {1, 1}, {-40, -40}, &driving, "PressAccelerator", {120, 170});
  HoldFlag(e, "Brake", land, "刹车 Brake", {1, 1}, {-190, -40}, &driving, "PressBrake", {120, 120});
  if (SceneObject* b = land.ChildNamed("Accelerator")) AddIcon(e, *b, kIconGas, {0.5f, 0}, {0, 14}, {70, 100});
  if (SceneObject* b = land.ChildNamed("Brake")) AddIcon(e, *b, kIconBrake, {0.5f, 0}, {0, 12}, {80, 56});
  // The view switch: a two-position slider; each change steps the road camera.
  auto& view = Node(e, "ViewSwitch", &land, {1, 0}, {-100, 14}, {150, 60});
  view.Add<engine::UiImage>().color = {0.18f, 0.45f, 0.85f, 1};
  auto& knob = Node(e, "Knob", &view, {0, 0.5f}, {0, 0}, {50, 56});
  knob.Add<engine::UiImage>().color = {1, 1, 1, 0.35f};
  knob.Get<engine::UiImage>()->raycastTarget = false;
  Label(e, view, "视角 View", 18).wrap = false;
  AddIcon(e, view, kIconView, {1, 0.5f}, {-8, 0}, {34, 34}, engine::UiVAlign::Middle, engine::UiHAlign::Left);
  auto& bar = view.Add<engine::UiScrollbar>();
  bar.steps = 2;
  bar.handle = knob.Get<engine::UiRect>();
  bar.handleSize = 0.45f;
  auto& gearSwitch = view.Add<sliderswitch>();
  gearSwitch.gear = &bar;
  gearSwitch.cam = &driving;
  auto& horn = Button(e, "HornButton", land, "喇叭 Horn", {1, 1}, {-190, -180}, {120, 60}, {0.2f, 0.2f, 0.25f, 0.8f});
  horn.virtualButton = "Horn";  // held: the vehicle's horn sounds
  AddIcon(e, horn.Object(), kIconHorn, {0, 0.5f}, {6, 0}, {30, 30}, engine::UiVAlign::Middle, engine::UiHAlign::Right);
  if (engine::HasUiSprite(kIconHorn))
    if (SceneObject* label = horn.Object().ChildNamed("Label")) label->Get<engine::UiText>()->fontSize = 18;
  bar.onValueChanged.Add(&gearSwitch, "ChangeGear", engine::OpArg{});
  auto& sw = Node(e, "LandControlSwitch", &land, {0, 1}, {40, -270}, {200, 50});
  sw.Add<engine::UiImage>().color = {0.2f, 0.2f, 0.25f, 0.8f};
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
  auto& pause = Screen(e, screensCanvas, "PauseScreen", "暂停 Paused", kWhite);
  auto& resume = Button(e, "ResumeButton", pause, "继续 Resume", {0.5f, 0.5f}, {0, -20}, {300, 70}, kGo);
  resume.onClick.Add(&screens, "ResumeButtonPressed");
  resume.submit = true;
  Button(e, "RestartButton", pause, "重来 Restart", {0.5f, 0.5f}, {-160, 100}, {280, 70})
      .onClick.Add(&screens, "RestartButtonPressed");
  Button(e, "HomeButton", pause, "主页 Home", {0.5f, 0.5f}, {160, 100}, {280, 70})
      .onClick.Add(&screens, "HomeButtonPressed");
  // Puts the level back to its start at once, through the reset button of
  // the input layer (the scene's ForcedResets listens for it).
  Button(e, "ResetButton", pause, "重置 Reset", {0.5f, 0.5f}, {0, 172}, {280, 56}, kStop).virtualButton =
      "ResetObject";
  auto& complete = Screen(e, screensCanvas, "GameCompleteScreen", "关卡完成 Level complete!", {1, 0.85f, 0.2f, 1});
  auto& took = Node(e, "CompleteTimeText", &complete, {0.5f, 0.5f}, {0, -88}, {560, 40});
  auto& tookText = took.Add<engine::UiText>();
  tookText.fontSize = 28;
  hud.completeTime = &tookText;
  auto& next = Button(e, "NextLevelButton", complete, "下一关 Next level", {0.5f, 0.5f}, {0, -20}, {340, 70}, kGo);
  next.onClick.Add(&screens, "NextLevelButtonPressed");
  next.submit = true;
  Button(e, "RestartButton", complete, "重来 Restart", {0.5f, 0.5f}, {-160, 100}, {280, 70})
      .onClick.Add(&screens, "RestartButtonPressed");
  Button(e, "HomeButton", complete, "主页 Home", {0.5f, 0.5f}, {160, 100}, {280, 70})
      .onClick.Add(&screens, "HomeButtonPressed");
  auto& fail = Screen(e, screensCanvas, "GameFailScreen", "关卡失败 Level failed", kStop);
  auto& again = Button(e, "RestartButton", fail, "重来 Restart", {0.5f, 0.5f}, {-160, 40}, {280, 70}, kGo);
  again.onClick.Add(&screens, "RestartButtonPressed");
  again.submit = true;
  Button(e, "HomeButton", fail, "主页 Home", {0.5f, 0.5f}, {160, 40}, {280, 70})
      .onClick.Add(&screens, "HomeButtonPressed");
  // Under the complete screen's buttons: what the level paid (the gift card).
  auto& earned = Node(e, "EarnedText", &complete, {0.5f, 0.5f}, {0, 170}, {580, 44});
  auto& earnedText = earned.Add<engine::UiText>();
  earnedText.fontSize = 28;
  earnedText.color = {1, 0.95f, 0.6f, 1};
  ui.earnedText = &earnedText;
  auto& card = Screen(e, screensCanvas, "RandomCardResult", "礼物 Gift", {1, 0.85f, 0.2f, 1});
  ui.pauseScreen = &pause;
  ui.completeScreen = &complete;
  ui.failScreen = &fail;
  ui.cardScreen = &card;
  hud.completeScreen = &complete;
  hud.failScreen = &fail;

  // The objective dialog over the nearly frozen world.
  auto& dialogCanvas = Canvas(e, "ObjectiveDialog", 5);
  // Above the door button, which shows with it at a stop.
  auto& dialog = Node(e, "ObjectivePanel", &dialogCanvas, {0.5f, 0.5f}, {0, -70}, {700, 320});
  dialog.Add<engine::UiImage>().color = kPanel;
  auto& heading = Node(e, "Heading", &dialog, {0.5f, 0}, {0, 24}, {640, 60});
  auto& ht = heading.Add<engine::UiText>();
  ht.text = "任务 Objective";
  ht.fontSize = 36;
  ht.color = {1, 0.85f, 0.2f, 1};
  auto& objective = Node(e, "ObjectiveText", &dialog, {0.5f, 0.5f}, {0, -8}, {640, 130});
  auto& ot = objective.Add<engine::UiText>();
  ot.fontSize = 26;
  ot.wrap = true;
  ui.objectiveText = &ot;
  auto& ok = Button(e, "ObjectiveOkButton", dialog, "确定 OK", {0.5f, 1}, {0, -20}, {220, 64}, kGo);
  ok.onClick.Add(&c, "ObjectiveOkButtonClick");
  ok.submit = true;
  ui.objectiveDialog = &dialogCanvas;

  // The black-out overlay: on top of everything, hides itself after its fade.
  auto& blackCanvas = Canvas(e, "BlackOut", 20);
  auto& black = Node(e, "Black", &blackCanvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  black.Get<engine::UiRect>()->SetStretch();
  auto& img = black.Add<engine::UiImage>();
  img.color = {0, 0, 0, 0.85f};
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
    auto& h = root.Add<ExitButtonGameplayHandler>();
    auto& panel = Node(e, "ExitPanel", &root, {0.5f, 0.5f}, {0, 0}, {600, 300});
    panel.Add<engine::UiImage>().color = kPanel;
    auto& q = Node(e, "Question", &panel, {0.5f, 0}, {0, 40}, {560, 80});
    auto& qt = q.Add<engine::UiText>();
    qt.text = "退出关卡？ Leave the level?";
    qt.fontSize = 32;
    Button(e, "ExitYesButton", panel, "是 Yes", {0.5f, 1}, {-130, -40}, {200, 70}, kStop)
        .onClick.Add(&h, "ExitGameplayYesPressed");
    auto& no = Button(e, "ExitNoButton", panel, "否 No", {0.5f, 1}, {130, -40}, {200, 70}, kGo);
    no.onClick.Add(&h, "ExitGameplayNoPressed");
    no.submit = true;
    return root;
  };
}

}  // namespace content
