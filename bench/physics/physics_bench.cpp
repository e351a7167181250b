// The physics wrapper against raw Bullet doing the same work.
//
// Cases (each run on both sides, interleaved, the order alternating):
//   pile     500 boxes (1 m) falling from a grid onto a static floor among
//            20 static trigger volumes (4 m), 1,000 steps of 0.02 s;
//   spread   250 / 1,000 / 2,000 boxes dropped apart from each other (so
//            both sides follow the same trajectories), 20 trigger volumes,
//            1,000 steps;
//   asleep   the pile once every box sleeps, 1,000 steps.
//
// Both sides build the same Bullet world with the same settings: floor and
// volumes are static bodies of their own (volumes without contact
// response, in the engine's broadphase groups), boxes are dynamic bodies
// with the box shape itself (no compound), friction 0.6, no restitution,
// the engine's drag (none linear, 0.05 angular), no motion states, gravity per body, and no per-step update
// of sleeping objects' bounds. The raw side then does what the engine
// does for its game after a step: it reads back the pose of every moving
// box and keeps the touching pairs to report starts and ends (solid and
// trigger), so both sides deliver the same events. The engine side runs
// whole engine frames of one step each, its contact hooks included.
//
// Prints per case the median time per step of raw Bullet stepping alone
// ("bare", reading nothing back: a floor, not a side), of each side, the spread
// ((max - min) / median) over the repetitions, the largest difference
// between the two sides' final box positions and the trigger starts each
// side counted; the ratio (engine / raw) comes last on each line.
//
//   physics_bench [--reps N] [--case NAME]
//   physics_bench --callgrind raw|engine|bare --case NAME   (one run, measured part
//       only; use valgrind --tool=callgrind --instr-atstart=no)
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

struct Case {
  std::string name;
  int bodies;
  bool spread;
  bool asleep;  // measure only once everything sleeps
};

const std::vector<Case> kCases = {
    {"pile", 500, false, false},        {"spread250", 250, true, false},
    {"spread1000", 1000, true, false},  {"spread2000", 2000, true, false},
    {"asleep", 500, false, true},
};

engine::Vec3 BodyPosition(const Case& c, int i) {
  if (!c.spread) {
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
  if (!c.spread) return {(i % 5) * 5.0f - 10.0f, 1.0f, (i / 5) * 5.0f - 8.0f};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(c.bodies))));
  const float extent = (side - 1) * 2.5f;
  return {((i % 5) / 4.0f - 0.5f) * extent * 0.8f, 1.0f, ((i / 5) / 3.0f - 0.5f) * extent * 0.8f};
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// ------------------------------------------------------------ raw Bullet

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape zoneShape{btVector3(2, 2, 2)};
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  struct Pose {
    btVector3 p;
    btQuaternion q;
  };
  std::vector<Pose> poses;  // what the game reads
  struct PairKey {
    const btCollisionObject* a;
    const btCollisionObject* b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return (reinterpret_cast<uintptr_t>(k.a) >> 4) * 0x9E3779B97F4A7C15ull ^
             (reinterpret_cast<uintptr_t>(k.b) >> 4);
    }
  };
  std::unordered_map<PairKey, uint32_t, PairHash> pairs;
  uint32_t stamp = 0;
  long triggerStarts = 0, starts = 0, ends = 0;

  explicit RawScene(const Case& c) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    AddStatic(&groundShape, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < kZones; ++i) {
      const engine::Vec3 p = ZonePosition(c, i);
      AddStatic(&zoneShape, btVector3(p.x, p.y, p.z), true);
    }
    for (int i = 0; i < c.bodies; ++i) {
      const engine::Vec3 p = BodyPosition(c, i);
      btVector3 inertia(0, 0, 0);
      boxShape.calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_friction = kFriction;
      info.m_restitution = 0;
      info.m_linearDamping = 0;
      info.m_angularDamping = 0;
      auto b = std::make_unique<btRigidBody>(info);
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b->setGravity(btVector3(0, -9.81f, 0));
      world.addRigidBody(b.get(), engine::kGroupMoving, engine::kMaskAll);
      boxes.push_back(std::move(b));
    }
    poses.resize(boxes.size());
  }
  ~RawScene() {
    for (auto& b : boxes) world.removeRigidBody(b.get());
    for (auto& b : statics) world.removeRigidBody(b.get());
  }
  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_startWorldTransform.setOrigin(at);
    auto b = std::make_unique<btRigidBody>(info);
    if (trigger) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addRigidBody(b.get(), engine::kGroupTrigger, engine::kMaskTrigger);
    } else {
      world.addRigidBody(b.get(), engine::kGroupStatic, engine::kMaskStatic);
    }
    statics.push_back(std::move(b));
  }

  void Step() {
    world.stepSimulation(kStep, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
      btRigidBody& b = *boxes[i];
      if (!b.isActive()) continue;
      // The engine's drag: v / (1 + drag x step), the bodies' defaults.
      b.setLinearVelocity(b.getLinearVelocity() / (1.0f + kDrag * kStep));
      b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor() /
                           (1.0f + kAngularDrag * kStep));
      poses[i] = {b.getWorldTransform().getOrigin(), b.getWorldTransform().getRotation()};
    }
    // Touching pairs: new ones start, vanished ones end.
    ++stamp;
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
      if (b < a) std::swap(a, b);
      auto [it, added] = pairs.try_emplace(PairKey{a, b}, stamp);
      it->second = stamp;
      if (added) {
        ++starts;
        if (!a->hasContactResponse() || !b->hasContactResponse()) ++triggerStarts;
      }
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      // Pairs between two sleepers keep their manifolds untouched.
      if (it->second != stamp && (it->first.a->isActive() || it->first.b->isActive())) {
        ++ends;
        it = pairs.erase(it);
      } else {
        if (it->second != stamp) it->second = stamp;
        ++it;
      }
    }
  }
  bool AllAsleep() const {
    for (auto& b : boxes)
      if (b->isActive()) return false;
    return true;
  }
  engine::Vec3 BoxPosition(size_t i) const {
    const btVector3& p = boxes[i]->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }
};

