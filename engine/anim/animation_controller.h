// AnimationController: runs an AnimationGraph on its object.
//
//   auto& door = bus.Add<AnimationController>(AnimationGraph::Load("Anim/BusDoor"));
//   door.SetBool("DoorOpen", true);
//   if (door.CurrentState().name == "Finished") ...
//
// It advances on game time in stage 6 of the frame. A disabled controller
// holds its state and pose. On an inactive object it reports its layers'
// entry states; reactivating the object restarts every layer from its entry
// state (parameter values are kept). Unknown parameter or state names are
// logged once per name and change nothing; reading one gives false / 0.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/component.h"

namespace engine {

struct AnimStateInfo {
  std::string name;
  float normalizedTime = 0;  // 1 = one play of the clip; keeps growing when not looping
  float length = 0;          // seconds of one play at speed 1
  bool inTransition = false;
};

class AnimationController : public Component {
 public:
  AnimationController();
  explicit AnimationController(std::shared_ptr<const AnimationGraph> graph);

  void SetGraph(std::shared_ptr<const AnimationGraph> graph);
  const AnimationGraph* Graph() const { return graph_.get(); }

  float speed = 1;  // multiplies every state's speed

  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  void SetFloat(const std::string& name, float v);
  void SetInt(const std::string& name, int v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;
  // Back to the graph's default values.
  void ResetParameters();

  AnimStateInfo CurrentState(int layer = 0) const;
  bool IsInState(const std::string& state, int layer = 0) const;
  int LayerCount() const;
  // Jumps to a state at a normalized time, without a blend.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);

  // Advances by dt seconds of game time (the animation service calls it).
  void Advance(float dt);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct LayerRun {
    int state = 0;
    float time = 0;  // seconds in the state, speed applied
    bool fresh = true;  // events at time 0 still due
    float blendTime = 0;
    float blendDuration = 0;
  };
  void Build();
  void AdvanceLayers(float dt);
  void Restart();
  void Enter(int layer, int state, float duration, float time);
  void Consume(const AnimTransition& t);
  float StateLength(int layer, int state) const;
  int Param(const std::string& name, const char* verb) const;
  bool TypeFits(int index, AnimParamType want) const;
  void Unknown(const std::string& what, const std::string& name) const;

  std::shared_ptr<const AnimationGraph> graph_;
  std::vector<float> values_;
  // Per layer: a binding per state, and the transitions resolved to indices.
  struct ResolvedTransition {
    const AnimTransition* t;
    int from;  // -1: any
    int to;
    std::vector<int> params;
  };
  std::vector<std::vector<ClipBinding>> bindings_;
  std::vector<std::vector<ResolvedTransition>> transitions_;
  std::vector<LayerRun> runs_;
  bool built_ = false;
  bool restartOnEnable_ = false;
  bool registered_ = false;
  bool awake_ = false;
  // An event may hand us a new graph while we walk the old one's bindings;
  // it takes effect once the walk is over.
  bool advancing_ = false;
  bool hasPending_ = false;
  std::shared_ptr<const AnimationGraph> pending_;
  mutable std::set<std::string> logged_;
};

}  // namespace engine
