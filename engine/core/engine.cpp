// The engine's life and the frame itself: Tick runs the stages in the order
// engine.h lists, each of which lives in a file of its own (objects,
// lookups, messages, scenes, hooks, scheduling, routines).
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using namespace detail;

namespace {
Engine* gCurrent = nullptr;
}  // namespace


Engine::Engine() {
  // The engine that was current before comes back when this one is destroyed. Time and Input are
  // static, so a new engine resets them.
  previous_ = gCurrent;
  gCurrent = this;
  Time::Reset();
  Input::Reset();
}

Engine::~Engine() {
  // Clear comes first because it runs OnDisabled and OnDestroyed, which may still reach the
  // services and Engine::Current(). The owned services go only after that.
  Clear();
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  systems_.clear();
  owned_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::Clear() {
  clearing_ = true;
  for (SceneObject* r : Roots()) Remove(r);
  ReleaseRemoved();
  scheduled_.clear();
  clearing_ = false;
}


void Engine::LogHookError(Component* c, const char* hook, const std::string& what) {
  std::string obj = c->object_ ? c->object_->Name() : "?";
  Log::Error("Exception in " + std::string(hook) + " of " + c->TypeName() + " on \"" + obj +
             "\": " + what);
}

Engine::SystemsWalk::SystemsWalk(const Engine& e) : engine_(e) {
  if (e.walkBuffers_.size() <= e.walkDepth_) e.walkBuffers_.emplace_back();
  // walkBuffers_ is a deque, so adding a buffer for a deeper walk leaves the outer walk's pointers
  // valid: a walk inside a service hook takes buffer 1 while the outer one still reads buffer 0.
  std::vector<EngineSystem*>& copy = e.walkBuffers_[e.walkDepth_++];
  copy.assign(e.systems_.begin(), e.systems_.end());
  begin_ = copy.data();
  end_ = copy.data() + copy.size();
}

void Engine::AddSystem(EngineSystem* s) {
  systems_.push_back(s);
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Priority() < b->Priority(); });
}

void Engine::RemoveSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::Tick(float realDelta) {
  inFrame_ = true;
  if (observer_) observer_->FrameStarting(realDelta);
  // A two-second stall counts as a third of a second, a negative length as zero.
  realDelta = std::clamp(realDelta, 0.0f, 1.0f / 3.0f);
  // A negative scale counts as zero. At scale 0 game time stands still while realTime goes on.
  const float gameDelta = realDelta * std::max(0.0f, Time::scale);
  Time::realDelta = realDelta;
  Time::delta = gameDelta;
  Time::realTime += realDelta;
  Time::gameTime += gameDelta;
  Time::frame += 1;

  RunFirstFrames();

  physicsAccumulator_ += gameDelta;
  int steps = 0;
  // From an empty carry and with a fixed step of 0.02, a game delta of 0.05 runs two steps and
  // leaves about 0.01 for the next frame. The 1e-9 keeps rounding from delaying a step that is
  // due.
  while (physicsAccumulator_ + 1e-9 >= Time::fixedStep) {
    physicsAccumulator_ -= Time::fixedStep;
    if (++steps > kMaxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // too far behind: drop the backlog rather than freeze
      break;
    }
    Time::inPhysicsStep = true;
    // Hooks that read Time::delta see the step length here; the frame's own delta is put back
    // after the step.
    Time::delta = Time::fixedStep;
    RunPhase(kPhysicsPhase);
    for (EngineSystem* s : SystemsSnapshot()) s->PhysicsStep(Time::fixedStep);
    Time::inPhysicsStep = false;
    Time::delta = gameDelta;
  }

  Input::BeginFrame();
  for (EngineSystem* s : SystemsSnapshot()) s->ProcessInput();

  RunPhase(kFramePhase);
  RunScheduled();
  RunRoutines();

  for (EngineSystem* s : SystemsSnapshot()) s->AfterFrame(gameDelta);

  RunPhase(kLatePhase);

  for (EngineSystem* s : SystemsSnapshot()) s->BeginGui();
  RunPhase(kGuiPhase);
  for (EngineSystem* s : SystemsSnapshot()) s->EndGui();
  for (EngineSystem* s : SystemsSnapshot()) s->Render();

  ReleaseRemoved();
  for (EngineSystem* s : SystemsSnapshot()) s->EndOfFrame();
  if (pendingScene_) {
    // A copy: the swap clears pendingScene_ before it records the new name.
    const std::string next = *pendingScene_;
    DoSceneSwap(next);
  }

  for (EngineSystem* s : SystemsSnapshot()) s->Pump();
  inFrame_ = false;
  if (observer_) observer_->FrameEnded();
}

void Engine::TickFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Tick(dt);
}

void Engine::RunFor(double seconds, float dt) {
  // The 1e-9 avoids an extra tick from rounding: RunFor(1.0, 0.25) ticks four times. Tick caps dt
  // at a third of a second, so RunFor(1.0, 0.5) takes three ticks, not two.
  const double end = Time::realTime + seconds - 1e-9;
  while (Time::realTime < end) Tick(dt);
}

}  // namespace engine
