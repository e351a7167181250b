#include "game/vehicles/helicopter_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/input.h"
#include "engine/physics/physics.h"
#include "engine/testing/test_world.h"
#include "game/vehicles/rotor_spinner.h"

using engine::RigidBody;
using engine::RigidBodyConstraints;
using engine::SceneObject;
using engine::TestWorld;
using engine::Vec3;

namespace {

// A helicopter as the gameplay scene wires it: body, box collider, two rotor
// spinners, engine sound. Optionally a ground slab whose top is at Y = 0.
struct Heli {
  explicit Heli(TestWorld& w, Vec3 start = {0, 0, 0}, bool ground = false) : world(w) {
    auto& e = w.engine;
    // Wired before waking, as a scene builder does.
    e.BeginBuild();
    if (ground) {
      auto& floor = e.CreateObject("Ground");
      floor.GetTransform().SetPosition({0, -0.5f, 0});
      floor.Add<engine::BoxCollider>().SetSize({200, 1, 200});
    }
    object = &e.CreateObject("Helicopter");
    object->GetTransform().SetPosition(start);
    object->Add<engine::BoxCollider>().SetSize({2, 2, 4}).SetCenter({0, 1, 0});
    body = &object->Add<RigidBody>();
    main = &e.CreateObject("MainRotor", object).Add<HeliRotorController>();
    tail = &e.CreateObject("TailRotor", object).Add<HeliRotorController>();
    soundObject = &e.CreateObject("HeliSound", object);
    sound = &soundObject->Add<engine::AudioSource>();
    heli = &object->Add<HelicopterController>();
    heli->HelicopterModel = body;
    heli->MainRotorController = main;
    heli->SubRotorController = tail;
    heli->HelicopterSound = sound;
    heli->HeliSound = soundObject;
    e.EndBuild();
  }

  void Press(const std::string& handler) { ASSERT_TRUE(heli->Call(handler + "PointerDown")); }
  void Release(const std::string& handler) { ASSERT_TRUE(heli->Call(handler + "PointerUp")); }
  float Y() const { return body->Position().y; }

  TestWorld& world;
  SceneObject* object;
  SceneObject* soundObject;
  RigidBody* body;
  HeliRotorController* main;
  HeliRotorController* tail;
  engine::AudioSource* sound;
  HelicopterController* heli;
};

}  // namespace

TEST(HelicopterController, FirstFrameClearsTheControlsAndLogs) {
  TestWorld w;
  Heli h(w, {0, 0, 0}, true);
  h.heli->Speed = 1;
  h.heli->isForwardPressed = h.heli->TurnRightPressed = h.heli->isSpeedDownPressed = true;
  h.heli->isEngineStarted = true;
  w.Frame();
  EXPECT_EQ(h.heli->Speed, 0);
  EXPECT_FALSE(h.heli->isForwardPressed || h.heli->TurnRightPressed || h.heli->isSpeedDownPressed ||
               h.heli->isEngineStarted);
  EXPECT_FLOAT_EQ(h.heli->EngineForce(), 0.0f);
  EXPECT_EQ(w.log.CountExact("Rigid body is being called"), 1);
}

