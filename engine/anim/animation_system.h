// The service that advances AnimationControllers and ClipPlayers in stage 6
// of the frame, on game time. Created on first use by the components.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {

class AnimationController;
class ClipPlayer;

class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem& Of(Engine& engine);
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  void Add(AnimationController* c);
  void Remove(AnimationController* c);
  void Add(ClipPlayer* p);
  void Remove(ClipPlayer* p);
  size_t ControllerCount() const;

  int Priority() const override { return 60; }  // before the navigation agents
  void AfterFrame(float gameDelta) override;

 private:
  Engine& engine_;
  std::vector<AnimationController*> controllers_;
  std::vector<ClipPlayer*> players_;
  bool dirty_ = false;
};

}  // namespace engine
