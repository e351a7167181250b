#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
  auto& roof = w.engine.CreateObject("Roof", &car);
  roof.GetTransform().SetLocalPosition({0, 1, 0});
  auto& roofBox = roof.Add<BoxCollider>();

  auto& world = PhysicsWorld::Of(w.engine);
  RaycastHit hit;
  // Created this frame, found at once: queries sync first.
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -2, 0}, 50, &hit));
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
  ASSERT_TRUE(world.Raycast({5, 10, 0}, {0, -1, 0}, 50, &hit, {.ignore = &rb}));
  EXPECT_EQ(&hit.collider->Object(), &ground);

  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 5));
  EXPECT_TRUE(Raycast({0, 10, 0}, {0, -1, 0}, 50));  // the current engine's world
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 0}, 50));
  EXPECT_FALSE(world.Raycast({0, -1, 0}, {0, -1, 0}, 50));
}

// Rays against boxes standing alone, turned, and batched with enough others
// to share one compound: where they meet them, the face, and which collider
// they name.
TEST(RaycastTest, BoxesAreMetAloneTurnedOrBatched) {
  for (int standing : {1, 24}) {
    SCOPED_TRACE(standing == 1 ? "alone" : "batched");
    TestWorld w(0.02f);
    // A 2 x 2 x 2 block turned 30 degrees about y, at (0, 1, 0).
    auto& block = w.engine.CreateObject("Block");
    block.GetTransform().SetPositionAndRotation({0, 1, 0}, FromEuler({0, 30, 0}));
    auto& blockBox = block.Add<BoxCollider>();
    blockBox.SetSize({2, 2, 2});
    // Posts far off, so many standing colliders of one surface share a compound.
    for (int i = 1; i < standing; ++i) {
      auto& post = w.engine.CreateObject("Post");
      post.GetTransform().SetPosition({100.0f + 3 * i, 1, 100});
      post.Add<BoxCollider>();
    }
    auto& world = PhysicsWorld::Of(w.engine);
    struct Ray {
      const char* what;
      Vec3 from, dir;
      bool hits;
      float distance;
      Vec3 normal;
    };
    const Quat turn = FromEuler({0, 30, 0});
    const Ray rays[] = {
        {"down onto the top", {0.3f, 10, 0.2f}, {0, -1, 0}, true, 8, {0, 1, 0}},
        {"square onto a turned face", Vec3{0, 1, 0} + turn * Vec3{0, 0, 6}, turn * Vec3{0, 0, -1}, true, 5,
         turn * Vec3{0, 0, 1}},
        {"slanted onto the top", {-5, 6, 0}, {1, -1, 0}, true, std::sqrt(2.0f) * 4, {0, 1, 0}},
        {"past it", {5, 10, 5}, {0, -1, 0}, false, 0, {}},
        {"short of it", {0.3f, 10, 0.2f}, {0, -1, 0}, false, 0, {}},
    };
    for (const Ray& r : rays) {
      SCOPED_TRACE(r.what);
      RaycastHit hit;
      const float reach = std::string(r.what) == "short of it" ? 7.5f : 50.0f;
      ASSERT_EQ(world.Raycast(r.from, r.dir, reach, &hit), r.hits);
      if (!r.hits) continue;
      // Bullet's test stops within a centimetre or two short of the face.
      EXPECT_NEAR(hit.distance, r.distance - 0.01f, 0.015f);
      EXPECT_NEAR(glm::length(hit.normal - r.normal), 0.0f, 0.02f);
      EXPECT_EQ(hit.collider, &blockBox);
    }
    // From inside the block the ray still finds what lies beyond.
    auto& ground = w.engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.Add<MeshCollider>().SetMesh({{-10, 0.4f, -10}, {10, 0.4f, -10}, {10, 0.4f, 10}, {-10, 0.4f, 10}},
                                       {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, -1, 0}, 50, &hit));
    EXPECT_LE(hit.distance, 1.1f + 1e-3f);
  }
}

}  // namespace
}  // namespace engine
