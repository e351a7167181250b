#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "game/traffic/traffic.h"
#include "game/traffic/traffic_signals.h"

namespace {

using engine::Vec2;
using Light = TrafficSignals::Light;

// One crossroads: a road along X and one along Z, 12 m wide, 3 m pavements.
std::shared_ptr<RoadNetwork> Crossroads() {
  return std::make_shared<RoadNetwork>(std::vector<TrafficRoad>{{{-150, 0}, {150, 0}, 12}, {{0, -150}, {0, 150}, 12}},
                                       3.0f);
}

TEST(TrafficSignals, BothRoadsOfAJunctionChangeInStepNeverGreenTogether) {
  TrafficSignals s;
  s.network = Crossroads();
  const TrafficSignals::Timing t = s.timing;
  struct Case {
    float clock;
    Light x, z;
  };
  const Case cases[] = {
      {0.5f, Light::Green, Light::Red},
      {t.green + 0.5f, Light::Amber, Light::Red},
      {t.green + t.amber + 0.5f, Light::Red, Light::Red},
      {t.green + t.amber + t.allRed + 0.5f, Light::Red, Light::Green},
      {2 * t.green + t.amber + t.allRed + 0.5f, Light::Red, Light::Amber},
      {s.Cycle() + 0.5f, Light::Green, Light::Red},
  };
  for (const Case& c : cases) {
    s.SetClock(c.clock);
    EXPECT_EQ(s.For(0, 0), c.x) << c.clock;
    EXPECT_EQ(s.For(0, 1), c.z) << c.clock;
    // Walkers cross the X road only while its cars have red and Z's green.
    EXPECT_EQ(s.WalkAcross(0, 0), c.x == Light::Red && c.z == Light::Green) << c.clock;
  }
  for (float clock = 0; clock < 2 * s.Cycle(); clock += 0.25f) {
    s.SetClock(clock);
    EXPECT_FALSE(s.For(0, 0) != Light::Red && s.For(0, 1) != Light::Red) << clock;
  }
}

struct SignalWorld {
  SignalWorld() : w(1.0f / 30.0f) {
    engine::Random::Seed(5);
    auto& o = w.engine.CreateObject("Traffic");
    t = &o.Add<Traffic>();
    t->network = Crossroads();
    lights = &o.Add<TrafficSignals>();
    lights->network = t->network;
    t->signals = lights;
  }
  engine::TestWorld w;
  Traffic* t = nullptr;
  TrafficSignals* lights = nullptr;
};

TEST(TrafficSignals, CarsStopOnRedAndGoOnGreen) {
  SignalWorld sw;
  auto& car = sw.t->AddCar(&sw.w.engine.CreateObject("Car"));
  sw.w.Frame();
  // Eastbound on the X road, 40 m before the junction, while Z has green.
  sw.t->PlaceCar(car, 0, 1, 110.0f);
  const float zGreen = sw.lights->timing.green + sw.lights->timing.amber + sw.lights->timing.allRed;
  sw.lights->SetClock(zGreen);
  sw.w.RunFor(8.0);
  ASSERT_EQ(sw.lights->For(0, 0), Light::Red);
  EXPECT_FALSE(car.turning);
  EXPECT_LT(car.speed, 0.1f);
  const float stop = sw.t->StopLineS(0, 1, 0);
  EXPECT_NEAR(car.s, stop, 0.7f);  // waiting at its line
  // X turns green: it goes without standing on.
  while (sw.lights->For(0, 0) != Light::Green) sw.w.Frame();
  sw.w.RunFor(2.0);
  EXPECT_TRUE(car.turning || (car.s - stop) > 1.0f);
}

TEST(TrafficSignals, PedestriansWaitAtTheKerbAndCrossOnTheirGreen) {
  SignalWorld sw;
  sw.t->crossShare = 1.0f;  // everyone crosses
  auto& walker = sw.t->AddWalker(&sw.w.engine.CreateObject("Walker"));
  sw.w.Frame();
  // Two metres from the junction end of the X road's pavement, walking to it,
  // while X has green (no walking across X).
  bool placed = false;
  for (const RoadNetwork::Stretch& st : sw.t->network->PavementStretches({}, 25.0f, 12.0f))
    if (!placed && st.road == 0 && st.s1 < 150.0f) {
      walker.path = st;
      walker.s = st.s1 - 2.0f;
      walker.dir = 1;
      placed = true;
    }
  ASSERT_TRUE(placed);
  sw.lights->SetClock(0.5f);
  int waitedOnRed = 0;
  bool crossed = false;
  for (int i = 0; i < 30 * 120 && !crossed; ++i) {
    sw.w.Frame();
    if (walker.waiting && !sw.lights->WalkAcross(walker.crossJunction, walker.path.road)) ++waitedOnRed;
    if (walker.crossing) {
      ASSERT_TRUE(sw.lights->WalkAcross(walker.crossJunction, walker.path.road)) << "stepped out on red";
      crossed = true;
    }
  }
  EXPECT_TRUE(crossed);
  EXPECT_GT(waitedOnRed, 30 * 5);  // stood through X's green
  // Over on the other pavement, walking back along it.
  for (int i = 0; i < 30 * 20 && walker.crossing; ++i) sw.w.Frame();
  EXPECT_FALSE(walker.crossing);
  EXPECT_EQ(walker.path.dir, -1);
  EXPECT_EQ(walker.dir, -1);
}

}  // namespace
