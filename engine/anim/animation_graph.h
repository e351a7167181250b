// AnimationGraph: the asset an AnimationController runs. Parameters, layers
// of named states (each plays a clip at a speed) and transitions.
//
//   auto g = std::make_shared<AnimationGraph>("Door");
//   g->AddBool("DoorOpen");
//   auto& base = g->AddLayer("Base");
//   base.AddState("Closed", closedClip);
//   base.AddState("Open", openClip);
//   base.AddTransition("Closed", "Open").WhenTrue("DoorOpen").Blend(0.1f);
//   base.AddTransition("", "Hit").WhenTrigger("Hit");   // "" = from any state
//   base.AddTransition("Open", "Finished").AtExitTime(1.0f);
//
// A transition fires when all its conditions hold and, with an exit time,
// once the state's normalized time has reached it. One without conditions
// and without exit time waits for the end of its state (exit time 1).
// Duration 0 switches at once; otherwise the new state blends in from the
// pose held when it started. One transition per layer per frame; the first
// that fits wins, any-state transitions first. A trigger is consumed by the
// transition that used it. A state without a clip lasts one second.
//
// JSON form:
//   {"name": "Door",
//    "parameters": [{"name": "DoorOpen", "type": "bool", "default": false}],
//    "clips": [ ...clips as in animation_clip.h... ],
//    "layers": [{"name": "Base", "entry": "Closed",
//      "states": [{"name": "Closed", "clip": "DoorClosed", "speed": 1}],
//      "transitions": [{"from": "Closed", "to": "Open", "duration": 0.1,
//        "exitTime": 0.9, "conditions": [
//          {"parameter": "DoorOpen", "is": true},
//          {"parameter": "Speed", "greater": 0.1},
//          {"parameter": "Speed", "less": 2}, {"parameter": "Seat", "equals": 3},
//          {"parameter": "Hit"}]}]}]}
// "from": "*" or absent = any state. A state's "clip" names an entry of
// "clips" or a clip resource.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimParamType { Bool, Float, Int, Trigger };
std::string_view EnumName(AnimParamType t);

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers 0/1, ints whole numbers
};

enum class AnimConditionKind { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, Trigger };

struct AnimCondition {
  std::string parameter;
  AnimConditionKind kind = AnimConditionKind::IsTrue;
  float threshold = 0;
};

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
};

struct AnimTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimCondition> conditions;
  std::optional<float> exitTime;  // normalized time of the source state
  float duration = 0;             // seconds of blend
  bool toSelf = false;            // any-state transitions may restart their own target

  AnimTransition& WhenTrue(const std::string& p);
  AnimTransition& WhenFalse(const std::string& p);
  AnimTransition& WhenGreater(const std::string& p, float v);
  AnimTransition& WhenLess(const std::string& p, float v);
  AnimTransition& WhenEquals(const std::string& p, int v);
  AnimTransition& WhenTrigger(const std::string& p);
  AnimTransition& AtExitTime(float normalized);
  AnimTransition& Blend(float seconds);
};

struct AnimLayer {
  std::string name;
  std::string entry;  // empty: the first state
  float weight = 1;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;

  AnimState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr,
                      float speed = 1);
  AnimTransition& AddTransition(const std::string& from, const std::string& to);
  int StateIndex(const std::string& name) const;  // -1 when unknown
  int EntryIndex() const;
};

class AnimationGraph {
 public:
  AnimationGraph() = default;
  explicit AnimationGraph(std::string n) : name(std::move(n)) {}

  AnimationGraph& AddBool(const std::string& n, bool def = false);
  AnimationGraph& AddFloat(const std::string& n, float def = 0);
  AnimationGraph& AddInt(const std::string& n, int def = 0);
  AnimationGraph& AddTrigger(const std::string& n);
  AnimLayer& AddLayer(const std::string& n);
  int ParameterIndex(const std::string& n) const;  // -1 when unknown

  // Names that do not resolve (entry or transition states, condition
  // parameters); empty when the graph is sound.
  std::vector<std::string> Problems() const;

  static std::shared_ptr<AnimationGraph> FromJson(const nlohmann::json& j, std::string* error);
  // From a resource; missing or malformed: nullptr and one error line.
  static std::shared_ptr<AnimationGraph> Load(const std::string& resourceName);

  std::string name;
  std::vector<AnimParameter> parameters;
  std::vector<AnimLayer> layers;
};

}  // namespace engine
