// The player's settings as a level meets them: the steering sensitivity on
// the on-screen buttons, and the view chosen with the view switch, which
// the next level starts in.
#include <gtest/gtest.h>

#include "content/register.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_scrollbar.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/follow_camera.h"
#include "flow/progress/pref_keys.h"

namespace {

using engine::PointerAction;

struct Level {
  engine::TestWorld w;
  explicit Level(int level, int sensitivity = 0) {
    engine::Platform::SetScreenSize(1280, 720);
    content::RegisterAll(w.engine);
    if (sensitivity > 0) engine::Prefs::SetInt(keys::SteeringSensitivity, sensitivity);
    Play(level);
  }
  void Play(int level) {
    engine::Prefs::SetInt(keys::SelectedLevel, level);
    w.engine.LoadSceneNow("Gameplay");
    w.Frames(3);
    Touch("ObjectiveOkButton", PointerAction::Click);
    w.Frames(10);
  }
  bool Touch(const std::string& name, PointerAction a, engine::Vec2 at = {0, 0}) {
    std::string why;
    const bool ok = engine::UiSystem::Of(w.engine).Route(name, a, why, 1, at);
    if (!ok) last = why;
    w.Frame();
    return ok;
  }
  engine::DrivingControls& Controls() { return *w.engine.FindFirst<engine::DrivingControls>(); }
  std::string last;
};

// How far a fifth of a second on the left button turns the wheels.
float SteerAfterAFifthOfASecond(int sensitivity) {
  Level l(13, sensitivity);
  l.w.Frames(20);
  EXPECT_TRUE(l.Touch("SteerLeft", PointerAction::Press)) << l.last;
  l.w.RunFor(0.2);
  const float steer = -l.Controls().Steer();
  l.Touch("SteerLeft", PointerAction::Release);
  return steer;
}

TEST(PlayerSettings, SteeringSensitivityScalesHowFastTheButtonsTurnTheWheels) {
  const float usual = SteerAfterAFifthOfASecond(0);
  const float slow = SteerAfterAFifthOfASecond(50);
  const float quick = SteerAfterAFifthOfASecond(200);
  EXPECT_GT(usual, 0.5f);
  EXPECT_LT(usual, 0.95f);
  EXPECT_NEAR(slow, usual * 0.5f, 0.1f);
  EXPECT_GT(quick, 0.99f) << "twice as fast: full lock within the fifth of a second";
}

TEST(PlayerSettings, TheChosenViewIsRememberedAcrossLevels) {
  Level next(13);
  next.w.Frames(20);
  ASSERT_TRUE(next.Touch("ViewSwitch", PointerAction::Click)) << next.last;
  next.w.Frames(2);
  EXPECT_EQ(engine::Prefs::GetInt(keys::CameraView), 1);
  next.Play(16);
  next.w.Frames(20);
  engine::FollowCamera* cam = next.Controls().ViewCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->CurrentView(), engine::FollowCamera::View::Far);
  EXPECT_FLOAT_EQ(next.w.engine.FindByName("ViewSwitch")->Get<engine::UiScrollbar>()->Value(), 1.0f);
  // One more flip (a tap on the switch's other end) goes on to the cockpit.
  ASSERT_TRUE(next.Touch("ViewSwitch", PointerAction::Click, {-0.4f, 0})) << next.last;
  next.w.Frames(2);
  EXPECT_EQ(cam->CurrentView(), engine::FollowCamera::View::Cockpit);
  EXPECT_EQ(engine::Prefs::GetInt(keys::CameraView), 2);
}

}  // namespace
