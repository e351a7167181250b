// A bus level played through the player's controls and heard through an
// offline device, mixed frame by frame on game time (so a loaded machine
// records the same): the recording must have the air doors at the stop and
// an engine whose note climbs as the bus gathers speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <string>

#include "content/players/level_session.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/listener.h"
#include "engine/audio/sound.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_world.h"
#include "engine/vehicle/road_vehicle.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"

namespace {

constexpr int kRate = 22050;

// Runs at the end of every frame, whoever ticks it.
class Recorder : public engine::Component {
 public:
  std::function<void()> each;
  void OnLateFrame() override {
    if (each) each();
  }
};

struct Sample {
  double at;  // seconds of the recording
  float kmh;
  float pitch;
  bool running;
};

// Strength of frequency f in samples [from, from + n).
double Goertzel(const std::vector<int16_t>& s, size_t from, size_t n, double f) {
  const double w = 2 * M_PI * f / kRate, c = 2 * std::cos(w);
  double a = 0, b = 0;
  for (size_t i = from; i < from + n && i < s.size(); ++i) {
    const double y = s[i] + c * a - b;
    b = a;
    a = y;
  }
  return a * a + b * b - c * a * b;
}

// The strongest note between 25 and 200 Hz in the window.
double Fundamental(const std::vector<int16_t>& s, double at, double seconds) {
  const size_t from = static_cast<size_t>(at * kRate), n = static_cast<size_t>(seconds * kRate);
  double best = 0, bestF = 0;
  for (double f = 25; f <= 200; f += 1) {
    const double p = Goertzel(s, from, n, f);
    if (p > best) {
      best = p;
      bestF = f;
    }
  }
  return bestF;
}

// Loudness of what lies above a few kHz (first difference: +6 dB/octave).
double Hiss(const std::vector<int16_t>& s, double from, double to) {
  const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate) + 1, b = static_cast<size_t>(to * kRate);
  double sum = 0;
  size_t n = 0;
  for (size_t i = a; i < b && i < s.size(); ++i, ++n) {
    const double d = double(s[i]) - s[i - 1];
    sum += d * d;
  }
  return n ? std::sqrt(sum / n) : 0;
}

