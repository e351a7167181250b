// Cost of advancing 1,000 animation controllers for one frame.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using namespace engine;

// A passenger: Idle / Walk (looping, legs and body) / Sit, driven by a float
// "Speed" and a bool "Sit", as the boarding scenes use them.
std::shared_ptr<AnimationGraph> PassengerGraph() {
  auto idle = std::make_shared<AnimationClip>("Idle");
  idle->loop = true;
  idle->AnimatePosition("Body", {{0, {0, 1, 0}}, {1, {0, 1.02f, 0}}, {2, {0, 1, 0}}});
  auto walk = std::make_shared<AnimationClip>("Walk");
  walk->loop = true;
  walk->AnimateRotation("Body/LegL", {{0, {30, 0, 0}}, {0.5f, {-30, 0, 0}}, {1, {30, 0, 0}}});
  walk->AnimateRotation("Body/LegR", {{0, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {-30, 0, 0}}});
  walk->AnimatePosition("Body", {{0, {0, 1, 0}}, {0.25f, {0, 1.05f, 0}}, {0.5f, {0, 1, 0}},
                                 {0.75f, {0, 1.05f, 0}}, {1, {0, 1, 0}}});
  walk->AddEvent(0.5f, "Step");
  auto sit = std::make_shared<AnimationClip>("Sit");
  sit->AnimatePosition("Body", {{0, {0, 1, 0}}, {0.6f, {0, 0.6f, 0}}});
  sit->AnimateRotation("Body/LegL", {{0, {0, 0, 0}}, {0.6f, {-90, 0, 0}}});
  sit->AnimateRotation("Body/LegR", {{0, {0, 0, 0}}, {0.6f, {-90, 0, 0}}});
  auto g = std::make_shared<AnimationGraph>("Passenger");
  g->AddFloat("Speed").AddBool("Sit");
  auto& l = g->AddLayer("Base");
  l.AddState("Idle", idle);
  l.AddState("Walk", walk);
  l.AddState("Sit", sit);
  l.AddTransition("Idle", "Walk").WhenGreater("Speed", 0.1f).Blend(0.2f);
  l.AddTransition("Walk", "Idle").WhenLess("Speed", 0.1f).Blend(0.2f);
  l.AddTransition("*", "Sit").WhenTrue("Sit").Blend(0.25f);
  l.AddTransition("Sit", "Idle").WhenFalse("Sit").Blend(0.25f);
  return g;
}

// Takes the walk clip's "Step" event, as a footstep sound would.
struct Footsteps : Component {
  int steps = 0;
  void Step() { ++steps; }
  const Operations* GetOperations() const override {
    static const OpTable<Footsteps> ops{{"Step", &Footsteps::Step}};
    return &ops;
  }
};

void BM_Controllers1000(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  auto graph = PassengerGraph();
  std::vector<AnimationController*> cs;
  for (int i = 0; i < 1000; ++i) {
    auto& o = engine.CreateObject("Passenger");
    auto& body = engine.CreateObject("Body", &o);
    engine.CreateObject("LegL", &body);
    engine.CreateObject("LegR", &body);
    o.Add<Footsteps>();
    auto& c = o.Add<AnimationController>(graph);
    c.SetFloat("Speed", i % 3 ? 1.5f : 0.0f);
    cs.push_back(&c);
  }
  AnimationSystem& anim = AnimationSystem::Of(engine);
  int frame = 0;
  for (auto _ : state) {
    // Every second some passengers sit down or stand up, so blends keep happening.
    if (++frame % 60 == 0)
      for (int i = frame / 60 % 10; i < 1000; i += 10) cs[i]->SetBool("Sit", !cs[i]->GetBool("Sit"));
    anim.AfterFrame(1.0f / 60.0f);
  }
  state.counters["controllers"] = static_cast<double>(anim.ControllerCount());
}
BENCHMARK(BM_Controllers1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
