/*
 * Casts rays down two columns of one small scene: a trigger box over a mesh floor at x = 0, and a
 * body with two stacked boxes at x = 5. The same scene serves all the checks, from the closest hit
 * through the filter options to rays that must miss. The test advances no frame itself, so the
 * poses it sets are the ones queried.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

TEST(RaycastTest, HitsTheClosestSolidCollider) {
  TestWorld w(0.02f);
  auto& ground = w.engine.CreateObject("Road");
  // Two triangles at y = 0 spanning 20 x 20.
  ground.Add<MeshCollider>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                     {0, 2, 1, 0, 3, 2});
  auto& zone = w.engine.CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 2, 0});
  zone.Add<BoxCollider>().SetTrigger(true);
  auto& car = w.engine.CreateObject("Car");
  car.GetTransform().SetPosition({5, 1, 0});
  auto& rb = car.Add<RigidBody>();
  car.Add<BoxCollider>();
  // Local y = 1 on a car at y = 1 puts this box at y = 2, above the car's own.
  auto& roof = w.engine.CreateObject("Roof", &car);
  roof.GetTransform().SetLocalPosition({0, 1, 0});
  auto& roofBox = roof.Add<BoxCollider>();

  auto& world = PhysicsWorld::Of(w.engine);
  RaycastHit hit;
  // Created this frame, found at once: queries sync first.
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -2, 0}, 50, &hit));
  // The direction has length 2, yet the distance comes back in world units.
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);  // through the trigger
  EXPECT_EQ(&hit.collider->Object(), &ground);
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 50, &hit, {.hitTriggers = true}));
  EXPECT_EQ(&hit.collider->Object(), &zone);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  // A child collider is reported as itself, with its body.
  ASSERT_TRUE(world.Raycast({5, 10, 0}, {0, -1, 0}, 50, &hit));
  EXPECT_EQ(hit.collider, &roofBox);
  EXPECT_EQ(hit.body, &rb);
  // Ignoring the body drops both of its boxes, not just the roof.
  ASSERT_TRUE(world.Raycast({5, 10, 0}, {0, -1, 0}, 50, &hit, {.ignore = &rb}));
  EXPECT_EQ(&hit.collider->Object(), &ground);

  // Ends at y = 5, short of everything below.
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 5));
  EXPECT_TRUE(Raycast({0, 10, 0}, {0, -1, 0}, 50));  // the current engine's world
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 0}, 50));
  // Starts under the floor and points away from it.
  EXPECT_FALSE(world.Raycast({0, -1, 0}, {0, -1, 0}, 50));
}

}  // namespace
}  // namespace engine