TEST(BusAudio, TheRecordingHasTheDoorsAtTheStopAndTheEngineRisingWithSpeed) {
  engine::Input::Reset();
  engine::Listener::SetVolume(1);
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  engine::AudioSystem::CloseDevice();
  ASSERT_TRUE(engine::AudioSystem::OpenOfflineDevice(kRate));
  // Each frame mixes its own share of the recording, whatever the wall clock.
  std::vector<int16_t> samples;
  int64_t framesMixed = 0;
  auto now = [&] { return static_cast<double>(samples.size()) / kRate; };
  auto mix = [&] {
    ++framesMixed;
    const auto upTo = static_cast<size_t>(std::llround(framesMixed * double(autoplay::kFrameDelta) * kRate));
    ASSERT_TRUE(engine::AudioSystem::RenderOffline(samples, static_cast<int>(upTo - samples.size())));
  };

  const content::LevelRecord& level = content::ShippedCatalogue().levels[0];
  ASSERT_EQ(level.vehicle, "Bus");
  autoplay::LevelSession s(w.engine, level);
  ASSERT_TRUE(s.Start());
  engine::SceneObject* bus = s.Object("Bus");
  ASSERT_NE(bus, nullptr);
  auto* car = bus->Get<engine::RoadVehicle>();
  auto* engineSound = bus->Get<RoadVehicleSound>();
  ASSERT_NE(engineSound, nullptr);
  DoorSound* door = nullptr;
  for (DoorSound* d : w.engine.FindAll<DoorSound>())
    if (d->Object().Parent() == bus) door = d;
  ASSERT_NE(door, nullptr);

  double opened = -1, closed = -1;
  std::vector<Sample> log;
  w.engine.CreateObject("Recorder").Add<Recorder>().each = [&] {
    if (door->opened > 0 && opened < 0) opened = now();
    if (door->closed > 0 && closed < 0) closed = now();
    log.push_back({now(), car->SpeedKmh(), engineSound->EnginePitch(), car->EngineRunning()});
    mix();
  };
  auto watch = [] {};
  // The objective, the door button, then the passengers walk aboard.
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  ASSERT_TRUE(s.WaitFor(1.0f, watch));
  ASSERT_TRUE(s.ClickWhenShown("PickDoorOpenBtn", 10));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Active("LandControls") && closed > 0; }, 60, "boarding", watch));
  ASSERT_TRUE(s.WaitFor(1.0f, watch));
  // Away from the stop on the accelerator (the keyboard's), then the brake.
  const double drive = now();
  engine::Input::FeedKey(engine::Key::Up, true);
  s.WaitFor(12.0f, watch);
  engine::Input::FeedKey(engine::Key::Up, false);
  engine::Input::FeedKey(engine::Key::Space, true);
  s.WaitFor(2.0f, watch);
  engine::Input::FeedKey(engine::Key::Space, false);
  engine::AudioSystem::CloseDevice();
  ASSERT_GT(samples.size(), static_cast<size_t>(10 * kRate));

  // The doors: a burst of air well above the hum, when they open and when they shut.
  ASSERT_GT(opened, 0);
  ASSERT_GT(closed, opened);
  // (A sound started in a frame is mixed from that frame's share on.)
  const double quiet = Hiss(samples, opened - 0.8, opened - 0.2);
  EXPECT_GT(Hiss(samples, opened - 0.1, opened + 0.3), 8 * quiet) << "no door opening heard";
  EXPECT_GT(Hiss(samples, closed - 0.1, closed + 0.3), 8 * quiet) << "no door closing heard";
  // And the passengers' steps in between: short ticks above the quiet.
  int steps = 0;
  bool inStep = false;
  for (double t = opened + 1.0; t < closed - 0.1; t += 0.05) {
    const bool loud = Hiss(samples, t, t + 0.05) > 3 * quiet;
    steps += loud && !inStep;
    inStep = loud;
  }
  EXPECT_GE(steps, 6) << "no steps heard while the passengers walked aboard";

  // The engine: its note at the stop against its note at speed, and the
  // note following the revs all the way.
  double idleF = 0, fastF = 0, topKmh = 0;
  int idleN = 0, fastN = 0;
  std::vector<std::pair<double, double>> heardVsExpected;
  const double kBase = 62;  // the bus engine loop's note at pitch 1
  // The top speed the player drove at: at the stop the game places the bus
  // (moved as a kinematic body, so for a step or two its velocity is the
  // jump), which one frame of 1/60 s can catch; a three-sample minimum
  // leaves those out.
  for (size_t i = 1; i + 1 < log.size(); ++i)
    topKmh = std::max<double>(topKmh, std::min({log[i - 1].kmh, log[i].kmh, log[i + 1].kmh}));
  for (double t = drive - 0.8; t + 0.4 < log.back().at; t += 0.4) {
    const Sample* at = nullptr;
    for (const Sample& x : log)
      if (x.at >= t + 0.2) {
        at = &x;
        break;
      }
    if (!at || !at->running) continue;
    const double f = Fundamental(samples, t + 0.05, 0.4);
    heardVsExpected.push_back({f, kBase * at->pitch});
    if (at->kmh < 2) idleF += f, ++idleN;
    if (at->kmh > 0.6 * topKmh) fastF += f, ++fastN;
  }
  ASSERT_GT(topKmh, 30.0);
  ASSERT_GT(idleN, 0);
  ASSERT_GT(fastN, 0);
  idleF /= idleN;
  fastF /= fastN;
  EXPECT_NEAR(idleF, kBase * engineSound->idlePitch, 6.0);
  EXPECT_GT(fastF, 1.3 * idleF) << "the engine note did not rise with speed";
  int close = 0;
  for (auto [heard, expected] : heardVsExpected) close += std::abs(heard - expected) < 0.12 * expected + 3;
  EXPECT_GE(close, static_cast<int>(0.8 * heardVsExpected.size())) << "the note does not follow the revs";
}

}  // namespace
