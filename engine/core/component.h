// Component: the unit of behaviour on a scene object.
//
// Override the hooks you need (as public members). The engine calls them in
// a deterministic order: per-class ExecutionOrder(), then creation order.
// Hooks of components on inactive objects, or disabled components, are not
// called (except OnCreated, which waits for the first activation).
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Contact;

enum HookBits : uint32_t {
  kHookFirstFrame = 1u << 0,
  kHookFrame = 1u << 1,
  kHookLateFrame = 1u << 2,
  kHookPhysicsStep = 1u << 3,
  kHookGuiPass = 1u << 4,
};

// "Kestro::KestroSdk" -> "Kestro.KestroSdk": the full name used in logs and
// class registries.
std::string FullTypeName(const std::type_info& t);
template <class T>
std::string FullTypeNameOf() {
  return FullTypeName(typeid(T));
}
// The last part of the full name ("KestroSdk").
std::string ShortTypeName(const std::type_info& t);

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // Lower runs earlier in every phase; the same value keeps creation order.
  virtual int ExecutionOrder() const { return 0; }
  virtual const Operations* GetOperations() const { return nullptr; }
  // Full class name, e.g. "GamePlayController" or "Kestro.KestroSdk".
  std::string TypeName() const { return FullTypeName(typeid(*this)); }

  // --- lifecycle hooks ---
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnGuiPass() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  // --- contact hooks (called by the physics service) ---
  virtual void OnTriggerEntered(Collider&) {}
  virtual void OnTriggerExited(Collider&) {}
  virtual void OnCollisionStarted(Contact&) {}
  virtual void OnCollisionEnded(Contact&) {}

  // --- operations by name ---
  // Calls a named operation of this component; false when it has none.
  bool Call(const std::string& op, const OpArg& arg = {});
  // Runs op after delay seconds of game time (and then every interval
  // seconds when interval > 0). Survives deactivation; dropped on removal.
  void Schedule(const std::string& op, float delay, float interval = 0.0f);
  void CancelScheduled(const std::string& op);
  void CancelAllScheduled();
  bool IsScheduled(const std::string& op) const;

  // --- waiting routines ---
  void StartRoutine(Routine routine);
  void StopRoutines();

  // --- conveniences that read like the game's own descriptions ---
  template <class T>
  T* Get() const;

  uint32_t HookMask() const { return hookMask_; }
  uint64_t CreationSeq() const { return seq_; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  // Mirrors the object's ActiveInHierarchy(), so the frame's hook loops
  // read only the component's own memory.
  bool objectActive_ = true;
  bool created_ = false;       // OnCreated ran
  bool enabledCalled_ = false;  // OnEnabled ran without a matching OnDisabled
  bool firstFrameDone_ = false;
  bool firstFramePending_ = false;
  uint32_t hookMask_ = 0;
  int32_t phaseSlot_[5] = {-1, -1, -1, -1, -1};  // index in each phase's hook list
  int order_ = 0;
  uint64_t seq_ = 0;
};

// Which hooks a class overrides, so the engine only walks components that
// have something to do in a phase.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), decltype(&Component::OnFirstFrame)>)
    m |= kHookFirstFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>)
    m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), decltype(&Component::OnLateFrame)>)
    m |= kHookLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
    m |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnGuiPass), decltype(&Component::OnGuiPass)>)
    m |= kHookGuiPass;
  return m;
}

}  // namespace engine
