// Engine: owns the scene objects, runs the frame, loads scenes.
//
// One frame (Tick):
//   1 time   2 first-frame hooks   3 physics steps (hooks, world step, contacts)
//   4 input  5 OnFrame, scheduled calls, routines   6 animation, navigation
//   7 OnLateFrame   8 GUI passes, render   9 releases, scene swap
//   10 main-thread queue, HTTP, host answers
// Services (physics, rendering, UI, audio...) plug in as EngineSystems.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/class_cast.h"
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within each stage.
  virtual int Priority() const { return 0; }
  virtual void PhysicsStep(float /*step*/) {}  // after the components' OnPhysicsStep
  virtual void ProcessInput() {}                // stage 4, after the key state moved on
  virtual void AfterFrame(float /*gameDelta*/) {}  // stage 6
  virtual void BeginGui() {}                    // stage 8, before the components' OnGuiPass
  virtual void EndGui() {}                      // stage 8, after it
  virtual void Render() {}                      // stage 8
  virtual void EndOfFrame() {}                  // stage 9, after releases
  virtual void Pump() {}                        // stage 10
  virtual void SceneUnloading() {}              // before the old scene's objects go
  virtual void SceneBuilt() {}                  // after a scene's builder ran, before it wakes
  virtual void ObjectReleased(SceneObject&) {}  // just before the memory goes
};

// Sees each frame from outside the scene (the run recorder, a replay).
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before stage 1; a replay puts the recorded frame length in realDelta.
  virtual void FrameStarting(float& /*realDelta*/) {}
  // After stage 10.
  virtual void FrameEnded() {}
  // A scene about to load at once from outside any frame (start-up, a
  // driver between frames).
  virtual void SceneLoadingNow(const std::string& /*canonical*/) {}
  // A scene load requested from outside any frame, for the end of the next.
  virtual void SceneRequested(const std::string& /*canonical*/) {}
  // The old scene is about to go (a load at once or at the end of a frame).
  virtual void SceneUnloading() {}
};

// A builder of an object tree; returns the tree's root.
using Template = std::function<SceneObject&(Engine&)>;
using SceneBuilder = std::function<void(Engine&)>;

class SceneRegistry {
 public:
  void Register(const std::string& name, SceneBuilder builder);
  void Alias(const std::string& alias, const std::string& target);
  void SetBuildOrder(std::vector<std::string> names);
  const std::vector<std::string>& BuildOrder() const { return buildOrder_; }
  // The registered name that name (or alias) stands for.
  std::optional<std::string> Resolve(const std::string& name) const;
  const SceneBuilder* Builder(const std::string& canonical) const;
  int BuildIndex(const std::string& canonical) const;  // -1 when not in the build order
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::map<std::string, std::string> aliases_;
  std::vector<std::string> buildOrder_;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code reaches through the static helpers. The most
  // recently constructed engine is current until it is destroyed.
  static Engine& Current();
  static Engine* CurrentOrNull();