// Raw Bullet stepping only, reading nothing back: the floor under both.
struct BareScene : RawScene {
  using RawScene::RawScene;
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
    ground.Add<engine::BoxCollider>().SetSize({200, 1, 200});
    for (int i = 0; i < kZones; ++i) {
      auto& z = e->CreateObject("Zone");
      z.GetTransform().SetPosition(ZonePosition(c, i));
      z.Add<engine::BoxCollider>().SetSize({4, 4, 4}).SetTrigger(true);
      z.Add<ZoneCounter>().starts = &triggerStarts;
    }
    for (int i = 0; i < c.bodies; ++i) {
      auto& b = e->CreateObject("Box");
      b.GetTransform().SetPosition(BodyPosition(c, i));
      b.Add<engine::BoxCollider>();
      boxes.push_back(&b.Add<engine::RigidBody>());
    }
    engine::PhysicsWorld::Of(*e).Sync();
  }
  void Step() { e->Tick(kStep); }
  bool AllAsleep() const {
    for (auto* b : boxes)
      if (!b->IsSleeping()) return false;
    return true;
  }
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
      std::fprintf(stderr, "usage: %s [--reps N] [--case NAME] [--callgrind raw|engine|bare]\n", argv[0]);
      return 2;
    }
  }
  if (!callgrindSide.empty()) {
    for (const Case& c : kCases) {
      if (c.name != only) continue;
      if (callgrindSide == "raw") Measure<RawScene>(c, true);
      else if (callgrindSide == "bare") Measure<BareScene>(c, true);
      else Measure<EngineScene>(c, true);
      return 0;
    }
    std::fprintf(stderr, "--callgrind needs --case with one of the case names\n");
    return 2;
  }
  std::printf("%-11s %6s %9s %12s %8s %12s %8s %9s %9s %7s\n", "case", "bodies", "bare us",
              "raw us/step", "spread", "engine us", "spread", "max dpos", "triggers", "ratio");
  for (const Case& c : kCases) {
    if (!only.empty() && c.name != only) continue;
    std::vector<double> raw, eng, bare;
    Run lastRaw, lastEng;
    for (int r = 0; r < reps; ++r) {
      // Alternate which side goes first, so neither always meets a warm cache.
      if (r % 2 == 0) {
        lastRaw = Measure<RawScene>(c, false);
        lastEng = Measure<EngineScene>(c, false);
      } else {
        lastEng = Measure<EngineScene>(c, false);
        lastRaw = Measure<RawScene>(c, false);
      }
      bare.push_back(Measure<BareScene>(c, false).secondsPerStep * 1e6);
      raw.push_back(lastRaw.secondsPerStep * 1e6);
      eng.push_back(lastEng.secondsPerStep * 1e6);
    }
    float maxDelta = 0;
    for (size_t i = 0; i < lastRaw.finals.size(); ++i)
      maxDelta = std::max(maxDelta, glm::length(lastRaw.finals[i] - lastEng.finals[i]));
    char triggers[32];
    std::snprintf(triggers, sizeof triggers, "%ld/%ld", lastRaw.triggerStarts, lastEng.triggerStarts);
    std::printf("%-11s %6d %9.1f %12.1f %7.1f%% %12.1f %7.1f%% %9.4f %9s %6.3fx\n", c.name.c_str(),
                c.bodies, Median(bare), Median(raw), Spread(raw) * 100, Median(eng), Spread(eng) * 100, maxDelta, triggers,
                Median(eng) / Median(raw));
    std::fflush(stdout);
  }
  return 0;
}
