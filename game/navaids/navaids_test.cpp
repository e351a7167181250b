// Minimap follower, map arrows, camera glide and checkpoints.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_layers.h"
#include "engine/render/sprite.h"
#include "engine/testing/test_world.h"
#include "game/gameplay/gameplay_test_scene.h"
#include "game/navaids/cam_movement.h"
#include "game/navaids/check_point.h"
#include "game/navaids/map_point.h"
#include "game/navaids/mid_point.h"
#include "game/navaids/smooth_follow.h"

namespace {

using engine::SceneObject;
using engine::TestWorld;
using engine::Vec3;

// Compares the angle between the rotations rather than their components, because a quaternion and
// its negative are the same rotation.
bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
  return engine::AngleBetween(a, b) < 0.05f;
}

// Different numbers on each axis show where each part of the pose comes from: x, z and yaw from
// the car, the height of 120 from the camera itself, and a fixed pitch of 90 in place of the
// camera's own tilt.
TEST(SmoothFollow, HoversAtItsOwnHeightLookingDownAndTurningWithTheTarget) {
  TestWorld w;
  SceneObject& cam = w.engine.CreateObject("MapCamera");
  cam.GetTransform().SetPosition({1, 120, 2});
  cam.GetTransform().SetEulerAngles({10, 20, 30});
  auto& follow = cam.Add<SmoothFollow>();
  SceneObject& car = w.engine.CreateObject("Car");
  car.GetTransform().SetPosition({40, 3, -15});
  car.GetTransform().SetEulerAngles({0, 35, 0});

  w.Frames(3);  // no target: the camera keeps its pose
  EXPECT_EQ(cam.GetTransform().Position(), Vec3(1, 120, 2));
  EXPECT_TRUE(SameRotation(cam.GetTransform().Rotation(), engine::FromEuler({10, 20, 30})));

  follow.target = &car;
  w.Frame();
  EXPECT_EQ(cam.GetTransform().Position(), Vec3(40, 120, -15));
  EXPECT_TRUE(SameRotation(cam.GetTransform().Rotation(), engine::FromEuler({90, 35, 0})));
  // Straight down.
  EXPECT_NEAR(cam.GetTransform().Forward().y, -1.0f, 1e-5f);

  // Follows what the vehicle did in this very frame, also when it is moved late.
  struct LateMover : engine::Component {
    // The car jumps during the late-frame step, so the follower has to read the position after
    // that for the camera to arrive in the same frame.
    void OnLateFrame() override { GetTransform().SetPosition({-7, 0, 9}); }
  };
  car.Add<LateMover>();
  w.Frame();
  EXPECT_EQ(cam.GetTransform().Position(), Vec3(-7, 120, 9));
}

