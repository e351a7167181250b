/*
 * Plays an AnimationGraph on an object: each layer runs one state at a time, and parameters set
 * from outside decide when it moves to another. SetGraph resets the parameter values and layer
 * runs, and Build then binds clips to the object and resolves names to indices, once the component
 * is awake or at the latest on the first Advance. Each Advance moves a layer's time on, fires the
 * events passed, takes at most one transition and applies the resulting pose. Enabling and
 * disabling add and remove the component at the AnimationSystem.
 */
#include "engine/anim/animation_controller.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

// The service is created with the first component, while objects are being
// built, rather than in a hook that may run while the engine walks its services.
AnimationController::AnimationController() {
  // Without a current engine nothing is created here; OnEnabled asks for the system again through
  // its own engine.
  if (Engine* e = Engine::CurrentOrNull()) AnimationSystem::Of(*e);
}

AnimationController::AnimationController(std::shared_ptr<const AnimationGraph> graph)
    : AnimationController() {
  SetGraph(std::move(graph));
}

void AnimationController::SetGraph(std::shared_ptr<const AnimationGraph> graph) {
  // Called from an event during Advance, a swap would pull the graph and runs away from under the
  // layer loop. The graph is parked instead and set when the loop is done; if several are set, the
  // last one counts.
  if (advancing_) {
    pending_ = std::move(graph);
    hasPending_ = true;
    return;
  }
  graph_ = std::move(graph);
  // Everything below is indexed by, or points into, the old graph, so it all goes together.
  values_.clear();
  runs_.clear();
  bindings_.clear();
  transitions_.clear();
  built_ = false;
  if (!graph_) return;
  for (const auto& p : graph_->parameters) values_.push_back(p.defaultValue);
  for (const auto& l : graph_->layers) {
    LayerRun run;
    // Runs exist before Build does, so Play can already choose a state on a component that is not
    // awake yet.
    run.state = l.EntryIndex();
    runs_.push_back(run);
  }
  if (awake_) Build();  // already awake: bind to the object now
}

void AnimationController::Build() {
  built_ = true;
  if (!graph_) return;
  const std::string owner = "AnimationController on '" + Object().Name() + "'";
  // The logged_ set keeps a rebuild from repeating a problem it has already reported.
  for (const std::string& p : graph_->Problems())
    if (logged_.insert("problem:" + p).second)
      Log::Warning(owner + ": graph '" + graph_->name + "' " + p);
  // Both tables run parallel to the graph: bindings_ by layer and state, transitions_ by layer.
  bindings_.assign(graph_->layers.size(), {});
  transitions_.assign(graph_->layers.size(), {});
  for (size_t li = 0; li < graph_->layers.size(); ++li) {
    const AnimLayer& l = graph_->layers[li];
    bindings_[li].resize(l.states.size());
    for (size_t si = 0; si < l.states.size(); ++si)
      bindings_[li][si].Bind(l.states[si].clip, Object(), owner);
    // Any-state transitions first, then the rest, each in graph order.
    for (int pass = 0; pass < 2; ++pass)
      for (const AnimTransition& t : l.transitions) {
        if (t.from.empty() != (pass == 0)) continue;
        // A from of -1 stands for any state. The stored pointer reaches into graph_, which stays
        // owned until SetGraph clears this table.
        ResolvedTransition r{&t, t.from.empty() ? -1 : l.StateIndex(t.from), l.StateIndex(t.to), {}};
        // A transition naming a state the layer lacks is dropped; otherwise an unresolved from
        // would be -1 too and pass for any state.
        if (r.to < 0 || (!t.from.empty() && r.from < 0)) continue;
        // params[i] belongs to conditions[i]. An unknown parameter stays as -1, which later makes
        // its condition fail.
        for (const auto& c : t.conditions) r.params.push_back(graph_->ParameterIndex(c.parameter));
        transitions_[li].push_back(std::move(r));
      }
  }
}

// Puts each layer back at time 0 of its entry state; parameter values are kept.
void AnimationController::Restart() {
  if (!graph_) return;
  for (size_t li = 0; li < runs_.size(); ++li) {
    runs_[li] = LayerRun{};
    runs_[li].state = graph_->layers[li].EntryIndex();
  }
}

void AnimationController::Unknown(const std::string& what, const std::string& name) const {
  // One line per kind and name, so a bad name used every frame does not flood the log.
  if (!logged_.insert(what + ":" + name).second) return;
  std::string obj = IsAlive() ? Object().Name() : std::string("?");
  Log::Warning("AnimationController on '" + obj + "': unknown " + what + " '" + name + "'");
}

