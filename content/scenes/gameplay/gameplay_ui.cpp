#include "content/scenes/gameplay/gameplay_ui.h"

#include "content/art/ui_icons.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "content/scenes/gameplay/gameplay_ui_parts.h"
#include "engine/anim/clip_player.h"
#include "engine/render/ui_drawer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scrollbar.h"
#include "engine/vehicle/driving_controls.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/sliderswitch.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace gameplay_ui;

namespace {

// A hold button: pointer down and up call the two handlers.
void Hold(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
          Vec2 pos, engine::Component* target, const std::string& down, const std::string& up,
          Vec2 size = kStyle.holdButton) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, kStyle.control);
  b.onPointerDown.Add(target, down);
  b.onPointerUp.Add(target, up);
}

// A hold button for a flag: set while the finger is down.
void HoldFlag(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label, Vec2 anchor,
              Vec2 pos, engine::Component* target, const std::string& op, Vec2 size = kStyle.flagButton) {
  auto& b = Button(e, name, parent, label, anchor, pos, size, kStyle.control);
  b.onPointerDown.Add(target, op, true);
  b.onPointerUp.Add(target, op, false);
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
  img.color = kStyle.icon;
  if (SceneObject* label = on.ChildNamed("Label"))
    if (auto* t = label->Get<engine::UiText>()) {
      t->vAlign = labelAt;
      t->hAlign = labelAlong;
    }
}

// A flat image that lets touches through to what lies below.
void Backing(SceneObject& node, Color color) {
  auto& img = node.Add<engine::UiImage>();
  img.color = color;
  img.raycastTarget = false;
}

// ------------------------------------------------------------------ in-game canvas

// Pause at the top right (the level's help has its own panel).
void BuildPauseButton(engine::Engine& e, SceneObject& canvas, GameplayScreensHandler& screens) {
  auto& pauseButton = Button(e, "PauseButton", canvas, "II", {1, 0}, {-16, 14}, {70, 60});
  pauseButton.onClick.Add(&screens, "PauseButtonPressed");
  if (engine::HasUiSprite(kIconPause)) {
    AddIcon(e, pauseButton.Object(), kIconPause, {0.5f, 0.5f}, {0, 0}, {34, 34});
    if (SceneObject* label = pauseButton.Object().ChildNamed("Label")) label->SetActive(false);
  }
}

struct ParkingIndicator {
  SceneObject* node;
  engine::UiImage* ring;
  engine::UiText* seconds;
};

// The dwell indicator: a ring that fills over five seconds.
// Under the helicopter's height readout, which shows with it on a pad.
ParkingIndicator BuildParkingIndicator(engine::Engine& e, SceneObject& canvas) {
  auto& parking = Node(e, "Parking", &canvas, {0.5f, 0}, {0, 132}, {120, 120});
  auto& ring = parking.Add<engine::UiImage>();
  ring.fillMode = engine::UiFillMode::Radial360;
  ring.color = kStyle.parkingRing;
  ring.raycastTarget = false;
  auto& seconds = Label(e, parking, "5", 40);
  parking.SetActive(false);
  return {&parking, &ring, &seconds};
}

// The head-up display: level time at the top, the distance to the next
// target under the minimap, speed or height at the bottom centre.
void BuildHud(engine::Engine& e, SceneObject& canvas, const ParkingIndicator& parking, GameplayUi& ui) {
  auto& hud = canvas.Add<GameplayHud>();
  ui.hud = &hud;
  hud.parkingRing = parking.ring;
  hud.parkingSeconds = parking.seconds;
  auto& clock = Node(e, "LevelClock", &canvas, {0.5f, 0}, {0, 14}, {240, 44});
  Backing(clock, kStyle.readout);
  hud.clock = &Label(e, clock, "", 24);
  // The minimap's place (its camera draws there), the distance under it.
  auto& mapFrame = Node(e, "MinimapFrame", &canvas, {1, 0}, {-26, 86}, {256, 231});
  Backing(mapFrame, Color::Clear());  // the map itself shows here
  ui.minimapFrame = &mapFrame.Add<MinimapFrame>();
  auto& dist = Node(e, "TargetDistance", &canvas, {1, 0}, {-26, 324}, {256, 40});
  Backing(dist, kStyle.readout);
  hud.distance = &Label(e, dist, "", 22, kStyle.highlight);
  // Above the bottom banner strip, which the channel shows during play.
  auto& speedo = Node(e, "Speedometer", &canvas, {0.5f, 1}, {0, -92}, {220, 64});
  Backing(speedo, kStyle.gauge);
  hud.speed = &Label(e, speedo, "0 km/h", 34);
  hud.speedPanel = &speedo;
  speedo.SetActive(false);
  // At the top, so the helicopter's mark on the ground below stays in view.
  auto& alt = Node(e, "Altimeter", &canvas, {0.5f, 0}, {0, 66}, {440, 56});
  Backing(alt, kStyle.gauge);
  hud.altitude = &Label(e, alt, "", 26);
  hud.altitudePanel = &alt;
  alt.SetActive(false);
}