  // --- objects ---
  // At run time a component added to an active object wakes at once; inside
  // a build (scene load, Spawn, BeginBuild/EndBuild) waking waits for the end.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Spawn(const Template& tpl);
  void BeginBuild();
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }
  void Remove(SceneObject* object);
  void Remove(Component* component);
  void KeepAcrossScenes(SceneObject* object);

  // --- lookups (active objects, creation order) ---
  // By type they read a per-type index that attaching and releasing keep
  // current, so a lookup costs the components of that type, not the scene.
  template <class T>
  T* FindFirst() const {
    for (const TypeEntry& e : TypeIndex<T>())
      if (Found(e.component, false)) return static_cast<T*>(e.cast);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const TypeEntry& e : TypeIndex<T>())
      if (Found(e.component, false)) out.push_back(static_cast<T*>(e.cast));
    return out;
  }
  // Including inactive objects.
  template <class T>
  std::vector<T*> FindAllIncludingInactive() const {
    std::vector<T*> out;
    for (const TypeEntry& e : TypeIndex<T>())
      if (Found(e.component, true)) out.push_back(static_cast<T*>(e.cast));
    return out;
  }
  SceneObject* FindByName(const std::string& name) const;
  SceneObject* FindByNameIncludingInactive(const std::string& name) const;
  SceneObject* FindByTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllByTag(const std::string& tag) const;
  std::vector<SceneObject*> Roots() const;
  std::vector<SceneObject*> AllObjects() const;  // alive, creation order
  size_t ObjectCount() const;

  // --- messages ---
  // Calls op on every component of an active target that has it; returns how many.
  int Send(SceneObject* target, const std::string& op, const OpArg& arg = {});
  // As Send, but writes the missing-receiver error when nobody took it.
  int SendRequired(SceneObject* target, const std::string& op, const OpArg& arg = {});

  // --- scenes ---
  SceneRegistry& Scenes() { return registry_; }
  // Takes effect at the end of the frame. Unknown names: error line, nothing changes.
  bool LoadScene(const std::string& name);
  bool LoadSceneAt(int buildIndex);
  void ReloadScene();
  // Loads at once (start-up and tests); same rules otherwise.
  bool LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return sceneName_; }
  int SceneBuildIndex() const;
  bool SceneLoadPending() const { return pendingScene_.has_value(); }
  uint64_t SceneLoadCount() const { return sceneLoads_; }

  // --- the frame ---
  void Tick(float realDelta);
  // Ticks n frames of dt seconds each.
  void TickFrames(int n, float dt = 1.0f / 60.0f);
  // Ticks frames of dt until seconds of real (unscaled) time have passed.
  void RunFor(double seconds, float dt = 1.0f / 60.0f);

  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);
  template <class T>
  T* FindSystem() const {
    for (auto* s : systems_)
      if (auto* t = ClassCast<T>(s)) return t;
    return nullptr;
  }
  // Services that the engine should own (destroyed with it, after objects).
  template <class T, class... A>
  T& OwnSystem(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T& r = *p;
    owned_.push_back(std::move(p));
    AddSystem(&r);
    return r;
  }

  void SetFrameObserver(FrameObserver* o) { observer_ = o; }
  FrameObserver* GetFrameObserver() const { return observer_; }
  // Game time waiting for the next physics step (a recording that starts in
  // the middle of a run carries it).
  double PhysicsCarry() const { return physicsAccumulator_; }
  void SetPhysicsCarry(double seconds) { physicsAccumulator_ = seconds; }
  // True while game code runs: from the start of Tick to its end, and
  // during a scene loaded at once.
  bool InFrame() const { return inFrame_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool Headless() const { return headless_; }
  void SetHeadless(bool h) { headless_ = h; }
  // Whether this frame's GUI stage has a pass to run (an active, enabled
  // component with OnGuiPass): a GUI frame nobody draws into can be skipped.
  bool HasGuiPasses();

  // Removes every object (survivors too) and releases them now.
  void Clear();

  // --- used by Component and SceneObject ---
  void Schedule(Component* c, const std::string& op, double delay, double interval);
  void CancelScheduled(Component* c, const std::string& op);
  void CancelAllScheduled(Component* c);
  bool IsScheduled(const Component* c, const std::string& op) const;
  void StartRoutine(Component* c, Routine r);
  void StopRoutines(Component* c);
  // Runs a hook, containing any exception (logged with object and component).
  template <class F>
  void Guard(Component* c, const char* hook, F&& f);

 private:
  friend class SceneObject;
  friend class Component;

  struct Scheduled {
    Ref<Component> target;
    std::string op;
    double due;
    double interval;
    uint64_t seq;
  };
  struct RoutineSlot {
    Ref<Component> owner;
    Routine::Handle handle;
    WaitRequest wait;
    double startGame = 0;
    double startReal = 0;
    int64_t startFrame = 0;
  };

  // One per type that was ever looked up: its components (dead ones until
  // the end of the frame), each with its pointer as that type.
  struct TypeEntry {
    Component* component;
    void* cast;
  };
  using TypeMatcher = void* (*)(Component*);
  struct TypeIndexData {
    TypeMatcher match = nullptr;
    std::vector<TypeEntry> entries;
    bool unsorted = false;
    bool purge = false;
  };
  // What a walk of the live objects would find.
  static bool Found(const Component* c, bool includeInactive) {
    return c->IsAlive() && c->object_->IsAlive() && (includeInactive || c->object_->ActiveInHierarchy());
  }
  static size_t NewTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NewTypeSlot();
    return slot;
  }
  template <class T>
  const std::vector<TypeEntry>& TypeIndex() const {
    return IndexFor(TypeSlot<T>(), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
  }
  const std::vector<TypeEntry>& IndexFor(size_t slot, TypeMatcher match) const;
  const std::vector<size_t>& SlotsOf(Component* c) const;
  void IndexAttached(Component* c);
  void IndexPurge();

  // Objects by tag (all but "Untagged"), in creation order once sorted.
  struct TagList {
    std::vector<SceneObject*> objects;
    bool unsorted = false;
  };
  void TagChanged(SceneObject* o, const std::string& from);
  const std::vector<SceneObject*>* Tagged(const std::string& tag) const;

  void Register(SceneObject* o);
  void OnComponentAttached(Component* c);
  void Wake(Component* c);
  void ObjectActivated(SceneObject* o);
  void ObjectDeactivated(SceneObject* o);
  void ComponentEnabledChanged(Component* c);
  void MarkRemoved(SceneObject* o);
  void ReleaseRemoved();
  void DoSceneSwap(const std::string& canonical);
  void RunPhase(int phase);
  template <void (Component::*Hook)()>
  void CallHooks(Component* const* from, Component* const* to, const char* name);
  void PreparePhases();
  void MergeAdded();
  void SweepPhases();
  // Brings the component's entries in the hook lists up to date with what
  // it is now (alive, enabled, active, first frame done).
  void RefreshHooks(Component* c);
  // Whether the component's hook of that phase should run now.
  static bool HookRuns(const Component* c, int phase);
  void DropHooks(Component* c);
  void RunFirstFrames();
  void RunScheduled();
  void RunRoutines();
  void ResumeRoutine(RoutineSlot& slot);
  void SweepStoppedRoutines();
  void LogHookError(Component* c, const char* hook, const std::string& what);
  // The services as they stand when a walk starts (a service may create
  // another inside its own hook): a copy into a buffer kept for the next
  // walk at the same depth, so a frame's walks allocate nothing.
  class SystemsWalk {
   public:
    explicit SystemsWalk(const Engine& e);
    ~SystemsWalk() { --engine_.walkDepth_; }
    SystemsWalk(const SystemsWalk&) = delete;
    SystemsWalk& operator=(const SystemsWalk&) = delete;
    EngineSystem* const* begin() const { return begin_; }
    EngineSystem* const* end() const { return end_; }

   private:
    const Engine& engine_;
    EngineSystem* const* begin_;
    EngineSystem* const* end_;
  };
  SystemsWalk SystemsSnapshot() const { return SystemsWalk(*this); }

  std::vector<std::unique_ptr<SceneObject>> objects_;
  mutable std::vector<std::unique_ptr<TypeIndexData>> typeIndex_;  // by slot
  // Which indexes a class belongs to, worked out once per class.
  mutable std::unordered_map<const std::type_info*, std::vector<size_t>> slotsByClass_;
  bool indexPurge_ = false;
  mutable std::unordered_map<std::string, TagList> tags_;
  // Per phase, the components with that hook in run order. calls mirrors
  // members entry for entry: the component while its hook should run, a
  // stand-in with empty hooks while not, so the loop calls every entry with
  // no test of its own. Members that were released read null until the
  // next sweep; the lists change shape only between hook loops.
  struct PhaseList {
    std::vector<Component*> members;
    std::vector<Component*> calls;
    bool holes = false;
  };
  PhaseList phase_[5];
  int hookLoops_ = 0;  // hook loops running (a hook may tick a frame of its own)
  std::vector<Component*> added_;
  bool phaseDirty_ = false;
  std::vector<Component*> pendingWake_;
  std::vector<Component*> firstFrame_;
  std::vector<SceneObject*> removedObjects_;
  std::vector<Component*> removedComponents_;
  std::vector<Scheduled> scheduled_;
  std::vector<RoutineSlot> routines_;
  std::vector<EngineSystem*> systems_;
  mutable std::deque<std::vector<EngineSystem*>> walkBuffers_;  // by depth
  mutable size_t walkDepth_ = 0;
  std::vector<std::unique_ptr<EngineSystem>> owned_;
  SceneRegistry registry_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  uint64_t sceneLoads_ = 0;
  int buildDepth_ = 0;
  uint64_t nextSeq_ = 1;
  double physicsAccumulator_ = 0;
  bool quitRequested_ = false;
  FrameObserver* observer_ = nullptr;
  bool inFrame_ = false;
  bool headless_ = true;
  bool clearing_ = false;
  Engine* previous_ = nullptr;
};