// Returns -1 without a graph or for an unknown name, so callers test the index before touching
// values_.
int AnimationController::Param(const std::string& name, const char* verb) const {
  int i = graph_ ? graph_->ParameterIndex(name) : -1;
  if (i < 0) Unknown(verb, name);
  return i;
}

bool AnimationController::HasParameter(const std::string& name) const {
  // Asks the graph directly rather than through Param, so probing for a name logs nothing.
  return graph_ && graph_->ParameterIndex(name) >= 0;
}

bool AnimationController::GetBool(const std::string& name) const {
  int i = Param(name, "parameter");
  // Values of every type are stored as floats, and the getters do not check the type: any nonzero
  // value reads as true.
  return i >= 0 && values_[i] != 0;
}
float AnimationController::GetFloat(const std::string& name) const {
  int i = Param(name, "parameter");
  return i >= 0 ? values_[i] : 0.0f;
}
int AnimationController::GetInt(const std::string& name) const {
  int i = Param(name, "parameter");
  // Rounds to the nearest integer, so a stored 2.6 reads as 3.
  return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}

// A parameter of another type is left alone, with one line per name.
bool AnimationController::TypeFits(int index, AnimParamType want) const {
  // Needs a valid index from Param, which also implies that a graph is set.
  AnimParamType have = graph_->parameters[index].type;
  if (have == want) return true;
  const std::string& name = graph_->parameters[index].name;
  if (logged_.insert("type:" + name).second)
    Log::Warning("AnimationController on '" + Object().Name() + "': parameter '" + name +
                 "' is a " + std::string(EnumName(have)) + ", not a " +
                 std::string(EnumName(want)));
  return false;
}

void AnimationController::SetBool(const std::string& name, bool v) {
  int i = Param(name, "parameter");
  if (i < 0) return;
  if (!TypeFits(i, AnimParamType::Bool)) return;
  values_[i] = v ? 1.0f : 0.0f;
}
void AnimationController::SetFloat(const std::string& name, float v) {
  int i = Param(name, "parameter");
  if (i < 0) return;
  if (!TypeFits(i, AnimParamType::Float)) return;
  values_[i] = v;
}
void AnimationController::SetInt(const std::string& name, int v) {
  int i = Param(name, "parameter");
  if (i < 0) return;
  if (!TypeFits(i, AnimParamType::Int)) return;
  values_[i] = static_cast<float>(v);
}
void AnimationController::SetTrigger(const std::string& name) {
  int i = Param(name, "parameter");
  if (i < 0) return;
  if (!TypeFits(i, AnimParamType::Trigger)) return;
  // Stays at 1 until a transition that tests it is taken, or until it is reset.
  values_[i] = 1;
}
void AnimationController::ResetTrigger(const std::string& name) {
  int i = Param(name, "parameter");
  if (i < 0) return;
  if (!TypeFits(i, AnimParamType::Trigger)) return;
  values_[i] = 0;
}

void AnimationController::ResetParameters() {
  if (!graph_) return;
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = graph_->parameters[i].defaultValue;
}

int AnimationController::LayerCount() const {
  return graph_ ? static_cast<int>(graph_->layers.size()) : 0;
}

float AnimationController::StateLength(int layer, int state) const {
  const AnimState& s = graph_->layers[layer].states[state];
  float len = s.clip ? s.clip->Length() : 1.0f;
  // Callers divide by this length, so a state without a clip, or with one of zero length, counts
  // as one second long.
  return len > 0 ? len : 1.0f;
}

AnimStateInfo AnimationController::CurrentState(int layer) const {
  AnimStateInfo info;
  if (!graph_ || layer < 0 || layer >= LayerCount()) {
    Unknown("layer", std::to_string(layer));
    return info;
  }
  const AnimLayer& l = graph_->layers[layer];
  if (l.states.empty()) return info;
  bool active = IsAlive() && Object().ActiveInHierarchy();
  // While the object is inactive the entry state is reported, matching the restart on its next
  // activation.
  int state = active ? runs_[layer].state : l.EntryIndex();
  info.name = l.states[state].name;
  info.length = StateLength(layer, state);
  if (active) {
    // Run time is not wrapped, so the value passes 1: 2.5 seconds into a 2 second clip gives 1.25,
    // the second cycle when looping.
    info.normalizedTime = runs_[layer].time / info.length;
    info.inTransition = runs_[layer].blendDuration > 0;
  }
  return info;
}