// Over the speedometer, which stays in view at a stop.
void BuildDoorButtons(engine::Engine& e, SceneObject& canvas, GamePlayController& c, GameplayUi& ui) {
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
}

// ------------------------------------------------------------------ road controls

SceneObject& BuildSteerButtons(engine::Engine& e, SceneObject& land, engine::DrivingControls& driving) {
  auto& steerButtons = FullScreen(e, "SteerButtons", land);
  HoldFlag(e, "SteerLeft", steerButtons, "◀ 左 Left", {0, 1}, {40, -40}, &driving, "PressLeft");
  HoldFlag(e, "SteerRight", steerButtons, "右 Right ▶", {0, 1}, {200, -40}, &driving, "PressRight");
  if (SceneObject* b = steerButtons.ChildNamed("SteerLeft")) AddIcon(e, *b, kIconLeft, {0.5f, 0}, {0, 12}, {56, 50});
  if (SceneObject* b = steerButtons.ChildNamed("SteerRight")) AddIcon(e, *b, kIconRight, {0.5f, 0}, {0, 12}, {56, 50});
  return steerButtons;
}

// A round piece of the wheel's face, drawn over it and letting touches through.
engine::UiImage& WheelDisc(engine::Engine& e, const std::string& name, SceneObject& wheel, Vec2 pos, Vec2 size,
                           Color color) {
  auto& disc = Node(e, name, &wheel, {0.5f, 0.5f}, pos, size);
  auto& img = disc.Add<engine::UiImage>();
  img.round = true;
  img.color = color;
  img.raycastTarget = false;
  return img;
}

// The wheel: grabbed anywhere on it and turned round its hub.
SceneObject& BuildWheel(engine::Engine& e, SceneObject& land, engine::DrivingControls& driving) {
  auto& wheel = Node(e, "OnScreenWheel", &land, {0, 1}, {40, -30}, {230, 230});
  auto& rim = wheel.Add<engine::UiImage>();
  rim.round = true;
  rim.color = kStyle.wheelRim;
  auto& wheelInput = wheel.Add<UiSteeringWheel>();
  wheelInput.controls = &driving;
  wheelInput.rimRadius = 88;
  // Where frames are drawn, the painted wheel turns as a whole with the drag.
  const bool painted = engine::HasUiSprite(kSteeringWheelSprite);
  if (painted) {
    rim.sprite = kSteeringWheelSprite;
    rim.round = false;
    rim.color = kStyle.paintedWheel;
    wheelInput.face = &rim;
  }
  WheelDisc(e, "Inner", wheel, {0, 0}, {150, 150}, kStyle.wheelInner).Object().SetActive(!painted);
  auto& hub = WheelDisc(e, "Hub", wheel, {0, 0}, {90, 90}, kStyle.wheelHub);
  Label(e, hub.Object(), "方向盘\nWheel", 16);
  hub.Object().SetActive(!painted);
  for (int k = 0; k < 3; ++k) {
    auto& knob = WheelDisc(e, "Knob" + std::to_string(k), wheel, {0, -wheelInput.rimRadius}, {36, 36},
                           k == 0 ? kStyle.wheelTopKnob : kStyle.wheelKnob);
    wheelInput.knobs.emplace_back(knob.Object().Get<engine::UiRect>());
    knob.Object().SetActive(!painted);
  }
  wheel.SetActive(false);
  return wheel;
}

