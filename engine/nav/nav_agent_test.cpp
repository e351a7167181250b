#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 40 x 40 m square of ground (top at y = 0) with a wall across the middle:
// x in [-0.5, 0.5], z in [-10, 10], so walking from x = -5 to x = +5 means
// going round one of its ends.
struct Yard {
  TestWorld w;
  Yard(bool wall = true) {
    auto& ground = w.engine.CreateObject("Ground");
    ground.Add<NavWalkable>().SetBox({0, -0.1f, 0}, {40, 0.2f, 40});
    if (wall) {
      auto& o = w.engine.CreateObject("Wall");
      o.GetTransform().SetPosition({0, 1, 0});
      o.Add<NavObstacle>().SetBox({0, 0, 0}, {1, 2, 20});
    }
  }
  NavAgent& Walker(const Vec3& at, const std::string& name = "Walker") {
    auto& o = w.engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& a = o.Add<NavAgent>();
    a.speed = 4;
    a.acceleration = 20;
    return a;
  }
};

TEST(NavAgent, WalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
  Yard y;
  NavAgent& a = y.Walker({-5, 0, 0});
  a.stoppingDistance = 0.3f;
  ASSERT_TRUE(a.SetDestination({5, 0, 0}));
  // Planned at once: valid in the same frame, and the way round the wall is long.
  EXPECT_TRUE(a.HasPath());
  EXPECT_FALSE(a.PathPartial());
  EXPECT_GT(a.RemainingDistance(), 20.0f);
  EXPECT_LT(a.RemainingDistance(), 26.0f);

  Transform& t = a.Object().GetTransform();
  float clearance = 1e9f;  // closest approach to the wall's box
  bool rebaked = false;
  bool arrived = y.w.RunUntil([&] {
    Vec3 p = t.Position();
    float dx = std::max(std::abs(p.x) - 0.5f, 0.0f), dz = std::max(std::abs(p.z) - 10.0f, 0.0f);
    clearance = std::min(clearance, std::hypot(dx, dz));
    // A rebake in the middle of the walk must not lose the agent.
    if (!rebaked && std::abs(p.z) > 9) rebaked = NavMesh::Of(y.w.engine).Rebake();
    return a.HasPath() && a.RemainingDistance() <= a.stoppingDistance;
  }, 20.0);
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(rebaked);
  EXPECT_GT(clearance, 0.05f);  // round the end, never through (corners are cut a little)
  EXPECT_LE(Distance(t.Position(), {5, 0, 0}), a.stoppingDistance + 0.05f);
  EXPECT_NEAR(t.Position().y, 0.0f, 0.12f);
  // It stays there, turned toward where it walked last.
  Vec3 before = t.Position();
  y.w.Frames(30);
  EXPECT_LT(Distance(before, t.Position()), 0.02f);
  EXPECT_GT(glm::dot(t.Forward(), Vec3(1, 0, 0)), 0.0f);
}

// A slalom between five walls: many more corners than the agent steers by.
TEST(NavAgent, RemainingDistanceFollowsTheWholePath) {
  TestWorld w;
  w.engine.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {60, 0.2f, 20});
  for (int i = 0; i < 5; ++i) {
    auto& o = w.engine.CreateObject("Wall");
    float x = -20.0f + 10.0f * i, z = (i % 2) ? 3.0f : -3.0f;
    o.GetTransform().SetPosition({x, 1, z});
    o.Add<NavObstacle>().SetBox({0, 0, 0}, {1, 2, 14});
  }
  auto& o = w.engine.CreateObject("Walker");
  o.GetTransform().SetPosition({-25, 0, 0});
  auto& a = o.Add<NavAgent>();
  NavMesh& nav = NavMesh::Of(w.engine);
  NavPath full = nav.FindPath({-25, 0, 0}, {25, 0, 0});
  ASSERT_GT(full.corners.size(), 8u);
  ASSERT_TRUE(a.SetDestination({25, 0, 0}));
  EXPECT_NEAR(a.RemainingDistance(), full.length, 0.05f);
  EXPECT_GT(a.RemainingDistance(), 60.0f);  // the straight line is 50
  for (int step = 0; step < 4; ++step) {
    w.RunFor(2.0);
    NavPath left = nav.FindPath(o.GetTransform().Position(), {25, 0, 0});
    EXPECT_NEAR(a.RemainingDistance(), left.length, 0.3f) << "after " << 2 * (step + 1) << " s";
  }
}

