// What the player reads and turns while playing, besides the buttons: the
// on-screen steering wheel, the switch between it and the steering buttons,
// and the head-up display (speed, level time, distance to the next target,
// the parking ring's seconds, the helicopter's height and climb rate, the
// guide arrow over the vehicle and the helicopter's ground marker).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/driving_controls.h"

class GamePlayController;
class LandCarController;

namespace content {

// The wheel a touch player grabs and turns round its hub. It hands the
// pointer to the driving controls' wheel input, which springs back when
// let go; the rim's knobs show the wheel's angle. Its lock follows the
// cockpit wheel of the vehicle in use (ten times the low-speed steer angle).
class UiSteeringWheel : public engine::UiSelectable {
 public:
  engine::Ref<engine::DrivingControls> controls;
  std::vector<engine::Ref<engine::UiRect>> knobs;  // spread evenly round the rim, the first on top
  engine::Ref<engine::UiImage> face;                // the wheel's picture, turned with the wheel
  float rimRadius = 80.0f;                          // reference pixels from the centre

  void PointerDrag(engine::Vec2 screenPos) override;
  void OnFrame() override;

 protected:
  void DoPointerDown(engine::Vec2 screenPos) override;
  void DoPointerUp(engine::Vec2 screenPos) override;
  void DoCancel() override;

 private:
  engine::Vec2 Centre() const;
  engine::Ref<engine::SceneObject> vehicle_;
};

// Shows the wheel or the steering buttons, whichever the steering setting
// selects, so a toggle never leaves the player without steering.
class SteerModeView : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> wheel;
  engine::Ref<engine::SceneObject> buttons;
  void OnFrame() override;
};

// The minimap's place on screen, laid out with the HUD: each frame the map
// camera's viewport is set to this rect, so the map keeps its size and the
// readouts under it on every screen shape.
class MinimapFrame : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  void OnLateFrame() override;
};

class GameplayHud : public engine::Component {
 public:
  // Within this many metres a target counts as reached and the next one leads.
  static constexpr float kReachedMetres = 12.0f;

  engine::Ref<GamePlayController> controller;
  engine::Ref<LandCarController> landCars;
  engine::Ref<engine::UiText> speed, clock, distance, altitude, parkingSeconds, completeTime;
  engine::Ref<engine::SceneObject> speedPanel, altitudePanel;
  engine::Ref<engine::UiImage> parkingRing;
  engine::Ref<engine::SceneObject> completeScreen, failScreen;
  engine::Ref<engine::SceneObject> guide;   // 3D arrow over the vehicle, towards the target
  engine::Ref<engine::SceneObject> shadow;  // the helicopter's mark on the ground

  // Game seconds since the level started, frozen once it has ended.
  float ElapsedSeconds() const { return elapsed_; }
  engine::SceneObject* Vehicle() const;
  engine::SceneObject* CurrentTarget() const;
  // Metres on the ground to the leading target, as the distance text shows
  // it (before rounding); 0 when there is none.
  float TargetMetres() const { return targetMetres_; }
  // "1:05" for 65 seconds.
  static std::string FormatClock(float seconds);

  void OnFrame() override;

 private:
  void CollectTargets();
  float elapsed_ = 0.0f;
  float lastHeight_ = 0.0f;
  float targetMetres_ = 0.0f;
  bool haveHeight_ = false;
  std::vector<engine::Ref<engine::SceneObject>> targets_;
  size_t current_ = 0;
  bool collected_ = false;
  // What the labels show, so a text is written (and measured) only when it
  // changes, not every frame.
  static constexpr int kNothingShown = -1000000;
  int clockShown_ = kNothingShown, speedShown_ = kNothingShown;
  bool reverseShown_ = false;
  int distanceShown_ = kNothingShown, parkingShown_ = kNothingShown;
};

}  // namespace content
