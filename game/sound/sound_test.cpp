/*
 * Runs the sound components in small simulated worlds and checks what their audio sources do. Each
 * test builds its objects, feeds keys, buttons or animation flags, steps frames, then reads the
 * sources' playing state, pitch, volume and clip or a component's counters. The bus tests share a
 * fixture; the others build their own world. The checks follow simulated time, so the frame counts
 * only make sense together with the world's step. Input and the listener's volumes are static and
 * outlive a world.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_graph.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/listener.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/road_vehicle.h"
#include "engine/vehicle/test_vehicles.h"
#include "flow/progress/pref_keys.h"
#include "flow/progress/sound_settings.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/rotor_spinner.h"

namespace {

using engine::Input;
using engine::Key;

class VehicleSoundTest : public ::testing::Test {
 protected:
  // The steering mode and the input state are static, so they are set before the bus exists and
  // put back in TearDown. The 30 frames make one simulated second, in which the bus drops from its
  // start height and comes to rest.
  void SetUp() override {
    Input::Reset();
    engine::DrivingControls::SetSteerWithWheel(false);
    engine::testing::FlatRoad(w.engine);
    bus = &engine::testing::MakeBus(w.engine, {0, 1, 0});
    sound = &RoadVehicleSound::Attach(bus->Object(), GameSound::BusEngine);
    w.engine.CreateObject("Controls").Add<engine::DrivingControls>();
    w.Frames(30);  // settle on the springs
  }
  void TearDown() override {
    Input::Reset();
    engine::DrivingControls::SetSteerWithWheel(true);
  }
  // At 30 frames a second, the "30 * n" frame counts in the tests below mean n seconds.
  engine::TestWorld w{1.0f / 30.0f};
  engine::RoadVehicle* bus = nullptr;
  RoadVehicleSound* sound = nullptr;
};

// One bus goes through parked, idling, accelerating, braking and switched off. Each phase starts
// from the state the one before it left, so their order matters.
TEST_F(VehicleSoundTest, TheEngineSoundsOnlyWhileItRunsAndClimbsThroughEachGear) {
  w.Frames(5);
  EXPECT_FALSE(sound->engineSource->IsPlaying()) << "a parked vehicle is silent";
  bus->SetCanBeControlled(true);
  bus->SetEngineRunning(true);
  w.Frame();
  ASSERT_TRUE(sound->engineSource->IsPlaying());
  const float idle = sound->engineSource->pitch;
  EXPECT_NEAR(idle, sound->idlePitch, 0.05f);
  // Full throttle on the keyboard: the pitch rises in a gear, drops at the upshift.
  Input::FeedKey(Key::Up, true);
  float top = idle;
  int drops = 0;
  float last = idle;
  // Twenty seconds of throttle, long enough to pass 40 km/h and at least one upshift.
  for (int f = 0; f < 30 * 20; ++f) {
    w.Frame();
    const float p = sound->engineSource->pitch;
    // Only a fall of more than 0.1 within one frame counts as a shift; smaller dips in the revs
    // are ignored.
    if (p < last - 0.1f) ++drops;
    top = std::max(top, p);
    last = p;
  }
  EXPECT_GT(bus->SpeedKmh(), 40.0f);
  // With the default pitches of 0.7 and 2.0 the range is 1.3, so a rise of 0.6 means the revs
  // covered nearly half of it.
  EXPECT_GT(top, idle + 0.6f);
  EXPECT_GE(drops, 1) << "the revs fall back when the gearbox shifts up";
  // The volume is 0.35 plus 0.4 times the throttle, so 0.6 is passed only above a throttle of
  // 0.625.
  EXPECT_GT(sound->engineSource->volume, 0.6f) << "louder under throttle";
  // Braking at speed hisses; once stopped it does not.
  Input::FeedKey(Key::Up, false);
  Input::FeedKey(Key::Space, true);
  w.Frames(3);
  EXPECT_TRUE(sound->brakeSource->IsPlaying());
  // Ten seconds on the brakes. The 3 km/h checked next is about 0.8 m/s, well under the 1.5 m/s
  // below which the hiss is cut.
  w.Frames(30 * 10);
  EXPECT_LT(bus->SpeedKmh(), 3.0f);
  EXPECT_FALSE(sound->brakeSource->IsPlaying());
  Input::FeedKey(Key::Space, false);
  // Released to the depot: silent again.
  bus->SetEngineRunning(false);
  // One frame is enough: OnFrame compares the engine state with the source and stops the loop at
  // once.
  w.Frame();
  EXPECT_FALSE(sound->engineSource->IsPlaying());
}

TEST_F(VehicleSoundTest, TheHornSoundsWhileTheKeyOrTheOnScreenButtonIsHeld) {
  // OnFrame gates the horn on a running engine, so without this each row would be silent.
  bus->SetEngineRunning(true);
  struct Case {
    bool controlled, key, button, heard;
  } cases[] = {{true, true, false, true}, {true, false, true, true}, {true, false, false, false},
               {false, true, true, false}};
  // The rows share one bus, so the horn carries over: it sounds through the first two rows, has to
  // stop in the third and must stay off in the fourth, where both inputs are held but the player
  // has no control.
  for (const Case& c : cases) {
    bus->SetCanBeControlled(c.controlled);
    Input::FeedKey(Key::H, c.key);
    Input::FeedButton(kHornButton, c.button);
    w.Frames(2);
    EXPECT_EQ(sound->hornSource->IsPlaying(), c.heard)
        << "controlled " << c.controlled << " key " << c.key << " button " << c.button;
  }
  Input::FeedKey(Key::H, false);
  Input::FeedButton(kHornButton, false);
}

TEST(SceneSounds, TheRotorGrowsLouderAndHigherWithThePower) {
  engine::TestWorld w;
  auto& e = w.engine;
  e.BeginBuild();
  auto& o = e.CreateObject("Helicopter");
  auto& body = o.Add<engine::RigidBody>();
  auto& soundObject = e.CreateObject("HeliSound", &o);
  auto& source = soundObject.Add<engine::AudioSource>();
  source.clip = SoundOf(GameSound::CargoRotor);
  source.loop = true;
  auto& heli = o.Add<HelicopterController>();
  heli.HelicopterModel = &body;
  heli.MainRotorController = &e.CreateObject("Main", &o).Add<HeliRotorController>();
  heli.SubRotorController = &e.CreateObject("Tail", &o).Add<HeliRotorController>();
  heli.HelicopterSound = &source;
  heli.HeliSound = &soundObject;
  auto& rotor = o.Add<RotorSound>();  // on the helicopter: it follows the power while the sound is off too
  rotor.helicopter = &heli;
  rotor.source = &source;
  e.EndBuild();
  w.Frames(2);
  // The loudness before any power is added; the shutdown at the end has to bring back this same
  // value.
  const float quiet = source.volume;
  ASSERT_TRUE(heli.Call("SpeedUpBtnPressedPointerDown"));  // power up, held
  float last = quiet;
  bool rising = true;
  for (int f = 0; f < 20; ++f) {
    w.Frame();
    // Equal values are allowed because the loudness stops growing once the power reaches its cap.
    rising &= source.volume >= last;
    last = source.volume;
  }
  EXPECT_TRUE(rising);
  // The loudness can gain 0.65 in all, so a rise of 0.5 takes about 11.5 of the 15 units of force
  // at which it tops out.
  EXPECT_GT(source.volume, quiet + 0.5f);
  EXPECT_FLOAT_EQ(source.pitch, 0.375f);  // full power, as the flight model sets it
  ASSERT_TRUE(heli.Call("ShutdownEngine"));
  w.Frame();
  // The volume is worked out afresh from the force each frame, with no fade of its own, so it is
  // back after a single frame.
  EXPECT_FLOAT_EQ(source.volume, quiet);
}

TEST(SceneSounds, HardContactsKnockAndAFallIntoWaterSplashes) {
  engine::TestWorld w(1.0f / 60.0f);
  auto& ground = w.engine.CreateObject("Ground");
  // A slab one metre thick, centred half a metre down, puts the ground's surface at y = 0.
  ground.Add<engine::BoxCollider>().SetSize({100, 1, 100}).SetCenter({0, -0.5f, 0});
  auto& water = w.engine.CreateObject("Water");
  water.GetTransform().SetPosition({40, 0, 0});
  water.Add<engine::BoxCollider>().SetSize({10, 0.4f, 10});
  auto& splash = WaterSplash::Attach(water);
  auto box = [&](const char* name, engine::Vec3 at) -> ImpactSound& {
    auto& o = w.engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.Add<engine::BoxCollider>().SetSize({2, 2, 2});
    o.Add<engine::RigidBody>().SetMass(1000);
    return ImpactSound::Attach(o);
  };
  // The cube is 2 m high, so from a centre at 8 m it falls 7 m. That beats crashSpeed (8 m/s),
  // hence the Crash clip expected below.
  auto& dropped = box("Dropped", {0, 8, 0});  // about 11 m/s at the ground
  // Its underside starts 2 cm above the ground, so it lands at about 0.6 m/s, far below bumpSpeed
  // (2.5 m/s).
  auto& set = box("SetDown", {10, 1.02f, 0});
  auto& sunk = box("IntoTheLake", {40, 6, 0});
  // Two seconds; the longest fall, 7 m, takes about 1.2.
  w.Frames(120);
  EXPECT_GE(dropped.impacts, 1);
  EXPECT_EQ(dropped.source->clip, SoundOf(GameSound::Crash));
  EXPECT_EQ(set.impacts, 0) << "resting contact is no knock";
  EXPECT_EQ(splash.splashes, 1);
  EXPECT_GE(sunk.impacts, 1);
}

TEST(SceneSounds, DoorsHissOpenAndShutAsTheirAnimationGoes) {
  engine::TestWorld w;
  auto g = std::make_shared<engine::AnimationGraph>("Door");
  g->AddBool("DoorOpen").AddBool("DoorClose");
  auto& base = g->AddLayer("Base");
  base.entry = "Closed";
  base.AddState("Closed", nullptr);
  base.AddState("Opening", nullptr);
  base.AddState("Closing", nullptr);
  base.AddTransition("Closed", "Opening").WhenTrue("DoorOpen");
  base.AddTransition("Opening", "Closing").WhenTrue("DoorClose");
  auto& door = w.engine.CreateObject("Door");
  auto& anim = door.Add<engine::AnimationController>(g);
  auto& s = DoorSound::Attach(door);
  w.Frames(5);
  // Starting out in the closed state must not count as a closing.
  EXPECT_EQ(s.opened + s.closed, 0);
  anim.SetBool("DoorOpen", true);
  w.Frames(5);
  EXPECT_EQ(s.opened, 1);
  EXPECT_EQ(s.source->clip, SoundOf(GameSound::DoorOpen));
  anim.SetBool("DoorClose", true);
  w.Frames(5);
  EXPECT_EQ(s.closed, 1);
  EXPECT_EQ(s.source->clip, SoundOf(GameSound::DoorClose));
  // Both flags are still set here, so this shows that a flag left on does not sound the door
  // again.
  w.Frames(30);
  EXPECT_EQ(s.opened + s.closed, 2) << "once per movement";
}

TEST(SceneSounds, StingsOnTheEndScreensAndTheStoredVolumes) {
  engine::TestWorld w;
  auto& complete = w.engine.CreateObject("GameCompleteScreen");
  auto& fail = w.engine.CreateObject("GameFailScreen");
  // The screens start hidden so that showing them later is a change the component can notice.
  complete.SetActive(false);
  fail.SetActive(false);
  auto& sounds = GameplaySounds::Build(w.engine);
  sounds.completeScreen = &complete;
  sounds.failScreen = &fail;
  w.Frames(3);
  EXPECT_EQ(sounds.stings, 0);
  EXPECT_TRUE(sounds.ambience->IsPlaying());
  complete.SetActive(true);
  w.Frames(3);
  // The screen has been up for three frames but counts once: the sting follows the change, not the
  // state.
  EXPECT_EQ(sounds.stings, 1);
  EXPECT_EQ(sounds.sting->clip, SoundOf(GameSound::LevelComplete));
  fail.SetActive(true);
  w.Frames(3);
  EXPECT_EQ(sounds.stings, 2);
  EXPECT_EQ(sounds.sting->clip, SoundOf(GameSound::LevelFailed));

  // The settings screen writes the keys; the sounds follow at the next frame.
  using engine::AudioChannel;
  using engine::Listener;
  // Volumes are stored in percent, so 40 becomes 0.4. A SoundOFF of 7 mutes the master but leaves
  // the channel gains alone, and 250 and -20 are held to 1 and 0.
  struct Case {
    int soundOff, music, effects;  // -1: absent
    float master, musicGain, effectsGain;
  } cases[] = {{-1, -1, -1, 1, 1, 1}, {0, 40, 75, 1, 0.4f, 0.75f}, {7, 100, 100, 0, 1, 1},
               {0, 250, -20, 1, 1, 0}};
  for (const Case& c : cases) {
    // A negative number deletes its key only in the row where soundOff is -1 too. The last row's
    // -20 is really stored, as it tests the lower limit.
    for (auto [key, v] : {std::pair{keys::SoundOFF, c.soundOff}, {keys::MusicVolume, c.music},
                          {keys::EffectsVolume, c.effects}})
      if (v < 0 && c.soundOff == -1)
        engine::Prefs::Delete(key);
      else
        engine::Prefs::SetInt(key, v);
    w.Frame();
    EXPECT_FLOAT_EQ(Listener::Volume(), c.master);
    EXPECT_FLOAT_EQ(Listener::ChannelVolume(AudioChannel::Music), c.musicGain);
    EXPECT_FLOAT_EQ(Listener::ChannelVolume(AudioChannel::Effects), c.effectsGain);
  }
  engine::Prefs::Delete(keys::SoundOFF);
  sound_settings::ApplySoundSettings();
}

}  // namespace
