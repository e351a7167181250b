/*
 * Builds animation graphs from chained calls or from JSON and checks that the names inside them
 * resolve. Both routes fill the same plain vectors, in which transitions refer to states and
 * parameters by name. FromJson reads parameters, then clips, then layers, because states look
 * their clips up as they are read, and it runs Problems last. Load adds the resource lookup and
 * the logging around it. The builder calls check nothing themselves, so a graph made in code gets
 * that check only if Problems is called on it.
 */
#include "engine/anim/animation_graph.h"

#include <map>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {

std::string_view EnumName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool: return "Bool";
    case AnimParamType::Float: return "Float";
    case AnimParamType::Int: return "Int";
    case AnimParamType::Trigger: return "Trigger";
  }
  return "Bool";
}

// Like the other When calls this appends, so conditions add up and must all hold: WhenGreater("f",
// 1) and WhenLess("f", 2) together leave the range between them.
AnimTransition& AnimTransition::WhenTrue(const std::string& p) {
  conditions.push_back({p, AnimConditionKind::IsTrue, 0});
  return *this;
}
AnimTransition& AnimTransition::WhenFalse(const std::string& p) {
  conditions.push_back({p, AnimConditionKind::IsFalse, 0});
  return *this;
}
AnimTransition& AnimTransition::WhenGreater(const std::string& p, float v) {
  conditions.push_back({p, AnimConditionKind::Greater, v});
  return *this;
}
AnimTransition& AnimTransition::WhenLess(const std::string& p, float v) {
  conditions.push_back({p, AnimConditionKind::Less, v});
  return *this;
}
// The threshold shares the float field of the other kinds; whole numbers are exact there up to
// 16777216.
AnimTransition& AnimTransition::WhenEquals(const std::string& p, int v) {
  conditions.push_back({p, AnimConditionKind::Equals, static_cast<float>(v)});
  return *this;
}
AnimTransition& AnimTransition::WhenTrigger(const std::string& p) {
  conditions.push_back({p, AnimConditionKind::Trigger, 0});
  return *this;
}
// Counts plays of the source state, not seconds: 0.5 on a 2 s clip is reached after 1 s at speed
// 1.
AnimTransition& AnimTransition::AtExitTime(float normalized) {
  exitTime = normalized;
  return *this;
}
AnimTransition& AnimTransition::Blend(float seconds) {
  duration = seconds;
  return *this;
}

// The reference points into the states vector, so it holds only until the next AddState, which may
// move the elements. AddTransition and AddLayer hand out the same kind of reference.
AnimState& AnimLayer::AddState(const std::string& n, std::shared_ptr<const AnimationClip> clip,
                               float speed) {
  states.push_back({n, std::move(clip), speed});
  return states.back();
}

AnimTransition& AnimLayer::AddTransition(const std::string& from, const std::string& to) {
  AnimTransition t;
  // Both spellings of any state end up as an empty string, the one form Problems tests for.
  t.from = from == "*" ? std::string() : from;
  t.to = to;
  transitions.push_back(std::move(t));
  return transitions.back();
}