bool AnimationController::IsInState(const std::string& state, int layer) const {
  if (!graph_ || layer < 0 || layer >= LayerCount()) return false;
  const AnimLayer& l = graph_->layers[layer];
  if (l.states.empty()) return false;
  bool active = IsAlive() && Object().ActiveInHierarchy();
  return l.states[active ? runs_[layer].state : l.EntryIndex()].name == state;
}

void AnimationController::Play(const std::string& state, int layer, float normalizedTime) {
  if (!graph_ || layer < 0 || layer >= LayerCount()) return Unknown("layer", std::to_string(layer));
  int s = graph_->layers[layer].StateIndex(state);
  if (s < 0) return Unknown("state", state);
  // Cuts over without a blend. The start is a fraction of the state's length: 0.5 in a 2 second
  // state starts at 1 second.
  Enter(layer, s, 0, normalizedTime * StateLength(layer, s));
}

void AnimationController::Enter(int layer, int state, float duration, float time) {
  LayerRun& run = runs_[layer];
  // Must precede the new state's first Apply, since the blend starts from what is held here.
  // Before Build there are no bindings to hold.
  if (duration > 0 && built_) bindings_[layer][state].HoldCurrent();
  run.state = state;
  run.time = time;
  // Marks a start from the beginning, so that events at time 0 fire as well; starting further in
  // skips the earlier ones.
  run.fresh = time <= 0;
  run.blendTime = 0;
  run.blendDuration = duration > 0 ? duration : 0;
}

// Clears only the triggers this transition tests. Values are shared by all layers, so layers
// handled later in the same frame see them cleared.
void AnimationController::Consume(const AnimTransition& t) {
  for (const auto& c : t.conditions)
    if (c.kind == AnimConditionKind::Trigger) {
      int i = graph_->ParameterIndex(c.parameter);
      if (i >= 0) values_[i] = 0;
    }
}

void AnimationController::Advance(float dt) {
  // The advancing_ test makes a nested call, such as one from an event, do nothing.
  if (!graph_ || !IsAlive() || advancing_) return;
  if (!built_) Build();
  advancing_ = true;
  try {
    AdvanceLayers(dt);
  } catch (...) {
    // Cleared before rethrowing; left set, it would block every later Advance and park every later
    // graph.
    advancing_ = false;
    throw;
  }
  advancing_ = false;
  if (hasPending_) {
    // Cleared first, and advancing_ is already false, so this call replaces the graph at once.
    hasPending_ = false;
    SetGraph(std::move(pending_));
  }
}

