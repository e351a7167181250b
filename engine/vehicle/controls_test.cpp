#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/test_vehicles.h"

namespace engine {
namespace {

struct ControlsTest : ::testing::Test {
  TestWorld w{0.02f};
  RoadVehicle* driven = nullptr;
  RoadVehicle* parked = nullptr;
  DrivingControls* controls = nullptr;

  void SetUp() override {
    Input::Reset();
    DrivingControls::SetSteerWithWheel(true);
    testing::FlatRoad(w.engine);
    driven = &testing::MakeJeep(w.engine, {0, 1, 0});
    driven->SetCanBeControlled(true);
    driven->SetEngineRunning(true);
    parked = &testing::MakeBus(w.engine, {20, 1, 0});
    controls = &w.engine.CreateObject("Controls").Add<DrivingControls>();
    w.Frame();
  }
  void TearDown() override {
    Input::Reset();
    DrivingControls::SetSteerWithWheel(true);
  }
};

TEST_F(ControlsTest, KeyboardDrivesOnlyTheControllableVehicle) {
  Input::FeedKey(Key::W, true);
  Input::FeedKey(Key::D, true);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), 1.0f);
  EXPECT_EQ(parked->ThrottleInput(), 0.0f);
  w.RunFor(2.0);
  EXPECT_GT(driven->ForwardSpeed(), 3.0f);
  EXPECT_GT(driven->SteerInput(), 0.9f);
  EXPECT_LT(parked->SpeedKmh(), 0.5f);

  Input::FeedKey(Key::W, false);
  Input::FeedKey(Key::D, false);
  Input::FeedKey(Key::Space, true);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), 0.0f);
  EXPECT_EQ(driven->BrakeInput(), 1.0f);
  Input::FeedKey(Key::Space, false);
  w.Frame();
  EXPECT_EQ(driven->BrakeInput(), 0.0f);

  // Idle controls leave a driver program's input alone.
  driven->SetThrottle(0.5f);
  w.Frames(5);
  EXPECT_EQ(driven->ThrottleInput(), 0.5f);

  // The arrow keys do the same as WASD; down reverses from a standstill.
  Input::FeedKey(Key::Down, true);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), -1.0f);
}

TEST_F(ControlsTest, OnScreenPedalsWheelAndButtons) {
  controls->PressAccelerator(true);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), 1.0f);
  controls->PressAccelerator(false);
  controls->PressBrake(true);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), -1.0f);
  controls->PressBrake(false);

  // Dragging the wheel a quarter turn clockwise steers right by 90 / 270.
  const Vec2 centre{200, 500};
  controls->WheelGrab({200, 400}, centre);       // top of the wheel
  for (int a = 0; a <= 90; a += 10) {             // round to its right side
    const float r = glm::radians(static_cast<float>(a));
    controls->WheelDrag(centre + Vec2(100 * std::sin(r), -100 * std::cos(r)));
  }
  w.Frame();
  EXPECT_NEAR(controls->WheelAngle(), 90.0f, 0.5f);
  EXPECT_NEAR(controls->Steer(), 90.0f / 270.0f, 0.01f);
  controls->WheelRelease();
  w.RunFor(0.5);  // springs back
  EXPECT_EQ(controls->WheelAngle(), 0.0f);
  EXPECT_EQ(driven->SteerInput(), 0.0f);

  // With the wheel switched off the buttons steer, ramping up; the wheel is ignored.
  DrivingControls::SetSteerWithWheel(false);
  controls->PressLeft(true);
  w.Frames(5);
  EXPECT_NEAR(controls->Steer(), -5 * 0.02f * controls->buttonSteerRate, 1e-4f);
  w.RunFor(1.0);
  EXPECT_EQ(controls->Steer(), -1.0f);
  controls->PressLeft(false);
  controls->WheelGrab({200, 400}, centre);
  controls->WheelDrag({300, 500});
  w.RunFor(1.0);
  EXPECT_EQ(controls->Steer(), 0.0f);

  controls->PressHandbrake(true);
  w.Frame();
  EXPECT_TRUE(driven->HandbrakeInput());
}

// Controls hidden while a pedal is held (a cut-scene takes them away) never
// see the finger lift: they let go themselves, and the vehicle coasts.
TEST_F(ControlsTest, HiddenControlsLetGoOfWhatWasHeld) {
  controls->PressAccelerator(true);
  w.RunFor(1.0);
  ASSERT_EQ(driven->ThrottleInput(), 1.0f);
  controls->Object().SetActive(false);
  w.Frame();
  EXPECT_EQ(driven->ThrottleInput(), 0.0f);
  const float speed = driven->SpeedKmh();
  w.RunFor(2.0);
  EXPECT_LT(driven->SpeedKmh(), speed);
  controls->Object().SetActive(true);
  w.Frames(3);
  EXPECT_EQ(driven->ThrottleInput(), 0.0f) << "shown again, the pedal is up";
}

