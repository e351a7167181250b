#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_records.h"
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

// Rays into a batch find its children by a grid rather than the compound's
// tree: every answer must be Bullet's own, to the bit (the vehicles' wheels
// are tuned on them), ties between touching slabs and rays too long for
// the grid included.
TEST(RaycastTest, BatchedCityAnswersAsBulletsOwnWalk) {
  TestWorld w(0.02f);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  auto& ground = w.engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.Add<BoxCollider>().SetSize({400, 1, 400});
  // Road slabs edge to edge: a ray down a shared edge meets two at once.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      auto& slab = w.engine.CreateObject("Slab");
      slab.GetTransform().SetPosition({-60.0f + 10 * i, 0.1f, -60.0f + 10 * j});
      slab.Add<BoxCollider>().SetSize({10, 0.2f, 10});
    }
  for (int i = 0; i < 60; ++i) {
    auto& o = w.engine.CreateObject("Block");
    o.GetTransform().SetPositionAndRotation({u(rng) * 160 - 80, u(rng) * 4, u(rng) * 160 - 80},
                                            FromEuler({0, u(rng) * 90, i % 3 ? 0.0f : u(rng) * 20}));
    if (i % 5 == 0) o.Add<SphereCollider>().SetRadius(0.5f + u(rng) * 2);
    else if (i % 5 == 1) o.Add<CapsuleCollider>();
    else o.Add<BoxCollider>().SetSize({1 + u(rng) * 12, 1 + u(rng) * 8, 1 + u(rng) * 12});
  }
  // Twins standing in one place: which of two equal hits is named is the
  // order the walk meets them in.
  for (int i = 0; i < 30; ++i)
    for (int twin = 0; twin < 2; ++twin) {
      auto& o = w.engine.CreateObject("Twin");
      o.GetTransform().SetPosition({-70.0f + 5 * i, 1, -70.0f + 4.5f * i});
      o.Add<BoxCollider>().SetSize({3, 2, 3});
    }
  auto& car = w.engine.CreateObject("Car");
  car.GetTransform().SetPosition({3, 2, 3});
  car.Add<RigidBody>();
  car.Add<BoxCollider>();
  auto& world = PhysicsWorld::Of(w.engine);
  w.Frames(2);

  struct Reference : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, inWorld);
    }
    int child = -1;
  };
  int hits = 0, batched = 0;
  for (int n = 0; n < 4000; ++n) {
    Vec3 from, dir;
    float reach;
    const int kind = n % 4;
    if (kind == 0) {  // a wheel's: short, nearly down, now and then down a slab's edge
      from = {u(rng) * 140 - 70, 0.5f + u(rng), u(rng) * 140 - 70};
      dir = glm::normalize(Vec3{u(rng) * 0.2f - 0.1f, -1, u(rng) * 0.2f - 0.1f});
      if (n % 16 == 0) {  // straight down the edge two slabs share
        from.x = std::round((from.x - 5) / 10) * 10 + 5;
        dir = {0, -1, 0};
      }
      reach = 1.2f;
    } else if (kind == 3 && n % 8 == 3) {  // across the whole city
      from = {-190, 1 + u(rng) * 5, u(rng) * 300 - 150};
      dir = glm::normalize(Vec3{1, -0.005f, u(rng) * 0.2f - 0.1f});
      reach = 380;
    } else {
      from = {u(rng) * 160 - 80, u(rng) * 12, u(rng) * 160 - 80};
      dir = glm::normalize(Vec3{u(rng) * 2 - 1, u(rng) * 2 - 1.2f, u(rng) * 2 - 1});
      reach = 2 + u(rng) * 40;
    }
    SCOPED_TRACE(n);
    RaycastHit hit;
    const bool got = world.Raycast(from, dir, reach, &hit);
    // The segment as Raycast makes it.
    const btVector3 bf = ToBt(from), bt = ToBt(from + dir / glm::length(dir) * reach);
    Reference ref(bf, bt);
    world.Native().rayTest(bf, bt, ref);
    ASSERT_EQ(got, ref.hasHit());
    if (!got) continue;
    ++hits;
    ASSERT_EQ(hit.native, ref.m_collisionObject);
    EXPECT_EQ(hit.distance, ref.m_closestHitFraction * reach);
    EXPECT_EQ(hit.point, FromBt(ref.m_hitPointWorld));
    EXPECT_EQ(hit.normal, glm::normalize(FromBt(ref.m_hitNormalWorld)));
    if (ref.m_collisionObject->getUserIndex() == kOwnerBatch) {
      ++batched;
      const auto* b = static_cast<const StaticBatch*>(ref.m_collisionObject->getUserPointer());
      ASSERT_GE(ref.child, 0);
      EXPECT_EQ(hit.collider, b->children[static_cast<size_t>(ref.child)]->collider);
    }
  }
  EXPECT_GT(hits, 2000);
  EXPECT_GT(batched, 1500);
}

}  // namespace
}  // namespace engine
