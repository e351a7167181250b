/*
 * Runs the traffic on a small street grid at 30 frames a second and checks what the cars, walkers
 * and the player's bus do over simulated time. TrafficWorld seeds the random numbers, builds the
 * grid and adds the models; a test then lets one frame pass, usually places cars by hand, steps on
 * and measures. Positions are read from the models' transforms, so the checks cover what is shown,
 * while speeds, turns and respawns come from the car records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/colliders.h"
#include "engine/testing/test_world.h"
#include "game/traffic/traffic.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A three-by-three grid of streets 100 m apart, 12 m wide.
std::shared_ptr<RoadNetwork> Grid() {
  // Roads are numbered in the order they are pushed: even ones run along X, odd ones along Z, so
  // road 2 is z = 0 and road 4 is z = 100. On an X road s = x + 106, which the tests use to place
  // cars.
  std::vector<TrafficRoad> roads;
  for (float c : {-100.0f, 0.0f, 100.0f}) {
    roads.push_back({{-106, c}, {106, c}, 12});  // along X
    roads.push_back({{c, -106}, {c, 106}, 12});  // along Z
  }
  return std::make_shared<RoadNetwork>(roads, 3.0f);
}

struct TrafficWorld {
  explicit TrafficWorld(int cars, int walkers = 0, uint64_t seed = 3) : w(1.0f / 30.0f) {
    // Seeded before the traffic exists, so that all its random draws come from this seed and a run
    // can be repeated.
    engine::Random::Seed(seed);
    auto& o = w.engine.CreateObject("Traffic");
    t = &o.Add<Traffic>();
    t->network = Grid();
    for (int i = 0; i < cars; ++i) t->AddCar(&w.engine.CreateObject("Car" + std::to_string(i)));
    for (int i = 0; i < walkers; ++i) t->AddWalker(&w.engine.CreateObject("Walker" + std::to_string(i)));
  }
  // Adds a bus that the traffic yields to because of its tag. The box is 11 m long, hence the 5.5
  // m half length in the checks. Yaw 0 faces +Z, 90 faces +X and 180 faces -Z. Nothing drives the
  // bus; a test moves it through its transform.
  engine::SceneObject& Player(Vec2 at, float yaw) {
    auto& p = w.engine.CreateObject("Bus");
    p.SetTag("Player");
    p.Add<engine::BoxCollider>().SetSize({2.5f, 2.3f, 11.0f});
    p.GetTransform().SetPositionAndRotation({at.x, 0.8f, at.y}, engine::FromEuler({0, yaw, 0}));
    return p;
  }
  // Ground position as x and z, so the y of the result is the world's z.
  Vec2 Pos(const Traffic::Car& c) const {
    const Vec3 p = c.object->GetTransform().Position();
    return {p.x, p.z};
  }
  engine::TestWorld w;
  Traffic* t = nullptr;
};

// Seen from the model alone: the street it is on, and how far right of the
// centre line it runs for its heading.
bool OnItsLane(const Vec2 p, const Vec3& forward, float* offRight) {
  // The heading picks the axis, which settles the street where two of them cross. 0.99 allows
  // about 8 degrees off the axis, so a car in mid-turn gives false and leaves offRight unset.
  // Right of +X is -Z: at z = -103 heading +X on the street at -100, the offset is -3 * -1 = 3.
  const Vec2 f{forward.x, forward.z};
  for (float c : {-100.0f, 0.0f, 100.0f}) {
    if (std::abs(f.x) > 0.99f && std::abs(p.y - c) < 6) {  // along X
      *offRight = (p.y - c) * (f.x > 0 ? -1.0f : 1.0f);
      return true;
    }
    if (std::abs(f.y) > 0.99f && std::abs(p.x - c) < 6) {
      *offRight = (p.x - c) * (f.y > 0 ? 1.0f : -1.0f);
      return true;
    }
  }
  return false;
}

// Whether two 1.8 x 4.4 m cars overlap (separating axes of both boxes).
bool Overlap(Vec2 a, Vec2 ha, Vec2 b, Vec2 hb) {
  // The boxes are apart as soon as one of their four side directions shows a gap. Both headings
  // must be unit vectors. For two cars in line the extents add up to 2.2 + 2.2 = 4.4 m, so centres
  // 5 m apart do not overlap.
  const Vec2 axes[] = {ha, {ha.y, -ha.x}, hb, {hb.y, -hb.x}};
  auto extent = [](Vec2 h, Vec2 axis) {
    return 2.2f * std::abs(glm::dot(h, axis)) + 0.9f * std::abs(glm::dot(Vec2(h.y, -h.x), axis));
  };
  for (Vec2 ax : axes)
    if (std::abs(glm::dot(b - a, ax)) > extent(ha, ax) + extent(hb, ax)) return false;
  return true;
}

class TrafficSeeds : public ::testing::TestWithParam<uint64_t> {};

TEST_P(TrafficSeeds, CarsKeepRightInTheirLanesTurnAtJunctionsAndNeverTouch) {
  TrafficWorld tw(16, 6, GetParam());
  std::map<int, std::set<int>> roadsVisited;
  float worstLane = 0;
  int touching = 0;
  std::vector<Vec2> start;
  for (int f = 0; f < 30 * 150; ++f) {
    tw.w.Frame();
    const auto& cars = tw.t->Cars();
    if (f == 0)
      for (const auto& c : cars) start.push_back(tw.Pos(c));
    for (size_t i = 0; i < cars.size(); ++i) {
      const Vec2 p = tw.Pos(cars[i]);
      roadsVisited[static_cast<int>(i)].insert(cars[i].road);
      // A turning car follows a curve across the box, so only cars on a straight lane are held to
      // the 3 m offset.
      if (!cars[i].turning) {
        float off = 0;
        ASSERT_TRUE(OnItsLane(p, cars[i].object->GetTransform().Forward(), &off)) << "car " << i << " off the streets";
        worstLane = std::max(worstLane, std::abs(off - 3.0f));
      }
      for (size_t k = i + 1; k < cars.size(); ++k)
        if (Overlap(p, cars[i].heading, tw.Pos(cars[k]), cars[k].heading)) {
          ++touching;
          ADD_FAILURE() << "cars " << i << " and " << k << " overlap at frame " << f;
        }
    }
  }
  EXPECT_LT(worstLane, 0.05f) << "a lane runs 3 m right of the centre line";
  EXPECT_EQ(touching, 0) << "frames in which two cars overlapped";
  int turned = 0;
  for (auto& [i, roads] : roadsVisited) turned += roads.size() > 1;
  EXPECT_GE(turned, 12) << "cars go on from junction to junction";
  // Pedestrians stay on the pavements (4.5 to 7.5 m from a centre line).
  for (const auto& wk : tw.t->Walkers()) {
    const Vec3 p = wk.object->GetTransform().Position();
    float best = 1e9f;
    for (float c : {-100.0f, 0.0f, 100.0f}) best = std::min({best, std::abs(p.x - c), std::abs(p.z - c)});
    // The kerb lies 6 m from the centre line, half of the 12 m road, and the 3 m pavement ends at
    // 9 m. Taking the nearest centre line of either direction also catches a walker standing on a
    // cross street.
    EXPECT_GE(best, 6.0f);
    EXPECT_LE(best, 9.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Traffic, TrafficSeeds, ::testing::Values(3, 4, 5, 6));

TEST(Traffic, AFollowerStopsAtADistanceBehindACarWaitingAtTheLine) {
  TrafficWorld tw(2);
  tw.w.Frame();
  // Fetched once all cars are added: they live in a vector, and adding another could move them and
  // leave references dangling.
  auto& cars = tw.t->Cars();
  // Road 0 runs along X at z = -100; junction with x = 0 lies at s = 106.
  tw.t->PlaceCar(cars[0], 0, 1, 80);
  tw.t->PlaceCar(cars[1], 0, 1, 50);
  cars[0].cruise = cars[1].cruise = 9;
  tw.t->lineWait = 1e9f;  // the front car never gets over
  for (int f = 0; f < 30 * 20; ++f) tw.w.Frame();
  // Positions are car centres, so one half length for each car comes off to leave the bumper gap.
  // With the defaults it must lie between 2.2 and 4 m.
  const float gap = glm::length(tw.Pos(cars[0]) - tw.Pos(cars[1])) - 2 * tw.t->carHalfLength;
  EXPECT_NEAR(cars[0].s, tw.t->StopLineS(0, 1, tw.t->network->NextJunction(0, 1, 80, nullptr)), 0.05f);
  EXPECT_LT(cars[1].speed, 0.01f);
  EXPECT_GE(gap, tw.t->standstillGap - 0.3f);
  EXPECT_LE(gap, tw.t->standstillGap + 1.5f);
}

TEST(Traffic, ACarStandsAtTheStopLineBeforeItCrosses) {
  TrafficWorld tw(1);
  tw.w.Frame();
  auto& car = tw.t->Cars()[0];
  tw.t->PlaceCar(car, 0, 1, 60);
  car.cruise = 10;
  const Vec2 junction{0, -100};
  // -1 means the nose has not reached the box yet. The standing time is copied at the moment it
  // does, which also ends the loop, so later stops do not count.
  double stoodFor = 0, stoodBeforeEntering = -1;
  for (int f = 0; f < 30 * 20 && stoodBeforeEntering < 0; ++f) {
    tw.w.Frame();
    const Vec2 p = tw.Pos(car);
    // From the car's centre, 6 m is half the box and carHalfLength reaches to the nose. The
    // distance includes the 3 m lane offset, so it is slightly more than the way left along the
    // lane.
    const float toBox = glm::length(p - junction) - 6.0f - tw.t->carHalfLength;  // nose to the box
    if (toBox < 0) stoodBeforeEntering = stoodFor;
    if (car.speed < 0.05f) {
      stoodFor += tw.w.dt;
      EXPECT_GT(toBox, 0.5f) << "it stops before the box, not in it";
    }
  }
  ASSERT_GE(stoodBeforeEntering, 0) << "it never went on";
  EXPECT_GE(stoodBeforeEntering, tw.t->lineWait - 0.1);
}

TEST(Traffic, ACarCrossesAnEmptyJunctionWhileAnotherTurnsElsewhere) {
  TrafficWorld tw(2);
  tw.w.Frame();
  auto& cars = tw.t->Cars();
  // Looks junctions up by position, so the test does not depend on how the network numbers them.
  auto junctionAt = [&](Vec2 at) {
    for (size_t j = 0; j < tw.t->network->Junctions().size(); ++j)
      if (glm::length(tw.t->network->Junctions()[j].pos - at) < 1) return static_cast<int>(j);
    return -1;
  };
  // Junction A at (0, -100) on road 0; junction B at (100, 0) on road 2.
  const int a = junctionAt({0, -100}), b = junctionAt({100, 0});
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  tw.t->PlaceCar(cars[0], 0, 1, tw.t->StopLineS(0, 1, a));
  tw.t->PlaceCar(cars[1], 2, 1, 20);  // far from B's line, out of the way
  for (int f = 0; f < 30 * 5 && !(cars[0].turning && cars[0].t > 0.3f); ++f) tw.w.Frame();
  ASSERT_TRUE(cars[0].turning) << "the first car never went into A";
  ASSERT_EQ(cars[0].junction, a);
  // With no cruise speed the car stays on its curve and keeps A's box occupied. Waiting for t
  // above 0.3 first makes sure it is well inside.
  cars[0].cruise = 0;  // it stays in A's box from now on
  for (int f = 0; f < 30; ++f) tw.w.Frame();
  ASSERT_TRUE(cars[0].turning);

  tw.t->PlaceCar(cars[1], 2, 1, tw.t->StopLineS(2, 1, b));
  double waited = 0;
  for (int f = 0; f < 30 * 5 && !cars[1].turning; ++f) {
    tw.w.Frame();
    waited += tw.w.dt;
  }
  EXPECT_TRUE(cars[1].turning) << "a car turning in A held up B";
  EXPECT_EQ(cars[1].junction, b);
  // Only the normal stand at the line is allowed, plus 0.2 s, or six frames, to get going.
  EXPECT_LE(waited, tw.t->lineWait + 0.2);
  EXPECT_TRUE(cars[0].turning);
}

TEST(Traffic, CarsWaitForThePlayerAndThenMakeWay) {
  TrafficWorld tw(1);
  // The bus stands in the eastbound lane of road 0, at x = -30.
  auto& bus = tw.Player({-30, -103}, 90);
  tw.w.Frame();
  auto& cars = tw.t->Cars();
  tw.t->PlaceCar(cars[0], 0, 1, 50);  // x = -56, behind the bus
  float closest = 1e9f;
  double held = 0;
  for (int f = 0; f < 30 * 9; ++f) {
    tw.w.Frame();
    const Vec3 b = bus.GetTransform().Position();
    closest = std::min(closest, glm::length(tw.Pos(cars[0]) - Vec2(b.x, b.z)));
    if (cars[0].speed < 0.05f) held += tw.w.dt;
  }
  // Centre to centre: the bus's half length, the car's half length and at least 1 m between them,
  // 8.7 m in all.
  EXPECT_GT(closest, 5.5f + tw.t->carHalfLength + 1.0f) << "it stopped short of the bus";
  EXPECT_GT(held, 1.0);
  // Nine seconds include the drive up to the bus, so the 6 s of waitSeconds are not used up yet.
  // The six further seconds below take it past the limit.
  EXPECT_EQ(cars[0].respawns, 0);
  // Still waiting after the limit: it leaves, and comes back far away.
  for (int f = 0; f < 30 * 6; ++f) tw.w.Frame();
  EXPECT_EQ(cars[0].respawns, 1);
  const Vec3 b = bus.GetTransform().Position();
  EXPECT_GT(glm::length(tw.Pos(cars[0]) - Vec2(b.x, b.z)), tw.t->spawnClearance);
}

TEST(Traffic, NoJunctionIsEnteredNextToThePlayer) {
  TrafficWorld tw(12);
  // The bus is 34 m from the edge of the box, too far to count as beside the junction but within
  // the 40 m of junctionHeading. It never moves, so its claim has to last the whole minute.
  tw.Player({3, 40}, 180);  // southbound on x = 0, 40 m short of the central junction
  const Vec2 junction{0, 0};
  for (int f = 0; f < 30 * 60; ++f) {
    tw.w.Frame();
    for (const auto& c : tw.t->Cars())
      if (c.turning) {
        EXPECT_NE(c.junction, [&] {
          for (size_t j = 0; j < tw.t->network->Junctions().size(); ++j)
            if (glm::length(tw.t->network->Junctions()[j].pos - junction) < 1) return static_cast<int>(j);
          return -1;
        }()) << "a car crossed the box the bus is about to enter";
      }
  }
}

TEST(Traffic, OnlyCarsNearThePlayerAreSolid) {
  // Built without TrafficWorld because these cars need a collider on the model before AddCar.
  engine::TestWorld w(1.0f / 30.0f);
  auto& t = w.engine.CreateObject("Traffic").Add<Traffic>();
  t.network = Grid();
  for (int i = 0; i < 2; ++i) {
    auto& car = w.engine.CreateObject("Car" + std::to_string(i));
    car.Add<engine::BoxCollider>().SetSize({1.8f, 1.3f, 4.4f});
    t.AddCar(&car);
  }
  auto& bus = w.engine.CreateObject("Bus");
  bus.SetTag("Player");
  bus.GetTransform().SetPosition({-30, 0.8f, -103});
  w.Frame();
  t.lineWait = 1e9f;
  t.PlaceCar(t.Cars()[0], 0, -1, 100);  // 24 m off, in the other lane
  t.PlaceCar(t.Cars()[1], 4, 1, 150);   // across the city
  // Twenty frames are 0.67 s, longer than playerRefreshSeconds, so the tagged bus has been looked
  // for again by then.
  w.Frames(20);
  EXPECT_TRUE(t.Cars()[0].object->Get<engine::BoxCollider>()->Enabled());
  EXPECT_FALSE(t.Cars()[1].object->Get<engine::BoxCollider>()->Enabled());
  // Now about 37 m from the second car and 165 m from the first, on opposite sides of the 80 m
  // solidRange.
  bus.GetTransform().SetPosition({44, 0.8f, 60});  // the bus goes over there
  w.Frames(20);
  EXPECT_FALSE(t.Cars()[0].object->Get<engine::BoxCollider>()->Enabled());
  EXPECT_TRUE(t.Cars()[1].object->Get<engine::BoxCollider>()->Enabled());
}

// The player drives a route; whatever the cars do, none stays in its path
// (ahead of it, within its width and 15 m) for more than a few seconds.
TEST(Traffic, NoCarHoldsUpThePlayersRouteForMoreThanAFewSeconds) {
  for (uint64_t seed : {1, 2, 3}) {
    TrafficWorld tw(30, 0, seed);
    auto& bus = tw.Player({-106, -103}, 90);
    tw.w.Frame();
    // East along road 0 (z = -100), then north on x = 100; stopping twice.
    struct Leg {
      Vec2 to;
      float yaw, stop;
    };
    const Leg legs[] = {{{-20, -103}, 90, 12}, {{97, -103}, 90, 0}, {{103, -20}, 0, 12}, {{103, 100}, 0, 0}};
    // Unbroken seconds each car has been in the way; leaving the path sets its count back to zero,
    // and worst keeps the longest spell.
    std::vector<double> inWay(tw.t->Cars().size(), 0.0);
    double worst = 0;
    auto watch = [&] {
      const Vec3 b3 = bus.GetTransform().Position(), f3 = bus.GetTransform().Forward();
      const Vec2 b{b3.x, b3.z}, fwd = glm::normalize(Vec2(f3.x, f3.z));
      for (size_t i = 0; i < tw.t->Cars().size(); ++i) {
        const Vec2 r = tw.Pos(tw.t->Cars()[i]) - b;
        const float along = glm::dot(r, fwd), across = std::abs(r.x * fwd.y - r.y * fwd.x);
        // Measured from the bus's centre: 15 m beyond its front bumper, and 1.5 m beyond its half
        // width on either side. A car 20 m ahead and 2 m to the side blocks; one 3 m to the side
        // does not.
        const bool blocking = along > 0 && along < 5.5f + 15.0f && across < 1.25f + 1.5f;
        inWay[i] = blocking ? inWay[i] + tw.w.dt : 0.0;
        worst = std::max(worst, inWay[i]);
      }
    };
    for (const Leg& leg : legs) {
      Vec3 p = bus.GetTransform().Position();
      bus.GetTransform().SetRotation(engine::FromEuler({0, leg.yaw, 0}));
      while (glm::length(Vec2(p.x, p.z) - leg.to) > 0.2f) {
        const Vec2 d = leg.to - Vec2(p.x, p.z);
        // 8 m/s makes about 0.27 m a frame. The cap at 1 lands the last step on the target instead
        // of past it, which could otherwise keep the loop going back and forth.
        const Vec2 step = d * std::min(1.0f, 8.0f * tw.w.dt / glm::length(d));
        p += Vec3(step.x, 0, step.y);
        bus.GetTransform().SetPosition(p);
        tw.w.Frame();
        watch();
      }
      for (int f = 0; f < static_cast<int>(leg.stop * 30); ++f) {
        tw.w.Frame();
        watch();
      }
    }
    // blockSeconds is 2.5, which leaves 1.5 s for a car to be noticed and taken away.
    EXPECT_LT(worst, 4.0) << "seed " << seed;
  }
}

}  // namespace