TEST_F(ControlsTest, FollowCameraViewsAndTargets) {
  auto& camObj = w.engine.CreateObject("MainCamera");
  auto& cam = camObj.Add<FollowCamera>();
  auto& settings = *parked->Object().Get<VehicleCameraSettings>();
  cam.SetTarget(&parked->Object());
  cam.distance = settings.distance;
  cam.height = settings.height;
  w.Frame();
  const Vec3 bus = parked->GetTransform().Position();
  // Chase: behind (-Z) at the distance, above at the height, looking at it.
  EXPECT_NEAR(camObj.GetTransform().Position().z, bus.z - 14.0f, 0.05f);
  EXPECT_NEAR(camObj.GetTransform().Position().y, bus.y + 5.0f, 0.05f);
  EXPECT_GT(glm::dot(camObj.GetTransform().Forward(), glm::normalize(bus - camObj.GetTransform().Position())), 0.99f);

  // One view step per call, through the controls' camera button too.
  controls->NextView();
  EXPECT_EQ(cam.CurrentView(), FollowCamera::View::Far);
  w.Frame();
  EXPECT_NEAR(camObj.GetTransform().Position().z, bus.z - 28.0f, 0.1f);
  controls->Call("NextView");
  EXPECT_EQ(cam.CurrentView(), FollowCamera::View::Cockpit);
  w.Frame();
  EXPECT_NEAR(Distance(camObj.GetTransform().Position(),
                       parked->GetTransform().TransformPoint(settings.cockpitOffset)), 0.0f, 0.05f);
  controls->NextView();
  EXPECT_EQ(cam.CurrentView(), FollowCamera::View::Chase);

  // A new target snaps; a moving one is followed smoothly.
  cam.SetTarget(&driven->Object());
  cam.distance = driven->Object().Get<VehicleCameraSettings>()->distance;
  cam.height = driven->Object().Get<VehicleCameraSettings>()->height;
  w.Frame();
  EXPECT_NEAR(camObj.GetTransform().Position().z, driven->GetTransform().Position().z - 8.0f, 0.05f);
  driven->GetTransform().SetEulerAngles({0, 90, 0});
  w.Frame();
  const Vec3 off = camObj.GetTransform().Position() - driven->GetTransform().Position();
  EXPECT_LT(off.x, 0.0f);   // swinging round behind...
  EXPECT_LT(off.z, -1.0f);  // ...but not there yet
  w.RunFor(5.0);
  const Vec3 settled = camObj.GetTransform().Position() - driven->GetTransform().Position();
  EXPECT_NEAR(settled.x, -8.0f, 0.3f);
}

TEST_F(ControlsTest, FollowCameraStaysOutOfWallsAndTreesAndEasesBack) {
  auto& camObj = w.engine.CreateObject("MainCamera");
  auto& cam = camObj.Add<FollowCamera>();
  cam.SetTarget(&parked->Object());
  cam.distance = 14.0f;
  cam.height = 5.0f;
  const Vec3 bus = parked->GetTransform().Position();
  // A building 9 m behind the bus's origin, 10 m tall: the view wants 14 m.
  auto& wall = w.engine.CreateObject("Building");
  wall.GetTransform().SetPosition({bus.x, 5.0f, bus.z - 14.0f});
  wall.Add<BoxCollider>().SetSize({30.0f, 10.0f, 10.0f});
  const float wallFront = bus.z - 9.0f;
  for (int i = 0; i < 30; ++i) {
    w.Frame();
    ASSERT_GT(camObj.GetTransform().Position().z, wallFront) << "frame " << i;
  }
  EXPECT_NEAR(camObj.GetTransform().Position().z, wallFront + cam.clearance, 0.05f);
  // Above the bus's roof, not inside it.
  EXPECT_GT(camObj.GetTransform().Position().y, parked->GetTransform().Position().y + 2.8f + cam.clearance);

  // The wall goes: the camera eases back, not in one jump.
  const float pulled = bus.z - camObj.GetTransform().Position().z;
  w.engine.Remove(&wall);
  w.Frame();
  w.Frame();
  const float early = bus.z - camObj.GetTransform().Position().z;
  EXPECT_GT(early, pulled + 0.05f);
  EXPECT_LT(early, 12.0f);
  w.RunFor(5.0);
  EXPECT_NEAR(camObj.GetTransform().Position().z, bus.z - 14.0f, 0.1f);

  // A tree crown without a collider keeps it out as well.
  auto& trees = w.engine.CreateObject("Trees").Add<CameraObstacles>();
  trees.balls.push_back({{bus.x, bus.y + 5.0f, bus.z - 11.0f}, 2.0f});
  w.Frame();
  EXPECT_GT(camObj.GetTransform().Position().z, bus.z - 9.0f);
}

}  // namespace
}  // namespace engine