// A known layout seen through the real camera: a marker to the right of the
// vehicle shows right of it on the map, one ahead above it, one behind below.
TEST(SmoothFollow, TheMinimapShowsAheadAboveAndRightOnTheRight) {
  TestWorld w;
  // The viewport is a share of the screen, here 256 by about 230 pixels. The pixel margins below
  // depend on this size.
  engine::Platform::SetScreenSize(1280, 720);
  SceneObject& camObj = w.engine.CreateObject("MapCamera");
  camObj.GetTransform().SetPosition({0, 600, 0});
  auto& cam = camObj.Add<engine::Camera>();
  cam.projection = engine::Projection::Orthographic;
  cam.orthographicSize = 90;
  cam.viewport = {0.78f, 0.12f, 0.2f, 0.32f};
  // The car is 599 units below the camera, so the far clip has to lie beyond that.
  cam.farClip = 1000;
  auto& follow = camObj.Add<SmoothFollow>();
  // Straight ahead and a turn to either side: the map turns with the car, so the same screen
  // checks hold for each yaw.
  for (float yaw : {0.0f, 35.0f, -120.0f}) {
    SceneObject& car = w.engine.CreateObject("Car");
    car.GetTransform().SetPosition({40, 1, -15});
    car.GetTransform().SetEulerAngles({0, yaw, 0});
    follow.target = &car;
    w.Frame();
    const engine::Transform& t = car.GetTransform();
    // The result is dereferenced unchecked, so each marker has to be a point the camera can
    // project.
    auto at = [&](Vec3 p) { return *cam.WorldToScreenPoint(p); };
    const Vec3 c = at(t.Position());
    const Vec3 right = at(t.Position() + t.Right() * 30.0f);
    const Vec3 ahead = at(t.Position() + t.Forward() * 30.0f);
    const Vec3 behind = at(t.Position() - t.Forward() * 30.0f);
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    // The 20 pixels ask for a clear offset in the right direction, while the 1 pixel on the other
    // axis allows no more than rounding.
    EXPECT_GT(right.x, c.x + 20);
    EXPECT_NEAR(right.y, c.y, 1.0f);
    EXPECT_LT(ahead.y, c.y - 20);  // screen y grows downwards
    EXPECT_NEAR(ahead.x, c.x, 1.0f);
    EXPECT_GT(behind.y, c.y + 20);
    // Removed so that the next pass starts without the old car.
    w.engine.Remove(&car);
  }
}

// The controller points the map camera at the helicopter by message; the
// follower takes it like a written field.
TEST(SmoothFollow, TheGameplayControllerPointsTheMinimapAtTheHelicopter) {
  TestWorld w;
  gameplay_test::RegisterGameplayTestScene(w.engine);
  w.engine.Scenes().Register("Gameplay", [](engine::Engine& e) {
    gameplay_test::BuildGameplayTestScene(e, GameplayTestOptions{});  // level 0: cargo helicopter
    SceneObject* cam = e.FindByName("MapCamera");
    cam->GetTransform().SetPosition({0, 300, 0});
    // The follower is added while the scene is built, so it is there when the controller sets the
    // target. The test itself never sets one.
    cam->Add<SmoothFollow>();
  });
  w.engine.LoadSceneNow("Gameplay");
  w.Frame();
  auto* follow = w.engine.FindFirst<SmoothFollow>();
  SceneObject* heli = w.engine.FindByName("CargoHelicopter");
  ASSERT_EQ(follow->target.Get(), heli);
  heli->GetTransform().SetPosition({12, 80, 34});
  w.Frame();
  // x and z come from the helicopter; the height of 300 is the camera's own, not the helicopter's
  // 80.
  EXPECT_EQ(follow->GetTransform().Position(), Vec3(12, 300, 34));
}

// Shared setup of a tagged vehicle and a target that has its own sprite and a MapPoint. The flag
// leaves the arrow template out, for the test of a map point without one.
struct MapScene {
  explicit MapScene(bool withTemplate = true) {
    vehicle = &w.engine.CreateObject("Bus");
    vehicle->SetTag("Player");
    target = &w.engine.CreateObject("Stop");
    auto& marker = target->Add<engine::Sprite>();
    marker.shape = engine::SpriteShape::Circle;
    auto& mp = target->Add<MapPoint>();
    if (withTemplate)
      mp.MapPointMidPoint = [](engine::Engine& e) -> SceneObject& {
        SceneObject& arrow = e.CreateObject("Arrow");
        arrow.SetLayer(engine::layers::Minimap);
        arrow.Add<MidPoint>();
        // The picture sits on a child and the arrow object has no sprite of its own, so MidPoint
        // has to search below itself to find it.
        e.CreateObject("ArrowPicture", &arrow).Add<engine::Sprite>().shape =
            engine::SpriteShape::Arrow;
        return arrow;
      };
    point = &mp;
    // One frame for the map point to make the arrow, and another so that the arrow has run its own
    // first frame too.
    w.Frames(2);
  }
  MidPoint* Arrow() {
    return point->MapPointMidPointInstance ? point->MapPointMidPointInstance->Get<MidPoint>()
                                           : nullptr;
  }
  // Reads the sprite's own flag, which MidPoint sets. MapPoint instead switches the whole arrow
  // object, which is checked through ActiveSelf.
  bool ArrowShown() { return w.engine.FindByName("ArrowPicture")->Get<engine::Sprite>()->Shown(); }
  bool MarkerShown() { return target->Get<engine::Sprite>()->Shown(); }