// Power moves per rendered frame, whatever the frame rate: the cap of 15 is
// reached on the 17th frame (16 x 0.9 = 14.4, then 15.3 capped).
TEST(HelicopterController, PowerUpReachesTheCapOnThe17thFrame) {
  for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
    TestWorld w(dt);
    Heli h(w, {0, 0, 0}, true);
    w.Frame();  // first frame clears the controls
    h.Press("SpeedUpBtnPressed");
    w.Frames(16);
    EXPECT_NEAR(h.heli->EngineForce(), 14.4f, 1e-4f) << dt;
    w.Frame();
    EXPECT_FLOAT_EQ(h.heli->EngineForce(), 15.0f) << dt;
    EXPECT_FLOAT_EQ(h.main->RotarSpeed(), 1200.0f);
    EXPECT_FLOAT_EQ(h.tail->RotarSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(h.sound->pitch, 0.375f);
    w.Frames(5);
    EXPECT_FLOAT_EQ(h.heli->EngineForce(), 15.0f);

    // Releasing holds the power; power-down takes 0.4 a frame and stops at 0.
    h.Release("SpeedUpBtnPressed");
    w.Frames(3);
    EXPECT_FLOAT_EQ(h.heli->EngineForce(), 15.0f);
    h.Press("SpeedABCBtnPressed");
    w.Frames(10);
    EXPECT_NEAR(h.heli->EngineForce(), 11.0f, 1e-4f);
    w.Frames(30);
    EXPECT_FLOAT_EQ(h.heli->EngineForce(), 0.0f);
    EXPECT_FLOAT_EQ(h.main->RotarSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(h.sound->pitch, 0.0f);
  }
}

TEST(HelicopterController, SpeedDownButtonDoesNotTouchThePower) {
  TestWorld w;
  Heli h(w, {0, 0, 0}, true);
  w.Frame();
  h.heli->SetEngineForce(10);
  h.Press("SpeedDownBtnPressed");
  w.Frames(5);
  EXPECT_TRUE(h.heli->isSpeedDownPressed);
  EXPECT_FLOAT_EQ(h.heli->EngineForce(), 10.0f);
}

TEST(HelicopterController, EngineForceDrivesRotorsAndPitch) {
  TestWorld w;
  Heli h(w);
  struct Case {
    float power, mainRotor, tailRotor, pitch;
  } cases[] = {
      {15, 1200, 600, 0.375f}, {0, 0, 0, 0},           {-5, 0, 0, 0},
      {40, 3000, 1600, 1.0f},  {60, 3000, 2400, 1.2f}, {100, 3000, 3000, 1.2f},
  };
  for (const Case& c : cases) {
    h.heli->SetEngineForce(c.power);
    EXPECT_FLOAT_EQ(h.heli->EngineForce(), c.power) << "stored unclamped";
    EXPECT_FLOAT_EQ(h.main->RotarSpeed(), c.mainRotor) << c.power;
    EXPECT_FLOAT_EQ(h.tail->RotarSpeed(), c.tailRotor) << c.power;
    EXPECT_FLOAT_EQ(h.sound->pitch, c.pitch) << c.power;
  }
}

TEST(HelicopterController, StartAndShutdownSwitchTheEngineSound) {
  TestWorld w;
  Heli h(w, {0, 0, 0}, true);
  w.Frame();
  h.soundObject->SetActive(false);
  ASSERT_TRUE(h.heli->Call("StartEngine"));
  EXPECT_TRUE(h.heli->isEngineStarted);
  EXPECT_TRUE(h.soundObject->ActiveSelf());
  h.Press("SpeedUpBtnPressed");
  w.Frames(5);
  ASSERT_TRUE(h.heli->Call("ShutdownEngine"));
  EXPECT_FLOAT_EQ(h.heli->EngineForce(), 0.0f);
  EXPECT_EQ(h.heli->Speed, 0);
  EXPECT_FLOAT_EQ(h.main->RotarSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(h.sound->pitch, 0.0f);
  EXPECT_FALSE(h.soundObject->ActiveSelf());
}

// Upward acceleration from the lift alone (gravity and drag off), measured on
// the real body over a few steps at each height.
TEST(HelicopterController, LiftFadesOutWithAltitude) {
  struct Case {
    float y, acceleration;
  } cases[] = {{-20, 15}, {0, 15}, {50, 7.5f}, {100, 0}, {150, 0}};
  for (const Case& c : cases) {
    TestWorld w(0.02f);
    Heli h(w, {0, c.y, 0});
    w.Frame();
    h.body->SetUseGravity(false);
    h.body->SetDrag(0);
    h.heli->SetEngineForce(15);
    const float v0 = h.body->Velocity().y;
    const double t0 = engine::Time::gameTime;
    w.Frames(5);
    const float a = (h.body->Velocity().y - v0) / float(engine::Time::gameTime - t0);
    EXPECT_NEAR(a, c.acceleration, 0.05f) << "at Y " << c.y;
  }
}

// Full power lifts the helicopter off the ground and it settles where the
// lift equals gravity: 15 x (1 - Y/100) = 9.81.
TEST(HelicopterController, FullPowerLiftsOffAndHoversWhereLiftEqualsGravity) {
  TestWorld w(1.0f / 60.0f);
  Heli h(w, {0, 0.01f, 0}, true);
  w.Frames(10);
  EXPECT_TRUE(h.heli->IsOnGround);
  EXPECT_NEAR(h.Y(), 0.0f, 0.05f);

  h.Press("SpeedUpBtnPressed");
  w.Frames(20);
  h.Release("SpeedUpBtnPressed");
  ASSERT_FLOAT_EQ(h.heli->EngineForce(), 15.0f);
  w.RunFor(5.0);
  EXPECT_FALSE(h.heli->IsOnGround);
  EXPECT_GT(h.Y(), 5.0f);

  const float hover = 100.0f * (1.0f - 9.81f / 15.0f);
  w.RunFor(60.0);
  EXPECT_NEAR(h.Y(), hover, 0.1f);
  EXPECT_NEAR(h.body->Velocity().y, 0.0f, 0.05f);
}

// In the air, forward stick tilts the nose down and pushes the helicopter
// along its forward axis; back stick only tilts it.
TEST(HelicopterController, StickTiltsAndPushesForward) {
  TestWorld w;
  Heli h(w, {0, 34.6f, 0});
  w.Frame();
  h.heli->IsOnGround = false;
  h.heli->SetEngineForce(15);
  h.Press("ForwardPressed");
  w.RunFor(3.0);
  EXPECT_FLOAT_EQ(h.heli->hMove.y, 1.0f);
  EXPECT_GT(h.heli->hTilt.y, 15.0f);
  const Vec3 euler = h.object->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(euler.x, h.heli->hTilt.y, 0.5f);
  EXPECT_GT(h.body->Velocity().z, 10.0f);
  EXPECT_GT(h.object->GetTransform().Position().z, 10.0f);

  // Stick right: roll to the right (negative Z angle) and a right yaw.
  h.Release("ForwardPressed");
  h.Press("RightPressed");
  w.RunFor(2.0);
  EXPECT_GT(h.heli->hTilt.x, 10.0f);
  EXPECT_NEAR(engine::DeltaAngle(0, h.object->GetTransform().LocalEulerAngles().z),
              -h.heli->hTilt.x, 0.5f);
  EXPECT_GT(h.heli->hTurn, 0.0f);
  EXPECT_GT(h.body->AngularVelocity().y, 0.0f);
}

// The tilt alone turns part of the lift into thrust: forward with the
// forward push switched off, and backward with the back stick, which never
// pushes whatever ForwardForce is.
TEST(HelicopterController, TiltAloneTurnsLiftIntoThrust) {
  struct Case {
    const char* button;
    float forwardForce;
    float minZ, maxZ;  // velocity along world Z after 3 s
  } cases[] = {{"ForwardPressed", 0, 1.5f, 10}, {"ReversePressed", 10, -10, -1.5f}};
  for (const Case& c : cases) {
    TestWorld w;
    Heli h(w, {0, 34.6f, 0});
    w.Frame();
    h.heli->IsOnGround = false;
    h.heli->ForwardForce = c.forwardForce;
    h.heli->SetEngineForce(15);
    h.Press(c.button);
    w.RunFor(3.0);
    EXPECT_GT(h.body->Velocity().z, c.minZ) << c.button;
    EXPECT_LT(h.body->Velocity().z, c.maxZ) << c.button;
  }
}

// Buttons in the air: each frame moves the stick one physics step, the later
// button of a pair wins, and releasing lets it drift back at the same rate.
TEST(HelicopterController, StickButtonsInTheAir) {
  struct Case {
    const char* name;
    std::vector<std::string> held;
    float x, y;  // after 10 frames
  } cases[] = {
      {"forward", {"ForwardPressed"}, 0, 0.2f},
      {"forward and reverse: reverse wins", {"ForwardPressed", "ReversePressed"}, 0, -0.2f},
      {"left and right: right wins", {"LeftPressed", "RightPressed"}, 0.2f, 0},
      {"left and reverse", {"LeftPressed", "ReversePressed"}, -0.2f, -0.2f},
  };
  for (const Case& c : cases) {
    TestWorld w;
    Heli h(w, {0, 50, 0});
    w.Frame();
    h.heli->IsOnGround = false;
    for (const auto& b : c.held) h.Press(b);
    w.Frames(10);
    EXPECT_NEAR(h.heli->hMove.x, c.x, 1e-5f) << c.name;
    EXPECT_NEAR(h.heli->hMove.y, c.y, 1e-5f) << c.name;
  }
}

TEST(HelicopterController, StickIsClampedAndDriftsBackWhenReleased) {
  TestWorld w;
  Heli h(w, {0, 50, 0});
  w.Frame();
  h.heli->IsOnGround = false;
  h.Press("ForwardPressed");
  w.Frames(60);
  EXPECT_FLOAT_EQ(h.heli->hMove.y, 1.0f);
  h.Release("ForwardPressed");

  h.heli->hMove = {0, 0.5f};
  w.Frames(24);
  EXPECT_NEAR(h.heli->hMove.y, 0.02f, 1e-5f);
  w.Frame();
  EXPECT_NEAR(h.heli->hMove.y, 0.0f, 1e-5f);
  // Near 0 it may settle on a tiny value alternating in sign.
  for (int i = 0; i < 10; ++i) {
    w.Frame();
    EXPECT_LT(std::fabs(h.heli->hMove.y), 0.02f);
  }
}

// On the ground a press acts for one frame only.
TEST(HelicopterController, OnTheGroundEveryPressActsOnce) {
  TestWorld w;
  Heli h(w, {0, 0.01f, 0}, true);
  w.Frames(5);
  ASSERT_TRUE(h.heli->IsOnGround);
  h.Press("ForwardPressed");
  h.Press("TurnLeftPressed");
  w.Frame();
  EXPECT_NEAR(h.heli->hMove.y, 0.02f, 1e-6f);
  EXPECT_FALSE(h.heli->isForwardPressed);
  EXPECT_FALSE(h.heli->TurnLeftPressed);
  w.Frame();
  EXPECT_NEAR(h.heli->hMove.y, 0.0f, 1e-6f);
  // A new press is needed.
  h.Press("ForwardPressed");
  w.Frame();
  EXPECT_NEAR(h.heli->hMove.y, 0.02f, 1e-6f);
}

// Yaw buttons add their torque once per rendered frame, so the same second
// of holding turns twice as fast at twice the frame rate.
TEST(HelicopterController, YawButtonTorqueGrowsWithTheFrameRate) {
  auto spin = [](float dt, const char* button) {
    TestWorld w(dt);
    Heli h(w, {0, 50, 0});
    w.Frame();
    h.heli->IsOnGround = false;
    h.body->SetUseGravity(false);
    h.Press(button);
    w.RunFor(0.5);
    return h.body->AngularVelocity().y;
  };
  const float left60 = spin(1.0f / 60.0f, "TurnLeftPressed");
  const float left30 = spin(1.0f / 30.0f, "TurnLeftPressed");
  const float right60 = spin(1.0f / 60.0f, "TurnRightPressed");
  EXPECT_LT(left60, 0.0f);
  EXPECT_GT(right60, 0.0f);
  EXPECT_NEAR(right60, -left60, 1e-3f);
  EXPECT_NEAR(left60 / left30, 2.0f, 0.2f);
}

TEST(HelicopterController, ParkedHelicopterIsHeavyAndDoesNotRotate) {
  TestWorld w;
  Heli used(w, {0, 50, 0});
  Heli parked(w, {20, 50, 0});
  w.Frame();
  parked.object->SetActive(false);
  EXPECT_FLOAT_EQ(parked.body->Mass(), 10000.0f);
  EXPECT_FLOAT_EQ(parked.body->Drag(), 0.0f);
  EXPECT_FLOAT_EQ(parked.body->AngularDrag(), 0.05f);
  EXPECT_EQ(parked.body->Constraints(), RigidBodyConstraints::FreezeRotation);

  parked.object->SetActive(true);
  EXPECT_FLOAT_EQ(parked.body->Mass(), 1000.0f);
  EXPECT_FLOAT_EQ(parked.body->Drag(), 1.0f);
  EXPECT_FLOAT_EQ(parked.body->AngularDrag(), 4.0f);
  // The frame's own constraint write lifts the freeze.
  w.Frame();
  EXPECT_EQ(parked.body->Constraints(), RigidBodyConstraints::FreezeRotationZ);
}

TEST(HelicopterController, FrozenRotationHoldsAgainstTorque) {
  TestWorld w;
  Heli h(w, {0, 50, 0});
  w.Frame();
  h.heli->SetEnabled(false);
  const engine::Quat before = h.body->Rotation();
  for (int i = 0; i < 30; ++i) {
    h.body->ApplyTorque({5000, 5000, 5000});
    w.Frame();
  }
  EXPECT_LT(engine::AngleBetween(before, h.body->Rotation()), 0.01f);
}

TEST(HelicopterController, KeysActLikeTheButtonsInAWindow) {
  TestWorld w;
  w.engine.SetHeadless(false);
  Heli h(w, {0, 50, 0});
  w.Frame();
  h.heli->IsOnGround = false;
  engine::Input::FeedKey(engine::Key::W, true);
  engine::Input::FeedKey(engine::Key::Space, true);
  w.Frames(3);
  EXPECT_TRUE(h.heli->isForwardPressed);
  EXPECT_EQ(h.heli->Speed, 1);
  EXPECT_NEAR(h.heli->hMove.y, 0.06f, 1e-5f);
  engine::Input::FeedKey(engine::Key::W, false);
  engine::Input::FeedKey(engine::Key::Space, false);
  w.Frame();
  EXPECT_FALSE(h.heli->isForwardPressed);
  EXPECT_EQ(h.heli->Speed, 0);
  engine::Input::Reset();
}

// Only a contact from below on a surface that faces up is the ground: a
// wall met in flight leaves the stick held (no one-frame presses there) and
// the helicopter slides along it; setting down on a slab still grounds it.
TEST(HelicopterController, AWallMetInFlightIsNotTheGround) {
  TestWorld w(1.0f / 60.0f);
  w.engine.BeginBuild();
  auto& wall = w.engine.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 10, 12});
  // Set at an angle to the flight, so a helicopter pushed into it slides off.
  wall.GetTransform().SetEulerAngles({0, 30, 0});
  wall.Add<engine::BoxCollider>().SetSize({40, 40, 1});
  w.engine.EndBuild();
  Heli h(w, {0, 8, 0});
  w.Frame();
  h.heli->IsOnGround = false;
  h.object->Get<engine::BoxCollider>()->SetFriction(0.15f);
  h.heli->SetEngineForce(15);
  h.Press("ForwardPressed");
  bool grounded = false, touched = false;
  for (int i = 0; i < 60 * 8; ++i) {
    w.Frame();
    grounded |= h.heli->IsOnGround;
    touched |= std::fabs(h.body->Position().z - 12 + h.body->Position().x * std::tan(glm::radians(30.0f))) < 5;
  }
  EXPECT_TRUE(touched) << "it reached the wall";
  EXPECT_FALSE(grounded);
  EXPECT_TRUE(h.heli->isForwardPressed) << "the held button still acts";
  EXPECT_FLOAT_EQ(h.heli->hMove.y, 1.0f);
  EXPECT_GT(std::fabs(h.body->Velocity().x), 1.0f) << "it slides along the wall instead of hanging on it";
  h.Release("ForwardPressed");

  struct Normal {
    Vec3 n;
    bool ground;
  };
  const float c40 = std::cos(glm::radians(40.0f)), s40 = std::sin(glm::radians(40.0f));
  const float c50 = std::cos(glm::radians(50.0f)), s50 = std::sin(glm::radians(50.0f));
  for (const Normal& c : {Normal{{0, 1, 0}, true}, Normal{{s40, c40, 0}, true}, Normal{{0, c50, s50}, false},
                          Normal{{1, 0, 0}, false}, Normal{{0, -1, 0}, false}})
    EXPECT_EQ(HelicopterController::IsGroundNormal(c.n), c.ground) << c.n.x << " " << c.n.y << " " << c.n.z;
}

TEST(HelicopterController, SettingDownOnASlabGroundsItAndLiftOffClearsIt) {
  TestWorld w(1.0f / 60.0f);
  Heli h(w, {0, 3, 0}, true);
  w.Frame();
  h.heli->IsOnGround = false;
  w.RunFor(3.0);
  EXPECT_TRUE(h.heli->IsOnGround);
  h.Press("SpeedUpBtnPressed");
  w.RunFor(3.0);
  EXPECT_GT(h.Y(), 2.0f);
  EXPECT_FALSE(h.heli->IsOnGround);
}
