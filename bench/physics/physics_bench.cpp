// The physics wrapper against raw Bullet on one scene: 500 boxes falling
// onto a static ground among 20 trigger zones, 1,000 steps of 0.02 s.
// Both sides build the same scene; the wrapper side runs whole engine
// frames (one step each), so its figure includes the pose sync, drag and
// the contact hooks. Prints both per-step times and their ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kBodies = 500;
constexpr int kZones = 20;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;

engine::Vec3 BodyPosition(int i) {
  const int x = i % 10, z = (i / 10) % 10, y = i / 100;
  return {x * 1.6f - 8.0f + 0.1f * y, 1.0f + y * 1.6f, z * 1.6f - 8.0f};
}
engine::Vec3 ZonePosition(int i) { return {(i % 5) * 5.0f - 10.0f, 1.0f, (i / 5) * 5.0f - 8.0f}; }

// Best run of each side: the machine is shared, the best is the least disturbed.
double gRawMicros = 0, gWrapperMicros = 0;
double Best(double sofar, double now) { return sofar > 0 && sofar < now ? sofar : now; }

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape zoneShape{btVector3(2, 2, 2)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(0, &groundShape, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < kZones; ++i) {
      const engine::Vec3 p = ZonePosition(i);
      Add(0, &zoneShape, btVector3(p.x, p.y, p.z), true);
    }
    for (int i = 0; i < kBodies; ++i) {
      const engine::Vec3 p = BodyPosition(i);
      Add(1, &boxShape, btVector3(p.x, p.y, p.z), false);
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Add(float mass, btCollisionShape* shape, const btVector3& at, bool trigger) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto b = std::make_unique<btRigidBody>(info);
    if (trigger) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
  }
};

void BM_RawBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) scene->world.stepSimulation(kStep, 0);
    const auto t1 = std::chrono::steady_clock::now();
    gRawMicros = Best(gRawMicros, std::chrono::duration<double, std::micro>(t1 - t0).count() / kSteps);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = gRawMicros;
}

struct ZoneCounter : engine::Component {
  int inside = 0;
  void OnTriggerEntered(engine::Collider&) override { ++inside; }
  void OnTriggerExited(engine::Collider&) override { --inside; }
};

void BuildWrapperScene(engine::Engine& e) {
  auto& ground = e.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.Add<engine::BoxCollider>().SetSize({200, 1, 200});
  for (int i = 0; i < kZones; ++i) {
    auto& z = e.CreateObject("Zone");
    z.GetTransform().SetPosition(ZonePosition(i));
    z.Add<engine::BoxCollider>().SetSize({4, 4, 4}).SetTrigger(true);
    z.Add<ZoneCounter>();
  }
  for (int i = 0; i < kBodies; ++i) {
    auto& b = e.CreateObject("Box");
    b.GetTransform().SetPosition(BodyPosition(i));
    b.Add<engine::BoxCollider>();
    b.Add<engine::RigidBody>();
  }
}

void BM_Wrapper(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Time::Reset();
    auto e = std::make_unique<engine::Engine>();
    BuildWrapperScene(*e);
    engine::PhysicsWorld::Of(*e).Sync();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) e->Tick(kStep);
    const auto t1 = std::chrono::steady_clock::now();
    gWrapperMicros =
        Best(gWrapperMicros, std::chrono::duration<double, std::micro>(t1 - t0).count() / kSteps);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = gWrapperMicros;
}

BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Wrapper)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gRawMicros > 0 && gWrapperMicros > 0)
    std::printf("physics step, 500 bodies, 20 zones: raw Bullet %.1f us, wrapper %.1f us, ratio %.3f\n",
                gRawMicros, gWrapperMicros, gWrapperMicros / gRawMicros);
  return 0;
}