  TestWorld w;
  SceneObject* vehicle = nullptr;
  SceneObject* target = nullptr;
  MapPoint* point = nullptr;
};

TEST(MapArrow, StandsAtItsDistanceTowardsFarTargetsAndGivesWayToTheMarkerNearby) {
  struct Case {
    Vec3 vehicle, target;
    Vec3 arrowAt;  // expected, at height 480
    bool arrowShown;
  };
  const Case cases[] = {
      // 300 units away along X: the arrow at 250, pointing +X.
      {{0, 0, 0}, {300, 0, 0}, {250, 480, 0}, true},
      // 300 units away along a 3-4-5 diagonal, from an offset vehicle.
      {{10, 5, 20}, {190, 5, 260}, {160, 480, 220}, true},
      // 200 units away: inside the distance the arrow hides and the marker shows.
      {{0, 0, 0}, {0, 0, 200}, {0, 480, 250}, false},
      // The same place: the arrow on the vehicle.
      {{7, 2, -3}, {7, 2, -3}, {7, 480, -3}, false},
  };
  MapScene m;
  ASSERT_NE(m.Arrow(), nullptr);
  EXPECT_EQ(m.Arrow()->Player.Get(), m.vehicle);
  EXPECT_EQ(m.Arrow()->MapPoint.Get(), m.target);
  // The cases share one scene, so the last two also prove that an arrow shown earlier is hidden
  // again. A hidden arrow is still placed: in the third case it stands at z 250, past the target
  // at 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.z);
    m.vehicle->GetTransform().SetPosition(c.vehicle);
    m.target->GetTransform().SetPosition(c.target);
    m.w.Frame();
    const engine::Transform& arrow = m.Arrow()->GetTransform();
    EXPECT_NEAR(engine::Distance(arrow.Position(), c.arrowAt), 0.0f, 1e-3f);
    EXPECT_EQ(m.ArrowShown(), c.arrowShown);
    // Exactly one of the two sprites shows at a time.
    EXPECT_EQ(m.MarkerShown(), !c.arrowShown);
    Vec3 flat = c.target - c.vehicle;
    flat.y = 0;
    // When both stand on the same spot there is no direction to compare, and normalizing a zero
    // vector would divide by zero.
    if (glm::length(flat) > 0) {
      EXPECT_NEAR(glm::dot(arrow.Forward(), glm::normalize(flat)), 1.0f, 1e-4f);
    }
  }
}

TEST(MapArrow, FollowsTheVehicleInUseAndHidesWithItsMapPoint) {
  MapScene m;
  SceneObject& other = m.w.engine.CreateObject("Jeep");
  other.GetTransform().SetPosition({0, 0, 1000});
  m.target->GetTransform().SetPosition({0, 0, 500});
  // The old tag is taken away first, so the lookup by tag has a single candidate.
  m.vehicle->SetTag("Untagged");
  other.SetTag("Player");
  m.w.Frame();
  EXPECT_EQ(m.Arrow()->Player.Get(), &other);
  // The arrow may have run before the map point gave it the new vehicle, so its position is
  // checked one frame later.
  m.w.Frame();
  // From the jeep at z 1000 towards the target at 500, 250 units on, is 750. Measured from the bus
  // at the origin it would be 250.
  EXPECT_NEAR(m.Arrow()->GetTransform().Position().z, 750.0f, 1e-3f);

  // Setup has already written to the log, so it is cleared to count just the two switches below.
  m.w.log.Clear();
  m.target->SetActive(false);
  EXPECT_FALSE(m.point->MapPointMidPointInstance->ActiveSelf());
  m.target->SetActive(true);
  EXPECT_TRUE(m.point->MapPointMidPointInstance->ActiveSelf());
  EXPECT_EQ(m.w.log.CountExact("script was removed"), 2);
}

