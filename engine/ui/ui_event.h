// UiEvent: what a button press, a toggle change or a text edit calls.
//
// A binding names a target and one of its named operations (the target's
// GetOperations() table), with an optional bound argument, or holds a C++
// callback for screens built in code:
//
//   button.onClick.Add(&screens, "PauseButtonPressed");
//   button.onClick.Add(soundsObject, "ButtonClick");        // like Send()
//   toggle.onValueChanged.Add(&menu, "SetSound");           // gets the new value
//   toggle.onValueChanged.Add(&menu, "SoundON", OpArg{});   // ignores it
//   button.onPointerDown.Add([&](const OpArg&) { held = true; });
//
// Bindings without a bound argument receive the event's value (the toggle's
// bool, the scrollbar's float, the text input's text; nothing for buttons).
// A target that was removed is skipped; an operation the target lacks writes
// an error line naming it. Exceptions from a call are caught and logged like
// those of a hook, so one faulty binding never stops the others.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class SceneObject;

struct UiBinding {
  Ref<Component> component;            // call op on this component, or
  Ref<SceneObject> object;             // send op to every component of this object, or
  std::function<void(const OpArg&)> callback;  // call this
  std::string op;
  std::optional<OpArg> boundArg;       // unset: the event's value is passed
};

class UiEvent {
 public:
  void Add(Component* target, std::string op);
  void Add(Component* target, std::string op, OpArg boundArg);
  void Add(SceneObject* target, std::string op);
  void Add(SceneObject* target, std::string op, OpArg boundArg);
  void Add(std::function<void(const OpArg&)> callback);
  void Add(std::function<void()> callback);
  void Clear() { bindings_.clear(); }
  bool Empty() const { return bindings_.empty(); }
  const std::vector<UiBinding>& Bindings() const { return bindings_; }

  // Calls every binding in the order added. source names the element in
  // error lines (the component that raised the event).
  void Invoke(Component& source, const OpArg& value = {}) const;

 private:
  std::vector<UiBinding> bindings_;
};

}  // namespace engine