// The view switch: a two-position slider; each change steps the road camera.
void BuildViewSwitch(engine::Engine& e, SceneObject& land, engine::DrivingControls& driving) {
  auto& view = Node(e, "ViewSwitch", &land, {1, 0}, {-100, 14}, {150, 60});
  view.Add<engine::UiImage>().color = kStyle.button;
  // The knob runs in a track along the bottom edge, under the label.
  auto& track = Node(e, "Track", &view, {0.5f, 1}, {0, -4}, {142, 10});
  Backing(track, kStyle.switchTrack);
  auto& knob = Node(e, "Knob", &track, {0, 0.5f}, {0, 0}, {50, 10});
  Backing(knob, kStyle.switchKnob);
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
  bar.onValueChanged.Add(&gearSwitch, "ChangeGear", engine::OpArg{});
}

// Road controls: pedals on the right, steering buttons on the left.
void BuildLandControls(engine::Engine& e, SceneObject& canvas, GamePlayController& c, GameplayUi& ui) {
  auto& land = FullScreen(e, "LandControls", canvas);
  auto& driving = land.Add<engine::DrivingControls>();
  ui.driving = &driving;
  engine::DrivingControls::SetSteerWithWheel(false);  // buttons until the switch says otherwise
  auto& steerButtons = BuildSteerButtons(e, land, driving);
  auto& wheel = BuildWheel(e, land, driving);
  auto& mode = land.Add<SteerModeView>();
  mode.wheel = &wheel;
  mode.buttons = &steerButtons;
  HoldFlag(e, "Accelerator", land, "油门 Gas", {1, 1}, {-40, -40}, &driving, "PressAccelerator", {120, 170});
  HoldFlag(e, "Brake", land, "刹车 Brake", {1, 1}, {-190, -40}, &driving, "PressBrake", {120, 120});
  if (SceneObject* b = land.ChildNamed("Accelerator")) AddIcon(e, *b, kIconGas, {0.5f, 0}, {0, 14}, {70, 100});
  if (SceneObject* b = land.ChildNamed("Brake")) AddIcon(e, *b, kIconBrake, {0.5f, 0}, {0, 12}, {80, 56});
  BuildViewSwitch(e, land, driving);
  auto& horn = Button(e, "HornButton", land, "喇叭 Horn", {1, 1}, {-190, -180}, {120, 60}, kStyle.control);
  horn.virtualButton = "Horn";  // held: the vehicle's horn sounds
  AddIcon(e, horn.Object(), kIconHorn, {0, 0.5f}, {6, 0}, {30, 30}, engine::UiVAlign::Middle, engine::UiHAlign::Right);
  if (engine::HasUiSprite(kIconHorn))
    if (SceneObject* label = horn.Object().ChildNamed("Label")) label->Get<engine::UiText>()->fontSize = 18;
  auto& sw = Node(e, "LandControlSwitch", &land, {0, 1}, {40, -270}, {200, 50});
  sw.Add<engine::UiImage>().color = kStyle.control;
  Label(e, sw, "方向盘 Wheel / 按钮 Buttons", 16);
  auto& toggle = sw.Add<engine::UiToggle>();
  toggle.SetIsOn(true);
  toggle.onValueChanged.Add(&c, "SwitchLandControls", engine::OpArg{});
  ui.landSwitch = &toggle;
  ui.landControls = &land;
}

// Left thumb: the stick. Right thumb: power and yaw.
SceneObject& BuildHelicopterControls(engine::Engine& e, SceneObject& canvas, const std::string& name,
                                     HelicopterController& h) {
  auto& set = FullScreen(e, name, canvas);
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

}  // namespace

GameplayUi BuildGameplayUi(engine::Engine& e, GamePlayController& c, GameplayScreensHandler& screens,
                           HelicopterController& cargo, HelicopterController& passenger) {
  GameplayUi ui;
  if (DrawsFrames(e)) RegisterUiIcons();
  auto& canvas = Canvas(e, "GameplayCanvas", 0);
  ui.canvas = &canvas;
  BuildPauseButton(e, canvas, screens);
  const ParkingIndicator parking = BuildParkingIndicator(e, canvas);
  ui.parking = parking.node;
  BuildHud(e, canvas, parking, ui);
  BuildDoorButtons(e, canvas, c, ui);
  BuildLandControls(e, canvas, c, ui);
  ui.cargoControls = &BuildHelicopterControls(e, canvas, "CargoHelicopterControls", cargo);
  ui.passengerControls = &BuildHelicopterControls(e, canvas, "PassengerHelicopterControls", passenger);
  BuildEndScreens(e, screens, ui);
  BuildObjectiveDialog(e, c, ui);
  BuildBlackOut(e, ui);
  return ui;
}

}  // namespace content