TEST(MapArrow, AMapPointWithoutATemplateMakesNothing) {
  MapScene m(false);
  EXPECT_FALSE(m.point->MapPointMidPointInstance);
  EXPECT_EQ(m.w.engine.FindFirst<MidPoint>(), nullptr);
  // With no arrow there is no MidPoint to hide the target's sprite, so it keeps its initial state.
  EXPECT_TRUE(m.MarkerShown());
}

TEST(MapArrow, LerpByDistance) {
  // The point 250 units straight up would have y 250, but the height is replaced by 480 in each
  // case.
  EXPECT_EQ(MidPoint::LerpByDistance({0, 0, 0}, {0, 300, 0}, 250), Vec3(0, 480, 0));
  EXPECT_EQ(MidPoint::LerpByDistance({1, 2, 3}, {1, 2, 3}, 250), Vec3(1, 480, 3));
  // Beyond the target when x exceeds the distance: a point on the line, not clamped.
  EXPECT_NEAR(MidPoint::LerpByDistance({0, 0, 0}, {100, 0, 0}, 250).x, 250.0f, 1e-4f);
}

TEST(CamMovement, GlidesAboutATenthOfTheRemainingWayPerSecond) {
  TestWorld w;
  SceneObject& goal = w.engine.CreateObject("Goal");
  goal.GetTransform().SetPosition({100, 0, 0});
  goal.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject& cam = w.engine.CreateObject("CutSceneCamera");
  cam.Add<CamMovement>().newTransform = &goal;
  w.RunFor(1.0);
  // Each of the 60 frames covers 1/600 of the rest, which leaves (599/600)^60, about 0.905, of the
  // way. The camera is then near x 9.52, a little short of a full tenth.
  EXPECT_NEAR(cam.GetTransform().Position().x, 100.0f * (1 - std::pow(1 - 0.1f / 60, 60)), 0.05f);
  w.RunFor(9.0);
  // (1 - 1/600)^600 of the way is left after ten seconds: about 1/e.
  EXPECT_NEAR(cam.GetTransform().Position().x, 100.0f * (1 - 0.3676f), 0.2f);
  // About 63 percent of the 90 degree turn is done, near 57 degrees. The range is wide because a
  // normalized lerp does not turn in exact proportion to its share.
  EXPECT_GT(cam.GetTransform().EulerAngles().y, 50.0f);
  EXPECT_LT(cam.GetTransform().EulerAngles().y, 62.0f);
}

TEST(CheckPoint, NearestCheckPointTakesTheEarlierOneOnTies) {
  TestWorld w;
  auto& cp = w.engine.CreateObject("CheckPoints").Add<CheckPoint>();
  // Creating the component is enough to set Instance.
  EXPECT_EQ(CheckPoint::Instance.Get(), &cp);
  EXPECT_EQ(cp.GetNearestCheckPoint({0, 0, 0}), nullptr);
  std::vector<SceneObject*> pts;
  // The first three points are exactly 10 from the origin, which makes the ties; the fourth is 5
  // away, by the 3-4-5 triangle.
  for (Vec3 p : {Vec3(10, 0, 0), Vec3(0, 0, -10), Vec3(0, 10, 0), Vec3(3, 0, 4)}) {
    pts.push_back(&w.engine.CreateObject("P"));
    pts.back()->GetTransform().SetPosition(p);
  }
  struct Case {
    // Indexes into pts, in the order in which they are put into CheckPoints.
    std::vector<int> list;
    Vec3 query;
    int expected;
  };
  const Case cases[] = {
      {{0, 1, 2}, {0, 0, 0}, 0},   // three at 10: the first listed
      {{1, 0, 2}, {0, 0, 0}, 1},   // the order of the list decides, not creation
      {{0, 1, 2, 3}, {0, 0, 0}, 3},  // strictly nearer, listed last
      {{0, 2}, {0, 9, 0}, 2},      // full 3D distance
  };
  for (const Case& c : cases) {
    cp.CheckPoints.clear();
    for (int i : c.list) cp.CheckPoints.push_back(pts[i]);
    EXPECT_EQ(cp.GetNearestCheckPoint(c.query), pts[c.expected]);
  }
}

