// The physics wrapper against raw Bullet: once with Bullet's own defaults,
// as a Bullet user writes it first, and once with the engine's settings.
//
// Cases (each run on every side, interleaved, the order rotating):
//   pile        500 boxes (1 m) falling from a grid onto a static floor
//               among 20 static trigger volumes (4 m), 1,000 steps of 0.02 s;
//   stacked2000 2,000 boxes in five layers of 20 x 20 dropped onto each
//               other: contacts everywhere, a pile that takes its time to sleep;
//   spread      250 / 1,000 / 2,000 boxes dropped apart from each other (so
//               every side follows the same trajectories), 20 trigger volumes;
//   asleep      the pile once every box sleeps, 1,000 steps;
//   ramp        300 boxes side by side sliding down a 40-degree ramp and
//               off its end onto the floor: contacts that end.
//
// Sides:
//   default  raw Bullet as it comes: default collision groups, the bounds of
//            every object updated each step, world gravity, no damping,
//            zones as static objects without contact response;
//   matched  raw Bullet with the engine's settings: the engine's broadphase
//            groups (static colliders and zones that never moved ignore each
//            other), no per-step bounds update of sleeping objects, gravity
//            per body, the engine's drag (none linear, 0.05 angular);
//   engine   whole engine frames of one step each, its contact hooks included.
// Both raw sides read back the pose of every moving box after a step and
// track touching pairs the cheapest correct way: the step's manifolds,
// sorted, against the step before's (so both deliver what the engine
// delivers: starts and ends, solid and trigger). "bare" is raw Bullet with
// the engine's settings stepping alone, reading nothing back: a floor, not
// a side.
//
// Prints per case the median time per step of each, the spread
// ((max - min) / median) over the repetitions, how many boxes sleep at the
// end on each side, the largest difference between the matched and engine
// sides' final box positions, the trigger starts each counted, then the
// ratios engine / bare, engine / matched and, last, engine / default.
//
//   physics_bench [--reps N] [--case NAME]
//   physics_bench --callgrind default|matched|engine|bare --case NAME   (one
//       run, measured part only; use valgrind --tool=callgrind --instr-atstart=no,
//       or bench/physics/callgrind.sh)
#include <btBulletDynamicsCommon.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_records.h"

namespace {

constexpr int kZones = 20;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr float kFriction = 0.6f;  // the colliders' default
constexpr float kTouchDistance = 0.005f;
constexpr float kDrag = 0.0f;  // the bodies' defaults
constexpr float kAngularDrag = 0.05f;

enum class Layout { Pile, Spread, Stacked, Ramp };

struct Case {
  std::string name;
  int bodies;
  Layout layout;
  bool asleep;  // measure only once everything sleeps
};

const std::vector<Case> kCases = {
    {"pile", 500, Layout::Pile, false},
    {"stacked2000", 2000, Layout::Stacked, false},
    {"spread250", 250, Layout::Spread, false},
    {"spread1000", 1000, Layout::Spread, false},
    {"spread2000", 2000, Layout::Spread, false},
    {"asleep", 500, Layout::Pile, true},
    {"ramp", 300, Layout::Ramp, false},
};

// The ramp: a long slab tilted about z, steeper than the friction holds,
// its low end 2 m over the floor. The boxes start side by side in one row,
// 1.5 m apart, so each slides off and lands on its own: their contacts with
// the ramp end, and no box's path depends on another's.
constexpr float kRampDegrees = 40.0f;
const engine::Vec3 kRampAt{0.0f, 10.0f, 0.0f};
const engine::Vec3 kRampHalf{12.0f, 0.25f, 230.0f};
constexpr float kRampLane = 1.5f;
constexpr float kGroundHalf = 250.0f;  // m: under the ramp's whole row

engine::Quat RampRotation() { return engine::FromEuler({0, 0, kRampDegrees}); }

engine::Quat BodyRotation(const Case& c) {
  return c.layout == Layout::Ramp ? RampRotation() : engine::Quat(1, 0, 0, 0);
}

engine::Vec3 BodyPosition(const Case& c, int i) {
  if (c.layout == Layout::Stacked) {
    // Layers of 20 x 20 dropped onto each other: a pile with contacts
    // everywhere that takes its time to settle.
    const int x = i % 20, z = (i / 20) % 20, y = i / 400;
    return {x * 1.05f - 10.0f + 0.05f * y, 0.8f + y * 1.3f, z * 1.05f - 10.0f};
  }
  if (c.layout == Layout::Ramp) {
    const engine::Quat q = RampRotation();
    const engine::Vec3 local{kRampHalf.x - 2.0f, kRampHalf.y + 0.55f, (i - 0.5f * (c.bodies - 1)) * kRampLane};
    return kRampAt + q * local;
  }
  if (c.layout == Layout::Pile) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {x * 1.6f - 8.0f + 0.1f * y, 1.0f + y * 1.6f, z * 1.6f - 8.0f};
  }
  // Apart in x and z, at heights that differ so they land one by one.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(c.bodies))));
  const int x = i % side, z = i / side;
  const float half = (side - 1) * 1.25f;
  return {x * 2.5f - half, 1.0f + (i % 7) * 0.7f, z * 2.5f - half};
}