TEST(NavAgent, StandsStillWhenStoppedOrNotTurningWhenAsked) {
  Yard y(false);
  NavAgent& a = y.Walker({-5, 0, 0});
  a.updateRotation = false;
  Quat start = a.Object().GetTransform().Rotation();
  a.SetDestination({5, 0, 0});
  a.stopped = true;
  y.w.Frames(30);
  EXPECT_LT(Flat(a.Object().GetTransform().Position(), {-5, 0, 0}), 0.01f);
  EXPECT_TRUE(a.HasPath());
  a.stopped = false;
  y.w.Frames(30);
  EXPECT_GT(a.Object().GetTransform().Position().x, -4.0f);
  EXPECT_LT(AngleBetween(start, a.Object().GetTransform().Rotation()), 0.01f);
}

// A bus stands on the ground with its floor 0.3 m up; seats are targets
// above the floor. The agent walks in, gets parented to the bus while
// inside (keeping its world pose) and walks on to a second seat.
TEST(NavAgent, WalksOntoAVehicleFloorAndKeepsWalkingWhenParentedToIt) {
  TestWorld w;
  w.engine.Scenes().Register("Stop", [](Engine& e) {
    e.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {40, 0.2f, 40});
    auto& bus = e.CreateObject("Bus");
    bus.GetTransform().SetPosition({10, 0, 0});
    bus.GetTransform().SetEulerAngles({0, 90, 0});
    auto& floor = e.CreateObject("Floor", &bus);
    floor.Add<NavWalkable>().SetBox({0, 0.15f, 0}, {3, 0.3f, 10});
    auto& p = e.CreateObject("Passenger");
    p.GetTransform().SetPosition({-5, 0, 0});
    p.Add<NavAgent>().stoppingDistance = 0.1f;
  });
  ASSERT_TRUE(w.engine.LoadSceneNow("Stop"));
  ASSERT_TRUE(NavMesh::Of(w.engine).HasMesh());  // baked when the scene was built

  SceneObject* bus = w.engine.FindByName("Bus");
  SceneObject* passenger = w.engine.FindByName("Passenger");
  NavAgent& a = *passenger->Get<NavAgent>();
  Vec3 seat1 = bus->GetTransform().TransformPoint({0, 0.8f, -3});
  Vec3 seat2 = bus->GetTransform().TransformPoint({0.8f, 0.8f, 3});
  ASSERT_TRUE(a.SetDestination(seat1));
  EXPECT_FALSE(a.PathPartial());
  ASSERT_TRUE(w.RunUntil([&] {
    a.SetDestination(seat1);  // as game code does, every frame
    return a.HasPath() && a.RemainingDistance() <= a.stoppingDistance;
  }, 20.0));
  Vec3 p = passenger->GetTransform().Position();
  EXPECT_NEAR(p.y, 0.3f, 0.12f);  // standing on the floor, not on the ground below
  EXPECT_LT(std::hypot(p.x - seat1.x, p.z - seat1.z), 0.2f);

  passenger->SetParent(bus, true);
  ASSERT_TRUE(a.SetDestination(seat2));
  ASSERT_TRUE(w.RunUntil([&] { return a.RemainingDistance() <= a.stoppingDistance; }, 10.0));
  p = passenger->GetTransform().Position();
  EXPECT_LT(std::hypot(p.x - seat2.x, p.z - seat2.z), 0.2f);
  EXPECT_NEAR(p.y, 0.3f, 0.12f);
  Vec3 local = passenger->GetTransform().LocalPosition();
  EXPECT_NEAR(local.x, 0.8f, 0.2f);  // the transform kept the local pose in step
  EXPECT_NEAR(local.z, 3.0f, 0.2f);
}