int AnimLayer::StateIndex(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// An unknown entry name falls back to the first state, so -1 is returned only for a layer without
// states; Problems is what reports the bad name.
int AnimLayer::EntryIndex() const {
  if (states.empty()) return -1;
  if (entry.empty()) return 0;
  int i = StateIndex(entry);
  return i < 0 ? 0 : i;
}

// The four kinds share one float as default: a bool is 1 or 0, an int is converted, a trigger
// starts at 0.
AnimationGraph& AnimationGraph::AddBool(const std::string& n, bool def) {
  parameters.push_back({n, AnimParamType::Bool, def ? 1.0f : 0.0f});
  return *this;
}
AnimationGraph& AnimationGraph::AddFloat(const std::string& n, float def) {
  parameters.push_back({n, AnimParamType::Float, def});
  return *this;
}
AnimationGraph& AnimationGraph::AddInt(const std::string& n, int def) {
  parameters.push_back({n, AnimParamType::Int, static_cast<float>(def)});
  return *this;
}
AnimationGraph& AnimationGraph::AddTrigger(const std::string& n) {
  parameters.push_back({n, AnimParamType::Trigger, 0});
  return *this;
}
AnimLayer& AnimationGraph::AddLayer(const std::string& n) {
  layers.push_back({});
  layers.back().name = n;
  return layers.back();
}

int AnimationGraph::ParameterIndex(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

// Collects the findings of the whole graph rather than stopping at the first. A graph without
// layers yields none, so FromJson tests for that itself.
std::vector<std::string> AnimationGraph::Problems() const {
  std::vector<std::string> out;
  for (const auto& l : layers) {
    std::string where = "layer '" + l.name + "': ";
    if (l.states.empty()) out.push_back(where + "has no states");
    if (!l.entry.empty() && l.StateIndex(l.entry) < 0)
      out.push_back(where + "unknown entry state '" + l.entry + "'");
    for (const auto& t : l.transitions) {
      if (!t.from.empty() && l.StateIndex(t.from) < 0)
        out.push_back(where + "unknown state '" + t.from + "'");
      if (l.StateIndex(t.to) < 0) out.push_back(where + "unknown state '" + t.to + "'");
      for (const auto& c : t.conditions)
        if (ParameterIndex(c.parameter) < 0)
          out.push_back(where + "unknown parameter '" + c.parameter + "'");
    }
  }
  return out;
}

namespace {

std::optional<AnimParamType> TypeNamed(const std::string& s) {
  if (s == "bool") return AnimParamType::Bool;
  if (s == "float") return AnimParamType::Float;
  if (s == "int") return AnimParamType::Int;
  if (s == "trigger") return AnimParamType::Trigger;
  return std::nullopt;
}

// The keys are tried in a fixed order and the first one present sets the kind, so a range takes
// two conditions. why must be empty on entry, because text in it after the number keys means
// failure.
bool ReadCondition(const nlohmann::json& cj, AnimCondition& c, std::string& why) {
  if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string()) {
    why = "a condition needs a parameter";
    return false;
  }
  c.parameter = cj["parameter"].get<std::string>();
  // True means the key is present, not that it is valid: a wrong value still ends the chain, and
  // the message left in why makes the function fail.
  auto number = [&](const char* key, AnimConditionKind k) {
    if (!cj.contains(key)) return false;
    c.kind = k;
    c.threshold = cj[key].is_number() ? cj[key].get<float>() : 0.0f;
    if (!cj[key].is_number()) why = std::string("'") + key + "' needs a number";
    return true;
  };
  if (cj.contains("is")) {
    if (!cj["is"].is_boolean()) {
      why = "'is' needs true or false";
      return false;
    }
    c.kind = cj["is"].get<bool>() ? AnimConditionKind::IsTrue : AnimConditionKind::IsFalse;
  } else if (number("greater", AnimConditionKind::Greater) ||
             number("less", AnimConditionKind::Less) ||
             number("equals", AnimConditionKind::Equals) ||
             number("notEquals", AnimConditionKind::NotEquals)) {
    if (!why.empty()) return false;
  } else {
    c.kind = AnimConditionKind::Trigger;
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimationGraph> AnimationGraph::FromJson(const nlohmann::json& j,
                                                         std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationGraph> {
    if (error) *error = why;
    return nullptr;
  };
  // Comes first because value() throws on JSON that is not an object.
  if (!j.is_object()) return fail("a graph must be an object");
  auto g = std::make_shared<AnimationGraph>(j.value("name", std::string()));
  for (const auto& pj : j.value("parameters", nlohmann::json::array())) {
    if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string())
      return fail("a parameter needs a name");
    std::string type = pj.value("type", std::string("bool"));
    auto t = TypeNamed(type);
    if (!t) return fail("parameter '" + pj["name"].get<std::string>() + "': unknown type '" +
                        type + "'");
    float def = 0;
    if (pj.contains("default")) {
      const auto& d = pj["default"];
      if (d.is_boolean()) def = d.get<bool>() ? 1.0f : 0.0f;
      else if (d.is_number()) def = d.get<float>();
    }
    g->parameters.push_back({pj["name"].get<std::string>(), *t, def});
  }
  // Needed only while the graph is read; states keep their clips through shared pointers, and two
  // states naming one clip share it. A repeated clip name replaces the earlier one.
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  for (const auto& cj : j.value("clips", nlohmann::json::array())) {
    std::string why;
    auto c = AnimationClip::FromJson(cj, &why);
    if (!c) return fail("clip: " + why);
    if (c->name.empty()) return fail("clip: a clip of a graph needs a name");
    clips[c->name] = c;
  }
  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
    return fail("a graph needs layers");
  for (const auto& lj : j["layers"]) {
    if (!lj.is_object()) return fail("a layer must be an object");
    AnimLayer& layer = g->AddLayer(lj.value("name", std::string("Base")));
    layer.entry = lj.value("entry", std::string());
    layer.weight = lj.value("weight", 1.0f);
    for (const auto& sj : lj.value("states", nlohmann::json::array())) {
      if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
        return fail("layer '" + layer.name + "': a state needs a name");
      std::shared_ptr<const AnimationClip> clip;
      std::string clipName = sj.value("clip", std::string());
      if (!clipName.empty()) {
        // The graph's own clips win over a resource of the same name. With no clip name, clip
        // stays null and the state lasts one second.
        auto it = clips.find(clipName);
        if (it != clips.end()) clip = it->second;
        else clip = AnimationClip::Load(clipName);
        if (!clip) return fail("state '" + sj["name"].get<std::string>() + "': unknown clip '" +
                               clipName + "'");
      }
      layer.AddState(sj["name"].get<std::string>(), clip, sj.value("speed", 1.0f));
    }
    for (const auto& tj : lj.value("transitions", nlohmann::json::array())) {
      if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string())
        return fail("layer '" + layer.name + "': a transition needs 'to'");
      AnimTransition& t = layer.AddTransition(tj.value("from", std::string()),
                                              tj["to"].get<std::string>());
      // Left unset when absent, which differs from 0: a 0 would count as reached at once, while
      // unset with no conditions waits for the end of the state.
      if (tj.contains("exitTime") && tj["exitTime"].is_number())
        t.exitTime = tj["exitTime"].get<float>();
      t.duration = tj.value("duration", 0.0f);
      t.toSelf = tj.value("toSelf", false);
      for (const auto& cj : tj.value("conditions", nlohmann::json::array())) {
        AnimCondition c;
        std::string why;
        if (!ReadCondition(cj, c, why)) return fail("transition to '" + t.to + "': " + why);
        t.conditions.push_back(c);
      }
    }
  }
  // Only the first finding is passed on, which keeps a failed load to one error line.
  auto problems = g->Problems();
  if (!problems.empty()) return fail(problems.front());
  return g;
}

std::shared_ptr<AnimationGraph> AnimationGraph::Load(const std::string& resourceName) {
  auto j = Resources::LoadJson(resourceName);
  if (!j) {
    // A resource that exists but did not load adds no line here, as the JSON loader has already
    // logged one.
    if (!Resources::Exists(resourceName))
      Log::Error("Animation graph resource '" + resourceName + "' not found");
    return nullptr;
  }
  std::string error;
  auto g = FromJson(*j, &error);
  if (!g) {
    Log::Error("Animation graph '" + resourceName + "': " + error);
    return nullptr;
  }
  if (g->name.empty()) g->name = resourceName;
  return g;
}

}  // namespace engine