engine::Vec3 ZonePosition(const Case& c, int i) {
  if (c.layout != Layout::Spread) return {(i % 5) * 5.0f - 10.0f, 1.0f, (i / 5) * 5.0f - 8.0f};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(c.bodies))));
  const float extent = (side - 1) * 2.5f;
  return {((i % 5) / 4.0f - 0.5f) * extent * 0.8f, 1.0f, ((i / 5) / 3.0f - 0.5f) * extent * 0.8f};
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// ------------------------------------------------------------ raw Bullet

// Starts and ends of touching pairs, from the manifolds of the step alone:
// what the step touches, sorted, against what the step before touched.
struct StepContacts {
  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
  std::vector<Pair> now, before;
  long triggerStarts = 0, starts = 0, ends = 0;

  void Update(btCollisionDispatcher& dispatcher) {
    now.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int np = m->getNumContacts();
      if (np == 0) continue;
      float best = m->getContactPoint(0).getDistance();
      for (int j = 1; j < np; ++j) best = std::min(best, m->getContactPoint(j).getDistance());
      if (best > kTouchDistance) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      now.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
      if (j == before.size() || (i < now.size() && now[i] < before[j])) {
        ++starts;
        if (!now[i].first->hasContactResponse() || !now[i].second->hasContactResponse()) ++triggerStarts;
        ++i;
      } else if (i == now.size() || before[j] < now[i]) {
        ++ends;
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    now.swap(before);
  }
};

// Raw Bullet. Matched: the engine's settings (see the top). Defaults: what
// a Bullet user writes first: default groups, bounds of every object
// updated each step, world gravity, no damping, zones as static objects
// without contact response.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(kGroundHalf, 0.5f, kGroundHalf)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape zoneShape{btVector3(2, 2, 2)};
  btBoxShape rampShape{ToBt(kRampHalf)};
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  struct Pose {
    btVector3 p;
    btQuaternion q;
  };
  std::vector<Pose> poses;  // what the game reads
  StepContacts contacts;
  long& triggerStarts = contacts.triggerStarts;
  bool matched;

  static btVector3 ToBt(const engine::Vec3& v) { return btVector3(v.x, v.y, v.z); }

