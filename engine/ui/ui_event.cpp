/*
 * Keeps an ordered list of bindings and calls them when an element raises its event. Each Add
 * fills one kind of target, and Invoke picks the call by testing callback, component and object in
 * that order. Callbacks and component operations run under Engine::Guard, while an object target
 * goes through SendRequired.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void UiEvent::Add(Component* target, std::string op) {
  UiBinding b;
  b.component = target;
  b.op = std::move(op);
  bindings_.push_back(std::move(b));
}
void UiEvent::Add(Component* target, std::string op, OpArg boundArg) {
  Add(target, std::move(op));
  // The shorter Add has just pushed this binding, so back() is the one to complete.
  bindings_.back().boundArg = std::move(boundArg);
}
void UiEvent::Add(SceneObject* target, std::string op) {
  UiBinding b;
  b.object = target;
  b.op = std::move(op);
  bindings_.push_back(std::move(b));
}
void UiEvent::Add(SceneObject* target, std::string op, OpArg boundArg) {
  Add(target, std::move(op));
  bindings_.back().boundArg = std::move(boundArg);
}
void UiEvent::Add(std::function<void(const OpArg&)> callback) {
  UiBinding b;
  b.callback = std::move(callback);
  bindings_.push_back(std::move(b));
}
void UiEvent::Add(std::function<void()> callback) {
  Add(std::function<void(const OpArg&)>([cb = std::move(callback)](const OpArg&) { cb(); }));
}

void UiEvent::Invoke(Component& source, const OpArg& value) const {
  // A binding may change this list (a click that rebuilds its own screen),
  // so walk a copy.
  const std::vector<UiBinding> bindings = bindings_;
  Engine& engine = source.GetEngine();
  for (const UiBinding& b : bindings) {
    // An empty OpArg{} that was bound still counts as set, so it replaces the event's value.
    const OpArg& arg = b.boundArg ? *b.boundArg : value;
    if (b.callback) {
      engine.Guard(&source, "UI event", [&] { b.callback(arg); });
    } else if (b.component.Raw()) {
      // Raw() tells which kind was bound; Get() must be checked separately, as it gives null for a
      // removed target.
      Component* target = b.component.Get();
      if (!target) continue;  // removed since it was bound
      const Operations* ops = target->GetOperations();
      if (!ops || !ops->Has(b.op)) {
        Log::Error("UI event of \"" + source.Object().Name() + "\": " + target->TypeName() +
                   " has no operation \"" + b.op + "\"");
        continue;
      }
      engine.Guard(target, b.op.c_str(), [&] { ops->Invoke(*target, b.op, arg); });
    } else if (b.object.Raw()) {
      SceneObject* target = b.object.Get();
      if (!target) continue;
      engine.SendRequired(target, b.op, arg);
    }
  }
}

}  // namespace engine