// The drop-off: the passenger rides (agent off) to another stop, the mesh is
// rebaked with the bus parked there, and the passenger walks out.
TEST(NavAgent, WalksOutOfAVehicleAfterItMovedAndTheMeshWasRebaked) {
  TestWorld w;
  w.engine.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {100, 0.2f, 40});
  auto& bus = w.engine.CreateObject("Bus");
  bus.GetTransform().SetPosition({-20, 0, 0});
  w.engine.CreateObject("Floor", &bus).Add<NavWalkable>().SetBox({0, 0.15f, 0}, {3, 0.3f, 10});
  auto& p = w.engine.CreateObject("Passenger", &bus);
  p.GetTransform().SetLocalPosition({0, 0.3f, 2});
  auto& a = p.Add<NavAgent>();
  a.SetEnabled(false);
  NavMesh& nav = NavMesh::Of(w.engine);
  nav.Rebake();

  bus.GetTransform().SetPosition({30, 0, 0});
  w.Frames(5);
  ASSERT_TRUE(nav.Rebake());
  EXPECT_GT(nav.LastBake().cachedTiles, 0);
  a.SetEnabled(true);
  ASSERT_TRUE(a.OnNavMesh());
  EXPECT_NEAR(p.GetTransform().Position().y, 0.3f, 0.12f);  // on the floor where the bus is now
  EXPECT_LT(Flat(p.GetTransform().Position(), {30, 0, 2}), 0.05f);
  p.SetParent(nullptr, true);
  const Vec3 exit(35, 0, 8);
  ASSERT_TRUE(a.SetDestination(exit));
  EXPECT_FALSE(a.PathPartial());
  ASSERT_TRUE(w.RunUntil([&] { return a.RemainingDistance() <= a.stoppingDistance; }, 10.0));
  EXPECT_LT(Flat(p.GetTransform().Position(), exit), a.stoppingDistance + 0.05f);
  EXPECT_NEAR(p.GetTransform().Position().y, 0.0f, 0.12f);
}

// Component that plans in its own OnCreated, before the agent woke.
struct PlansAtCreation : Component {
  bool hadPath = false;
  float remaining = 0;
  void OnCreated() override {
    auto* a = Get<NavAgent>();
    a->SetDestination({5, 0, 5});
    hadPath = a->HasPath();
    remaining = a->RemainingDistance();
  }
};

TEST(NavAgent, CanPlanInOnCreatedOfASceneObject) {
  TestWorld w;
  w.engine.Scenes().Register("S", [](Engine& e) {
    e.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {20, 0.2f, 20});
    auto& o = e.CreateObject("Walker");
    o.Add<PlansAtCreation>();
    o.Add<NavAgent>();
  });
  w.engine.LoadSceneNow("S");
  auto* p = w.engine.FindByName("Walker")->Get<PlansAtCreation>();
  EXPECT_TRUE(p->hadPath);
  EXPECT_NEAR(p->remaining, std::sqrt(50.0f), 0.2f);
}

TEST(NavAgent, DisabledAgentReportsNoPathSilentlyAndDoesNotMove) {
  Yard y;
  NavAgent& a = y.Walker({-5, 0, 5});
  a.SetDestination({-5, 0, -5});
  a.SetEnabled(false);
  y.w.log.Clear();
  EXPECT_FALSE(a.HasPath());
  EXPECT_FALSE(a.SetDestination({-8, 0, 5}));
  EXPECT_TRUE(std::isinf(a.RemainingDistance()));
  y.w.Frames(30);
  EXPECT_LT(Flat(a.Object().GetTransform().Position(), {-5, 0, 5}), 0.01f);
  EXPECT_TRUE(y.w.log.Lines().empty());
  // Enabled again it starts without a path and plans normally.
  a.SetEnabled(true);
  EXPECT_FALSE(a.HasPath());
  EXPECT_TRUE(a.SetDestination({-8, 0, 5}));
}

TEST(NavAgent, EnabledOffTheMeshSnapsWhenCloseOrLogsOnce) {
  Yard y;
  NavAgent& near = y.Walker({-5, 0.8f, 3}, "Near");
  EXPECT_TRUE(near.OnNavMesh());
  EXPECT_NEAR(near.Object().GetTransform().Position().y, 0.0f, 0.12f);

  NavAgent& far = y.Walker({100, 0, 100}, "Far");
  EXPECT_FALSE(far.OnNavMesh());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(far.SetDestination({5, 0, 5}));
  y.w.Frames(5);
  EXPECT_FALSE(far.HasPath());
  EXPECT_EQ(y.w.log.Count("NavAgent on 'Far' is not on the navigation mesh"), 1);
  // Warp brings it back.
  EXPECT_TRUE(far.Warp({3, 0, 3}));
  EXPECT_TRUE(far.SetDestination({5, 0, 5}));
}

