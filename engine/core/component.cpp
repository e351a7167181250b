/*
 * Connects a component to its object and engine. Timers and routines are forwarded to the engine
 * together with the component that asked for them, while operations called by name go through the
 * table from GetOperations. The type-name helpers turn C++ class names into dotted ones.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string FullTypeName(const std::type_info& t) {
  int status = 0;
  // The demangler returns malloc memory, hence std::free; if it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                           std::free);
  std::string n = (status == 0 && d) ? d.get() : t.name();
  std::string out;
  for (size_t i = 0; i < n.size(); ++i) {
    // engine::Door becomes engine.Door; the extra step skips the second colon.
    if (n[i] == ':' && i + 1 < n.size() && n[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += n[i];
    }
  }
  return out;
}

std::string ShortTypeName(const std::type_info& t) {
  std::string full = FullTypeName(t);
  auto p = full.rfind('.');
  return p == std::string::npos ? full : full.substr(p + 1);
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the engine is told, so IsActiveAndEnabled already sees the new value during that
  // call.
  enabled_ = on;
  Transform::NoteHierarchyChanged();
  if (IsAlive()) object_->GetEngine().ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  // IsAlive comes first so that object_ is not touched for a dead component.
  return IsAlive() && enabled_ && object_->ActiveInHierarchy();
}

bool Component::Call(const std::string& op, const OpArg& arg) {
  const Operations* ops = GetOperations();
  if (!ops) return false;
  return ops->Invoke(*this, op, arg);
}

void Component::Schedule(const std::string& op, float delay, float interval) {
  GetEngine().Schedule(this, op, delay, interval);
}
void Component::CancelScheduled(const std::string& op) { GetEngine().CancelScheduled(this, op); }
void Component::CancelAllScheduled() { GetEngine().CancelAllScheduled(this); }
bool Component::IsScheduled(const std::string& op) const {
  return GetEngine().IsScheduled(this, op);
}
void Component::StartRoutine(Routine r) { GetEngine().StartRoutine(this, std::move(r)); }
void Component::StopRoutines() { GetEngine().StopRoutines(this); }

}  // namespace engine