void AnimationController::AdvanceLayers(float dt) {
  const std::string* owner = nullptr;
  std::string ownerText;
  for (size_t li = 0; li < runs_.size() && li < graph_->layers.size(); ++li) {
    const AnimLayer& layer = graph_->layers[li];
    if (layer.states.empty()) continue;
    LayerRun& run = runs_[li];
    // References and values of the state being played; the transition step below may change
    // run.state, so the pose step looks its binding up afresh.
    const AnimState& st = layer.states[run.state];
    ClipBinding& b = bindings_[li][run.state];
    float len = StateLength(static_cast<int>(li), run.state);
    float prev = run.time;
    run.time += dt * st.speed * speed;
    if (run.blendDuration > 0) {
      // Blends run in plain dt, unaffected by the state's speed or the component's. A duration of
      // 0 means no blend is running.
      run.blendTime += dt;
      if (run.blendTime >= run.blendDuration) run.blendDuration = 0;
    }

    // Events of the clip time that just passed, looping included.
    if (b.Clip() && !b.Clip()->events.empty() && run.time >= prev) {
      if (!owner) {
        ownerText = "AnimationController on '" + Object().Name() + "'";
        owner = &ownerText;
      }
      // A start of -1 lies below time 0, which puts an event at exactly 0 inside the range.
      float from = run.fresh ? -1.0f : prev;
      if (b.Clip()->loop) {
        float clipLen = b.Clip()->Length();
        double cycleFrom = std::floor(std::max(0.0f, prev) / clipLen);
        double cycleTo = std::floor(run.time / clipLen);
        float f = run.fresh ? -1.0f : b.ClipTime(prev);
        // Finishes each completed cycle before the current part. With a 1 second clip going from
        // 0.9 to 2.1, the ranges are 0.9 to 1, a whole cycle, and then the start up to 0.1.
        for (double c = cycleFrom; c < cycleTo; ++c) {
          b.FireEvents(f, clipLen, Object(), *owner);
          f = -1.0f;  // the next cycle starts at time 0 again
          (void)c;
        }
        b.FireEvents(f, b.ClipTime(run.time), Object(), *owner);
      } else {
        // The upper end is held at the length, since a clip that does not loop has no time beyond
        // it while run.time keeps growing.
        b.FireEvents(from, std::min(run.time, len), Object(), *owner);
      }
      if (!IsAlive()) return;  // an event removed us
    }
    run.fresh = false;

    // One transition per layer per frame; the first that fits wins.
    float prevN = prev / len, nowN = run.time / len;
    bool loops = st.clip && st.clip->loop;
    for (const ResolvedTransition& r : transitions_[li]) {
      if (r.from >= 0 && r.from != run.state) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target every frame.
      if (r.from < 0 && r.to == run.state && !r.t->toSelf) continue;
      bool ok = true;
      for (size_t ci = 0; ci < r.t->conditions.size() && ok; ++ci) {
        int pi = r.params[ci];
        // The parameter name was not found in Build, so the condition can never hold.
        if (pi < 0) {
          ok = false;
          break;
        }
        float v = values_[pi];
        const AnimCondition& c = r.t->conditions[ci];
        switch (c.kind) {
          case AnimConditionKind::IsTrue: ok = v != 0; break;
          case AnimConditionKind::IsFalse: ok = v == 0; break;
          case AnimConditionKind::Greater: ok = v > c.threshold; break;
          case AnimConditionKind::Less: ok = v < c.threshold; break;
          // Integers are stored as floats, so both sides are rounded first; 1.4 equals 1 here.
          case AnimConditionKind::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
          case AnimConditionKind::NotEquals: ok = std::lround(v) != std::lround(c.threshold); break;
          case AnimConditionKind::Trigger: ok = v != 0; break;
        }
      }
      if (!ok) continue;
      std::optional<float> exit = r.t->exitTime;
      // With neither conditions nor an exit time, the transition waits for the state to play
      // through once instead of firing immediately.
      if (!exit && r.t->conditions.empty()) exit = 1.0f;
      if (exit) {
        if (loops && *exit < 1.0f) {
          // Once per cycle, when the cycle passes the exit point.
          if (!(std::floor(nowN - *exit) > std::floor(prevN - *exit) || nowN == *exit)) continue;
        } else if (nowN < *exit) {
          // Here the exit point is a minimum: once it is reached, the transition stays open and
          // may fire later when its conditions come true.
          continue;
        }
      }
      // Triggers are used up only by the transition that is taken, not by those merely tested.
      Consume(*r.t);
      Enter(static_cast<int>(li), r.to, r.t->duration, 0);
      break;
    }

    const LayerRun& now = runs_[li];
    ClipBinding& nb = bindings_[li][now.state];
    if (!nb.Bound()) continue;
    // A blend entered this frame starts at weight 0 and grows to 1 as blendTime reaches the
    // duration.
    float w = now.blendDuration > 0 ? now.blendTime / now.blendDuration : 1.0f;
    // A layer below full weight mixes its pose over what the object holds at this moment, so that
    // is captured again on each frame.
    if (w >= 1 && layer.weight < 1) {
      nb.HoldCurrent();
      w = layer.weight;
    }
    nb.Apply(nb.ClipTime(now.time), w);
  }
}

void AnimationController::OnCreated() {
  awake_ = true;
  // Handles a graph given before the component was awake, such as through the constructor.
  if (!built_) Build();
}

void AnimationController::OnEnabled() {
  // Restarts before registering, so the first Advance after reactivation already starts from the
  // entry states.
  if (restartOnEnable_) {
    restartOnEnable_ = false;
    Restart();
  }
  if (!registered_) {
    registered_ = true;
    AnimationSystem::Of(GetEngine()).Add(this);
  }
}

void AnimationController::OnDisabled() {
  // Still enabled here means the object went inactive (or away): the next
  // activation starts over from the entry states.
  if (Enabled()) restartOnEnable_ = true;
  if (registered_) {
    registered_ = false;
    AnimationSystem::Of(GetEngine()).Remove(this);
  }
}

void AnimationController::OnDestroyed() {
  // The flag pairs each Add with one Remove, whether or not OnDisabled ran first.
  if (registered_) {
    registered_ = false;
    AnimationSystem::Of(GetEngine()).Remove(this);
  }
}

}  // namespace engine