template <class F>
void Engine::Guard(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookError(c, hook, e.what());
  } catch (...) {
    LogHookError(c, hook, "unknown exception");
  }
}

// --- helpers in the game's own words; all act on Engine::Current() ---
inline SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
  return Engine::Current().CreateObject(std::move(name), parent);
}
inline SceneObject& Spawn(const Template& t) { return Engine::Current().Spawn(t); }
inline void Remove(SceneObject* o) { Engine::Current().Remove(o); }
inline void Remove(Component* c) { Engine::Current().Remove(c); }
inline void KeepAcrossScenes(SceneObject* o) { Engine::Current().KeepAcrossScenes(o); }
template <class T>
T* FindFirst() {
  return Engine::Current().FindFirst<T>();
}
template <class T>
std::vector<T*> FindAll() {
  return Engine::Current().FindAll<T>();
}
inline SceneObject* FindByName(const std::string& n) { return Engine::Current().FindByName(n); }
inline SceneObject* FindByTag(const std::string& t) { return Engine::Current().FindByTag(t); }
inline int Send(SceneObject* o, const std::string& op, const OpArg& arg = {}) {
  return Engine::Current().Send(o, op, arg);
}
inline int SendRequired(SceneObject* o, const std::string& op, const OpArg& arg = {}) {
  return Engine::Current().SendRequired(o, op, arg);
}

}  // namespace engine
