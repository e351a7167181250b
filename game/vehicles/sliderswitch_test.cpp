/*
 * Joins a follow camera, driving controls and a scrollbar through the switch's two references,
 * then checks that one flip moves both the bar and the camera view. The first test goes through
 * the operation name, the second calls the method directly.
 */
#include "game/vehicles/sliderswitch.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "engine/ui/ui_scrollbar.h"
#include "engine/vehicle/vehicle.h"

using engine::FollowCamera;

TEST(sliderswitch, ChangeGearTwiceReturnsTheSwitchAndStepsTheViewTwice) {
  engine::TestWorld w;
  auto& e = w.engine;
  e.BeginBuild();
  auto& camera = e.CreateObject("LandCamera").Add<FollowCamera>();
  auto& controls = e.CreateObject("LandControls").Add<engine::DrivingControls>();
  controls.camera = &camera;
  auto& ui = e.CreateObject("CameraSwitch");
  auto& bar = ui.Add<engine::UiScrollbar>();
  auto& toggle = ui.Add<sliderswitch>();
  toggle.gear = &bar;
  toggle.cam = &controls;
  e.EndBuild();
  w.Frame();

  // The views step Chase, Far, Cockpit, so two flips bring the bar back to 0 but not the camera
  // back to its first view.
  ASSERT_EQ(camera.CurrentView(), FollowCamera::View::Chase);
  // The string has to match the name in the table that GetOperations returns.
  ASSERT_TRUE(toggle.Call("ChangeGear"));
  EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
  EXPECT_EQ(camera.CurrentView(), FollowCamera::View::Far);
  ASSERT_TRUE(toggle.Call("ChangeGear"));
  EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
  EXPECT_EQ(camera.CurrentView(), FollowCamera::View::Cockpit);
}

// Anything but exactly 0 counts as the second position.
TEST(sliderswitch, APartlyDraggedSwitchFlipsBackToTheFirstPosition) {
  engine::TestWorld w;
  auto& e = w.engine;
  auto& camera = e.CreateObject("LandCamera").Add<FollowCamera>();
  auto& controls = e.CreateObject("LandControls").Add<engine::DrivingControls>();
  controls.camera = &camera;
  auto& ui = e.CreateObject("CameraSwitch");
  auto& bar = ui.Add<engine::UiScrollbar>();
  auto& toggle = ui.Add<sliderswitch>();
  toggle.gear = &bar;
  toggle.cam = &controls;
  bar.SetValue(0.3f);
  toggle.ChangeGear();
  EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
  // The view advances by one whichever way the bar moved, since NextView is called on both paths.
  EXPECT_EQ(camera.CurrentView(), FollowCamera::View::Far);
}
