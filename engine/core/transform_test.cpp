/*
 * Checks the rotation convention and what parenting does to poses and active states. The rotation
 * test calls the math functions alone, while each tree test builds its own TestWorld. No frame is
 * run between a change and its check, so results must be current at once. Steps within a tree test
 * build on the earlier ones, so their order matters.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace {

using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotations, EulerDegreesFollowTheLeftHandedYUpConvention) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},   {{0, 90, 0}, {1, 0, 0}},    {{90, 0, 0}, {0, -1, 0}},
      {{-90, 0, 0}, {0, 1, 0}}, {{90, -180, 37}, {0, -1, 0}},  // looks straight down, any yaw
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const auto& c : cases) ExpectNear(engine::FromEuler(c.euler) * engine::axis::Forward, c.forward);
  // Z roll, then X pitch, then Y yaw.
  ExpectNear(engine::FromEuler({0, 0, 90}) * engine::axis::Right, {0, 1, 0});
  // Compares rotations, not angles, because different Euler triples can describe the same
  // rotation, such as a pitch of 350 and one of -10.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 45, 0}, Vec3{0, 270, 15}}) {
    Vec3 back = engine::ToEuler(engine::FromEuler(e));
    EXPECT_LT(engine::AngleBetween(engine::FromEuler(back), engine::FromEuler(e)), 0.01f);
  }
  ExpectNear(engine::LookRotation({1, 0, 1}) * engine::axis::Forward, glm::normalize(Vec3{1, 0, 1}));
}

TEST(TransformTree, ParentingKeepsOrMovesTheWorldPose) {
  engine::TestWorld w;
  auto& parent = w.engine.CreateObject("Bus");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  auto& seat = w.engine.CreateObject("Passenger");
  seat.GetTransform().SetPosition({10, 0, 2});
  seat.SetParent(&parent, true);
  ExpectNear(seat.GetTransform().Position(), {10, 0, 2});
  // The world offset from the parent is (0, 0, 2); under a 90 degree yaw local +X points along
  // world -Z, so that offset reads as -2 on local X.
  ExpectNear(seat.GetTransform().LocalPosition(), {-2, 0, 0});
  parent.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(seat.GetTransform().Position(), {0, 0, 2});
  auto& other = w.engine.CreateObject("Other");
  other.GetTransform().SetLocalPosition({1, 0, 0});
  other.SetParent(&parent, false);
  // The local (1, 0, 0) is kept, and the parent, now at the origin, turns it to world -Z.
  ExpectNear(other.GetTransform().Position(), {0, 0, -1});
  ExpectNear(parent.GetTransform().InverseTransformPoint(other.GetTransform().Position()), {1, 0, 0});
  // No cycles.
  parent.SetParent(&seat);
  EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(TransformTree, DeactivatingAParentPutsChildrenToSleep) {
  engine::TestWorld w;
  auto& root = w.engine.CreateObject("Root");
  auto& child = w.engine.CreateObject("Child", &root);
  root.SetActive(false);
  // The object's own flag stays set; only the state derived from its ancestors changes.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  auto& loose = w.engine.CreateObject("Loose");
  loose.SetParent(&root);
  EXPECT_FALSE(loose.ActiveInHierarchy());
  root.SetActive(true);
  EXPECT_TRUE(loose.ActiveInHierarchy());
}

}  // namespace