TEST(NavAgent, UnreachableDestinationWalksAsCloseAsItCanAndSaysSo) {
  TestWorld w;
  w.engine.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {20, 0.2f, 20});
  // An island 5 m beyond the ground's +x edge.
  auto& island = w.engine.CreateObject("Island");
  island.GetTransform().SetPosition({20, 0, 0});
  island.Add<NavWalkable>().SetBox({0, -0.1f, 0}, {10, 0.2f, 10});
  auto& o = w.engine.CreateObject("Walker");
  o.GetTransform().SetPosition({0, 0, 0});
  auto& a = o.Add<NavAgent>();
  a.speed = 5;
  a.acceleration = 30;

  const std::vector<Vec3> targets = {{20, 0, 0}, {0, 0, 60}};  // on the island; far off any mesh
  for (const Vec3& target : targets) {
    SCOPED_TRACE(target.z);
    w.log.Clear();
    ASSERT_TRUE(a.Warp({0, 0, 0}));
    ASSERT_TRUE(a.SetDestination(target));
    EXPECT_TRUE(a.PathPartial());
    for (int i = 0; i < 240; ++i) {
      a.SetDestination(target);
      w.Frame();
    }
    EXPECT_TRUE(a.HasPath());
    EXPECT_GT(a.RemainingDistance(), a.stoppingDistance + 4.0f);  // never reads as arrived
    Vec3 p = o.GetTransform().Position();
    if (target.x > 0) EXPECT_GT(p.x, 9.0f);  // at the ground's edge closest to the island
    else EXPECT_GT(p.z, 9.0f);
    EXPECT_EQ(w.log.Count("cannot be reached; walking to the closest point"), 1);
  }
}

TEST(NavMesh, BakeWithoutWalkableSurfaceWarnsAndAgentsFindNoPath) {
  struct Case {
    const char* name;
    bool addWall;  // only a vertical piece: walkable component, nothing to stand on
  };
  for (Case c : {Case{"nothing", false}, Case{"wall only", true}}) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    if (c.addWall)
      w.engine.CreateObject("Wall").Add<NavWalkable>().SetTriangles(
          {{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {0, 1, 2});
    NavMesh& nav = NavMesh::Of(w.engine);
    EXPECT_FALSE(nav.Rebake());
    EXPECT_FALSE(nav.HasMesh());
    EXPECT_EQ(w.log.Count("NavMesh: nothing to walk on"), 1);
    EXPECT_FALSE(nav.FindPath({0, 0, 0}, {1, 0, 1}).found);
    EXPECT_FALSE(nav.NearestPoint({0, 0, 0}).has_value());
    auto& o = w.engine.CreateObject("Walker");
    auto& a = o.Add<NavAgent>();
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    w.Frames(3);
    EXPECT_FALSE(a.HasPath());
    EXPECT_EQ(w.log.Count("NavAgent on 'Walker' is not on the navigation mesh"), 1);
  }
}

TEST(NavMesh, FindPathGoesAroundObstaclesAndReportsPartialPaths) {
  Yard y;
  NavMesh& nav = NavMesh::Of(y.w.engine);
  NavPath p = nav.FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_TRUE(p.found);
  EXPECT_FALSE(p.partial);
  EXPECT_GE(p.corners.size(), 3u);
  EXPECT_GT(p.length, 20.0f);
  NavPath off = nav.FindPath({-5, 0, 0}, {100, 0, 0});
  EXPECT_TRUE(off.found);
  EXPECT_TRUE(off.partial);
  EXPECT_GT(nav.LastBake().polygons, 0);
}

TEST(NavMesh, RebakeRebuildsOnlyTheTilesWhoseInputChanged) {
  TestWorld w;
  w.engine.CreateObject("Ground").Add<NavWalkable>().SetBox({0, -0.1f, 0}, {200, 0.2f, 200});
  auto& wall = w.engine.CreateObject("Wall");
  wall.GetTransform().SetPosition({50, 1, 50});
  wall.Add<NavObstacle>().SetBox({0, 0, 0}, {1, 2, 20});
  NavMesh& nav = NavMesh::Of(w.engine);
  ASSERT_TRUE(nav.Rebake());
  const int tiles = nav.LastBake().tiles;
  EXPECT_GT(nav.FindPath({45, 0, 50}, {55, 0, 50}).length, 20.0f);

  wall.SetActive(false);
  ASSERT_TRUE(nav.Rebake());
  EXPECT_EQ(nav.LastBake().tiles, tiles);
  EXPECT_GE(nav.LastBake().cachedTiles, tiles - 4);
  EXPECT_NEAR(nav.FindPath({45, 0, 50}, {55, 0, 50}).length, 10.0f, 0.2f);

  wall.SetActive(true);
  ASSERT_TRUE(nav.Rebake());
  EXPECT_GT(nav.FindPath({45, 0, 50}, {55, 0, 50}).length, 20.0f);
  ASSERT_TRUE(nav.Rebake());
  EXPECT_EQ(nav.LastBake().cachedTiles, tiles);  // nothing changed: nothing rebaked
}

}  // namespace
}  // namespace engine
