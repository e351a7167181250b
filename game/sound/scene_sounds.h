// Sounds of the gameplay scene that are not a vehicle's own: doors,
// passengers' steps, splashes, the city's ambience, the level stings and
// the gameplay buttons' clicks.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class AnimationController;
class NavAgent;
class SceneObject;
}  // namespace engine

// On a door's animator object: the air hiss and knock when its animation
// enters its opening or closing state.
class DoorSound : public engine::Component {
 public:
  engine::Ref<engine::AnimationController> animator;
  engine::Ref<engine::AudioSource> source;
  std::string openState = "Opening";
  std::string closeState = "Closing";
  int opened = 0, closed = 0;  // sounds played

  static DoorSound& Attach(engine::SceneObject& door);
  void OnFrame() override;

 private:
  std::string last_;
};

// On a passenger: a step every stepInterval seconds while its navigation
// agent walks it.
class FootstepSound : public engine::Component {
 public:
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::AudioSource> source;
  float stepInterval = 0.42f;
  int steps = 0;

  static FootstepSound& Attach(engine::SceneObject& walker);
  void OnFrame() override;

 private:
  float sinceStep_ = 0;
};

// On the water's solid surface: a splash where a body falls in.
class WaterSplash : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  int splashes = 0;

  static WaterSplash& Attach(engine::SceneObject& water);
  void OnCollisionStarted(engine::Contact& contact) override;

 private:
  double lastTime_ = -1e9;
};

// One per gameplay scene, on the object the gameplay buttons send
// "ButtonClick" to: the city's ambience loop, the click, and a sting when
// the level-complete or level-failed screen comes up. Applies the stored
// sound settings every frame.
class GameplaySounds : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> completeScreen;
  engine::Ref<engine::SceneObject> failScreen;
  engine::Ref<engine::AudioSource> ambience;
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::AudioSource> sting;
  int stings = 0, clicks = 0;

  static GameplaySounds& Build(engine::Engine& e);
  // Every button of the scene that does something on a click also clicks.
  void BindClicks();
  void ButtonClick();
  void OnFirstFrame() override;
  void OnFrame() override;
  const engine::Operations* GetOperations() const override;

 private:
  bool completeUp_ = false, failUp_ = false;
};