  RawScene(const Case& c, bool matchEngine) : matched(matchEngine) {
    world.setGravity(btVector3(0, -9.81f, 0));
    if (matched) world.setForceUpdateAllAabbs(false);
    AddStatic(&groundShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), false);
    if (c.layout == Layout::Ramp) {
      const engine::Quat q = RampRotation();
      AddStatic(&rampShape, btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(kRampAt)), false);
    }
    for (int i = 0; i < kZones; ++i)
      AddStatic(&zoneShape, btTransform(btQuaternion::getIdentity(), ToBt(ZonePosition(c, i))), true);
    const engine::Quat q = BodyRotation(c);
    for (int i = 0; i < c.bodies; ++i) {
      btVector3 inertia(0, 0, 0);
      boxShape.calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(BodyPosition(c, i)));
      info.m_friction = kFriction;
      info.m_restitution = 0;
      info.m_linearDamping = 0;
      info.m_angularDamping = 0;
      auto b = std::make_unique<btRigidBody>(info);
      if (matched) {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, -9.81f, 0));
        world.addRigidBody(b.get(), engine::kGroupMoving, engine::kMaskAll);
      } else {
        world.addRigidBody(b.get());
      }
      boxes.push_back(std::move(b));
    }
    poses.resize(boxes.size());
  }
  ~RawScene() {
    for (auto& b : boxes) world.removeRigidBody(b.get());
    for (auto& b : statics) world.removeRigidBody(b.get());
  }
  void AddStatic(btCollisionShape* shape, const btTransform& at, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_startWorldTransform = at;
    auto b = std::make_unique<btRigidBody>(info);
    if (trigger) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!matched) world.addRigidBody(b.get());
    else if (trigger) world.addRigidBody(b.get(), engine::kGroupTrigger, engine::kMaskTrigger);
    else world.addRigidBody(b.get(), engine::kGroupStatic, engine::kMaskStatic);
    statics.push_back(std::move(b));
  }

  void Step() {
    world.stepSimulation(kStep, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
      btRigidBody& b = *boxes[i];
      if (!b.isActive()) continue;
      if (matched) {
        // The engine's drag: v / (1 + drag x step), the bodies' defaults.
        b.setLinearVelocity(b.getLinearVelocity() / (1.0f + kDrag * kStep));
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor() /
                             (1.0f + kAngularDrag * kStep));
      }
      poses[i] = {b.getWorldTransform().getOrigin(), b.getWorldTransform().getRotation()};
    }
    contacts.Update(dispatcher);
  }
  int Sleeping() const {
    int n = 0;
    for (auto& b : boxes) n += b->isActive() ? 0 : 1;
    return n;
  }
  bool AllAsleep() const { return Sleeping() == static_cast<int>(boxes.size()); }
  engine::Vec3 BoxPosition(size_t i) const {
    const btVector3& p = boxes[i]->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }
};

struct MatchedScene : RawScene {
  explicit MatchedScene(const Case& c) : RawScene(c, true) {}
};
struct DefaultScene : RawScene {
  explicit DefaultScene(const Case& c) : RawScene(c, false) {}
};

// Raw Bullet stepping only, reading nothing back: the floor under both.
struct BareScene : RawScene {
  explicit BareScene(const Case& c) : RawScene(c, true) {}
  void Step() { world.stepSimulation(kStep, 0); }
};

// ------------------------------------------------------------ the engine

struct ZoneCounter : engine::Component {
  long* starts = nullptr;
  void OnTriggerEntered(engine::Collider&) override { ++*starts; }
};

struct EngineScene {
  std::unique_ptr<engine::Engine> e;
  std::vector<engine::RigidBody*> boxes;
  long triggerStarts = 0;

  explicit EngineScene(const Case& c) {
    engine::Time::Reset();
    e = std::make_unique<engine::Engine>();
    auto& ground = e->CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.Add<engine::BoxCollider>().SetSize({2 * kGroundHalf, 1, 2 * kGroundHalf});
    if (c.layout == Layout::Ramp) {
      auto& ramp = e->CreateObject("Ramp");
      ramp.GetTransform().SetPositionAndRotation(kRampAt, RampRotation());
      ramp.Add<engine::BoxCollider>().SetSize(kRampHalf * 2.0f);
    }
    for (int i = 0; i < kZones; ++i) {
      auto& z = e->CreateObject("Zone");
      z.GetTransform().SetPosition(ZonePosition(c, i));
      z.Add<engine::BoxCollider>().SetSize({4, 4, 4}).SetTrigger(true);
      z.Add<ZoneCounter>().starts = &triggerStarts;
    }
    for (int i = 0; i < c.bodies; ++i) {
      auto& b = e->CreateObject("Box");
      b.GetTransform().SetPositionAndRotation(BodyPosition(c, i), BodyRotation(c));
      b.Add<engine::BoxCollider>();
      boxes.push_back(&b.Add<engine::RigidBody>());
    }
    engine::PhysicsWorld::Of(*e).Sync();
  }
  void Step() { e->Tick(kStep); }
  int Sleeping() const {
    int n = 0;
    for (auto* b : boxes) n += b->IsSleeping() ? 1 : 0;
    return n;
  }
  bool AllAsleep() const { return Sleeping() == static_cast<int>(boxes.size()); }
  engine::Vec3 BoxPosition(size_t i) const { return boxes[i]->Position(); }
};

// Brings a scene to where the case measures from.
template <class S>
void Prepare(S& s, const Case& c) {
  if (!c.asleep) return;
  for (int i = 0; i < 20000 && !s.AllAsleep(); ++i) s.Step();
  if (!s.AllAsleep()) std::fprintf(stderr, "%s: the boxes never all slept\n", c.name.c_str());
}