TEST(CheckPoint, GeneratesOneCheckPointPerRoadSurfaceUnderTheRoot) {
  TestWorld w;
  SceneObject& roads = w.engine.CreateObject("Level3Roads");
  SceneObject& root = w.engine.CreateObject("CheckPointRoot");
  auto& cp = roads.Add<CheckPoint>();
  cp.checkPointRoot = &root;
  // Builds one road with the named children. Each child gets the same centred box, so the names
  // alone decide which mesh is used, and the centre of its bounds is the child's position.
  auto piece = [&](const char* road, std::vector<const char*> children, Vec3 at) {
    SceneObject& r = w.engine.CreateObject(road, &roads);
    r.GetTransform().SetPosition(at);
    for (const char* c : children) {
      SceneObject& o = w.engine.CreateObject(c, &r);
      o.Add<engine::MeshRenderer>(engine::MakeBox({8, 0.2f, 20}), nullptr);
    }
    return &r;
  };
  // "RoadSurface" and "Surface2" both match, but one road still gives one checkpoint. "Markings"
  // comes first and has a mesh, yet is passed over by name.
  piece("Road North", {"Markings", "RoadSurface", "Surface2"}, {0, 0, 100});
  piece("Pavement", {"Surface"}, {50, 0, 0});      // not a road
  piece("Road East", {"Markings"}, {100, 0, 0});    // no surface: nothing
  piece("Old Road", {"Surface"}, {-40, 1, 0});
  SceneObject* tilted = piece("Road Ramp", {"Surface"}, {0, 0, -60});
  // Moves the surface 2 units off its road, so the result (2, 0, -60) shows that the mesh counts
  // and not the road's own position (0, 0, -60).
  tilted->Child(0)->GetTransform().SetLocalPosition({2, 0, 0});

  auto made = cp.GenerateCheckPoints();
  ASSERT_EQ(made.size(), 3u);
  // In the order in which the roads were created, with the pavement and the road without a surface
  // left out.
  const Vec3 expected[] = {{0, 0, 100}, {-40, 1, 0}, {2, 0, -60}};
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->Name(), "CheckPoint");
    EXPECT_EQ(made[i]->Parent(), &root);
    EXPECT_NEAR(engine::Distance(made[i]->GetTransform().Position(), expected[i]), 0.0f, 1e-4f);
  }
  EXPECT_TRUE(cp.CheckPoints.empty());
  // One line is logged for each checkpoint made, and none for skipped pieces.
  EXPECT_EQ(w.log.Count("centre "), 3);
}

TEST(CheckPoint, TheLevelToolsRunEveryCheckPointOfTheSceneInactiveLevelsIncluded) {
  TestWorld w;
  for (int i = 0; i < 2; ++i) {
    SceneObject& level = w.engine.CreateObject("Level" + std::to_string(i));
    SceneObject& road = w.engine.CreateObject("Road", &level);
    w.engine.CreateObject("Surface", &road).Add<engine::MeshRenderer>(engine::MakeBox(), nullptr);
    // Each level is its own root, so the new objects become children of the same object whose
    // roads are searched.
    level.Add<CheckPoint>().checkPointRoot = &level;
    // Only the first level stays active, so a total of 2 needs the inactive one to be found and
    // processed as well.
    level.SetActive(i == 0);
  }
  EXPECT_EQ(GenerateSceneCheckPoints(w.engine).size(), 2u);
}

}  // namespace
