// Scene messages: operations called by name on an object's components.
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

int Engine::Send(SceneObject* target, const std::string& op, const OpArg& arg) {
  if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return 0;
  // Receivers are collected before any of them runs, because an operation may attach components to
  // the target and invalidate a walk over components_.
  std::vector<Component*> comps;
  for (auto& c : target->components_)
    if (c->IsAlive()) comps.push_back(c.get());
  int n = 0;
  for (Component* c : comps) {
    // An earlier receiver may have removed this one; its memory lasts until ReleaseRemoved, so the
    // flag can still be read.
    if (!c->IsAlive()) continue;
    const Operations* ops = c->GetOperations();
    if (!ops || !ops->Has(op)) continue;
    // Counted before the call, so a failing operation still counts as received.
    ++n;
    Guard(c, op.c_str(), [&] { ops->Invoke(*c, op, arg); });
  }
  return n;
}

int Engine::SendRequired(SceneObject* target, const std::string& op, const OpArg& arg) {
  int n = Send(target, op, arg);
  if (n == 0) {
    if (target && target->IsAlive())
      Log::Error("Message \"" + op + "\" has no receiver on \"" + target->Name() + "\"");
    else
      Log::Error("Message \"" + op + "\" has no receiver");
  }
  return n;
}

}  // namespace engine
