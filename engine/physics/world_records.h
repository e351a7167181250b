// The physics world's bookkeeping: one record per registered collider and
// body, linking engine components to Bullet objects. Internal to the library.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/physics/batch_rays.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;
struct BodyRecord;

// What a Bullet object's user index says its user pointer is.
enum : int { kOwnerBody = 1, kOwnerCollider = 2, kOwnerBatch = 3 };
// Bits of user index 2 of a collider's own object.
enum : int {
  kTriggerMark = 1,  // a zone: rays pass through unless asked
  kMovedMark = 2,    // moved by code since the last step: meets sleepers too
};

// Broadphase groups. Static colliders and zones that never moved ignore
// each other (the ground is not "in" a zone); once code moves one, or when
// a trigger rides on a body, it meets them.
enum : int {
  kGroupMoving = 1,         // dynamic and kinematic bodies
  kGroupStatic = 2,         // body-less, never moved
  kGroupMoved = 4,          // body-less, moved by code or animation
  kGroupTrigger = 8,        // zone that never moved
  kGroupMovedTrigger = 16,  // zone on a body, or moved
};
constexpr int kMaskAll = -1;
constexpr int kMaskStatic = kGroupMoving | kGroupMovedTrigger;
constexpr int kMaskMoved = kGroupMoving | kGroupTrigger | kGroupMovedTrigger;
constexpr int kMaskTrigger = kGroupMoving | kGroupMoved | kGroupMovedTrigger;

// One contact pair, owned by the contact tracker's table; both records
// list it, so a record finds its own pairs without a search.
struct PairState {
  struct ColliderRecord* lo;  // the lower registration order
  struct ColliderRecord* hi;
  uint32_t stamp;
  uint32_t slotLo;  // index in lo->contacts
  uint32_t slotHi;  // index in hi->contacts
  bool trigger;
  Vec3 point;
  Vec3 normal;  // from lo's collider towards hi's
};

struct StaticBatch;

struct ColliderRecord {
  Collider* collider = nullptr;
  uint64_t seq = 0;  // creation order of the component: the order of events
  // Batched: a child of one static object shared by the colliders that
  // stand still (no body, no trigger), so Bullet's per-object work per step
  // does not grow with them (while few, an object of its own); the first
  // move by code gives it an object of its own for good.
  enum class Place { None, Own, InBody, Batched } place = Place::None;
  StaticBatch* batch = nullptr;
  bool everMoved = false;  // moved by code once: never batched again
  BodyRecord* body = nullptr;     // the body it belongs to (also for Own triggers on a body)
  int childIndex = -1;            // in the body's compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> own;  // static or trigger object of its own
  Vec3 scale{1.0f};
  uint64_t poseVersion = ~0ull;
  Transform* parentAtResolve = nullptr;
  uint64_t epochAtResolve = ~0ull;
  bool dirty = true;
  bool warnedConcave = false;
  bool parked = false;  // wanted but left out (no shape, or a mesh on a dynamic body)
  bool queuedDirty = false;  // in the world's list of records to resolve
  uint32_t liveStamp = 0;    // the step in which it last moved or changed
  std::vector<PairState*> contacts;
};

// Static colliders of one surface (friction, bounciness) in one compound.
struct StaticBatch {
  float friction = 0;
  float bounciness = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  std::vector<ColliderRecord*> children;  // in compound order
  // In the world once it holds kBatchFrom colliders; before that each of
  // them has an object of its own (ColliderRecord::own).
  bool inWorld = false;
  BatchRayIndex rays;  // where its children stand, for rays
};
constexpr size_t kBatchFrom = 16;

struct BodyRecord {
  RigidBody* body = nullptr;
  btRigidBody* native = nullptr;  // owned by the component
  std::vector<ColliderRecord*> children;  // in compound order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed at the next rebuild
  bool inWorld = false;
  bool wanted = false;
  bool shapeDirty = true;
  uint64_t poseVersion = ~0ull;
  // Bodies with one collider at their origin use its shape directly.
  bool direct = false;
};

}  // namespace engine