struct Run {
  double secondsPerStep = 0;
  long triggerStarts = 0;
  int sleeping = 0;
  std::vector<engine::Vec3> finals;
};

template <class S>
Run Measure(const Case& c, bool callgrind) {
  S s(c);
  Prepare(s, c);
  const long startsBefore = s.triggerStarts;
  if (callgrind) CALLGRIND_START_INSTRUMENTATION;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) s.Step();
  const auto t1 = std::chrono::steady_clock::now();
  if (callgrind) CALLGRIND_STOP_INSTRUMENTATION;
  Run r;
  r.secondsPerStep = Seconds(t0, t1) / kSteps;
  r.triggerStarts = s.triggerStarts - startsBefore;
  r.sleeping = s.Sleeping();
  for (size_t i = 0; i < s.boxes.size(); ++i) r.finals.push_back(s.BoxPosition(i));
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Spread(const std::vector<double>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return (*hi - *lo) / Median(v);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  int reps = 5;
  std::string only, callgrindSide;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--case") && i + 1 < argc) only = argv[++i];
    else if (!std::strcmp(argv[i], "--callgrind") && i + 1 < argc) callgrindSide = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--reps N] [--case NAME] [--callgrind default|matched|engine|bare]\n", argv[0]);
      return 2;
    }
  }
  if (!callgrindSide.empty()) {
    for (const Case& c : kCases) {
      if (c.name != only) continue;
      if (callgrindSide == "default") Measure<DefaultScene>(c, true);
      else if (callgrindSide == "matched" || callgrindSide == "raw") Measure<MatchedScene>(c, true);
      else if (callgrindSide == "bare") Measure<BareScene>(c, true);
      else Measure<EngineScene>(c, true);
      return 0;
    }
    std::fprintf(stderr, "--callgrind needs --case with one of the case names\n");
    return 2;
  }
  std::printf("%-12s %6s %8s %10s %6s %10s %6s %10s %6s %15s %9s %9s %9s %8s\n", "case", "bodies", "bare us",
              "default us", "spread", "matched us", "spread", "engine us", "spread", "asleep d/m/e",
              "max dpos", "triggers", "e/bare", "e/match");
  std::printf("%116s\n", "e/default");
  for (const Case& c : kCases) {
    if (!only.empty() && c.name != only) continue;
    std::vector<double> def, mat, eng, bare;
    Run lastDef, lastMat, lastEng;
    for (int r = 0; r < reps; ++r) {
      // Rotate which side goes first, so none always meets a warm cache.
      for (int k = 0; k < 3; ++k) {
        switch ((r + k) % 3) {
          case 0: lastDef = Measure<DefaultScene>(c, false); break;
          case 1: lastMat = Measure<MatchedScene>(c, false); break;
          default: lastEng = Measure<EngineScene>(c, false); break;
        }
      }
      bare.push_back(Measure<BareScene>(c, false).secondsPerStep * 1e6);
      def.push_back(lastDef.secondsPerStep * 1e6);
      mat.push_back(lastMat.secondsPerStep * 1e6);
      eng.push_back(lastEng.secondsPerStep * 1e6);
    }
    float maxDelta = 0;
    for (size_t i = 0; i < lastMat.finals.size(); ++i)
      maxDelta = std::max(maxDelta, glm::length(lastMat.finals[i] - lastEng.finals[i]));
    char triggers[32], asleep[32];
    std::snprintf(triggers, sizeof triggers, "%ld/%ld", lastMat.triggerStarts, lastEng.triggerStarts);
    std::snprintf(asleep, sizeof asleep, "%d/%d/%d", lastDef.sleeping, lastMat.sleeping, lastEng.sleeping);
    std::printf("%-12s %6d %8.1f %10.1f %5.1f%% %10.1f %5.1f%% %10.1f %5.1f%% %15s %9.4f %9s %8.3fx %7.3fx %8.3fx\n",
                c.name.c_str(), c.bodies, Median(bare), Median(def), Spread(def) * 100, Median(mat),
                Spread(mat) * 100, Median(eng), Spread(eng) * 100, asleep, maxDelta, triggers,
                Median(eng) / Median(bare), Median(eng) / Median(mat), Median(eng) / Median(def));
    std::fflush(stdout);
  }
  return 0;
}
