/*
 * Plays the scene's sounds by watching state rather than being told of it. The door, footstep and
 * screen components compare each frame with what they remember and play on a change or when an
 * interval is up, while splashes come from collisions and clicks from button events. The Attach
 * and Build functions add the component and its audio sources together. The per-frame watchers
 * skip a sound whose source is gone.
 */
#include "game/sound/scene_sounds.h"

#include "engine/anim/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_button.h"
#include "flow/progress/sound_settings.h"
#include "game/sound/sound_bank.h"

using engine::AudioSource;

namespace {

AudioSource& OneShot(engine::SceneObject& owner, GameSound s, float volume, bool spatial) {
  auto& src = owner.Add<AudioSource>();
  src.clip = SoundOf(s);
  src.playOnStart = false;
  src.volume = volume;
  src.spatial = spatial;
  src.minDistance = 25.0f;
  src.maxDistance = 250.0f;
  return src;
}

// A missing screen counts as down, and so does one under an inactive parent.
bool Up(const engine::Ref<engine::SceneObject>& o) {
  const engine::SceneObject* p = o.Get();
  return p && p->ActiveInHierarchy();
}

}  // namespace

DoorSound& DoorSound::Attach(engine::SceneObject& door) {
  auto& c = door.Add<DoorSound>();
  c.animator = door.Get<engine::AnimationController>();
  c.source = &OneShot(door, GameSound::DoorOpen, 0.9f, true);
  return c;
}

void DoorSound::OnFrame() {
  auto* anim = animator.Get();
  AudioSource* s = source.Get();
  if (!anim || !s) return;
  const std::string now = anim->CurrentState().name;
  if (now == last_) return;
  // Stored before the state is judged, so a state held for many frames sounds once, while leaving
  // it for another and coming back sounds again.
  last_ = now;
  if (now == openState) {
    s->clip = SoundOf(GameSound::DoorOpen);
    ++opened;
  } else if (now == closeState) {
    s->clip = SoundOf(GameSound::DoorClose);
    ++closed;
  } else {
    return;
  }
  s->Play();
}

FootstepSound& FootstepSound::Attach(engine::SceneObject& walker) {
  auto& c = walker.Add<FootstepSound>();
  c.agent = walker.Get<engine::NavAgent>();
  c.source = &OneShot(walker, GameSound::Step, 0.5f, true);
  return c;
}

void FootstepSound::OnFrame() {
  engine::NavAgent* a = agent.Get();
  AudioSource* s = source.Get();
  if (!a || !s) return;
  const bool walking = a->IsActiveAndEnabled() && !a->stopped && glm::length(a->Velocity()) > 0.3f;
  if (!walking) {
    sinceStep_ = stepInterval;  // the first step lands as soon as it sets off
    return;
  }
  sinceStep_ += engine::Time::delta;
  if (sinceStep_ < stepInterval) return;
  // Set to zero instead of reduced by the interval, so a long frame gives one step and not a burst
  // of them.
  sinceStep_ = 0;
  ++steps;
  s->pitch = (steps % 2) ? 1.0f : 0.88f;  // left, right
  s->Play();
}

WaterSplash& WaterSplash::Attach(engine::SceneObject& water) {
  // The source gets a child object of its own because a splash moves it to the point of contact;
  // on the water object itself that would move the water.
  auto& holder = water.GetEngine().CreateObject("Splash", &water);
  auto& c = water.Add<WaterSplash>();
  c.source = &OneShot(holder, GameSound::Splash, 1.0f, true);
  return c;
}

void WaterSplash::OnCollisionStarted(engine::Contact& contact) {
  AudioSource* s = source.Get();
  if (!s || !contact.body) return;  // only bodies fall in
  const double now = engine::Time::gameTime;
  // Bodies that hit within a second of the last splash are silent. Since only a played splash
  // moves lastTime_, hits at 0, 0.6 and 1.2 seconds play the first and the third.
  if (now - lastTime_ < 1.0) return;
  lastTime_ = now;
  ++splashes;
  s->GetTransform().SetPosition(contact.point);
  s->Play();
}

GameplaySounds& GameplaySounds::Build(engine::Engine& e) {
  auto& o = e.CreateObject("GameplaySounds");
  auto& c = o.Add<GameplaySounds>();
  auto& amb = o.Add<AudioSource>();
  amb.clip = SoundOf(GameSound::CityAmbience);
  amb.loop = true;
  amb.playOnStart = true;
  amb.volume = 0.35f;
  c.ambience = &amb;
  c.click = &OneShot(o, GameSound::Click, 0.8f, false);
  c.sting = &OneShot(o, GameSound::LevelComplete, 0.9f, false);
  return c;
}

void GameplaySounds::BindClicks() {
  // Buttons with no listener yet are passed over, so this must run after their own actions are
  // bound. A second call would find the click already there and add another.
  for (auto* b : GetEngine().FindAllIncludingInactive<engine::UiButton>())
    if (!b->onClick.Empty()) b->onClick.Add(&Object(), "ButtonClick");
}

void GameplaySounds::ButtonClick() {
  ++clicks;
  if (AudioSource* s = click.Get()) s->Play();
}

void GameplaySounds::OnFirstFrame() {
  sound_settings::ApplySoundSettings();
  // Remembers screens that are already up, so that the first OnFrame does not take them for newly
  // raised.
  completeUp_ = Up(completeScreen);
  failUp_ = Up(failScreen);
}

void GameplaySounds::OnFrame() {
  sound_settings::ApplySoundSettings();
  const bool complete = Up(completeScreen), failed = Up(failScreen);
  AudioSource* s = sting.Get();
  if (s && ((complete && !completeUp_) || (failed && !failUp_))) {
    // If both screens come up in the same frame, the level-complete sting wins.
    s->clip = SoundOf(complete && !completeUp_ ? GameSound::LevelComplete : GameSound::LevelFailed);
    ++stings;
    s->Play();
    // The city goes quiet under the end screens.
    if (AudioSource* a = ambience.Get()) a->volume = 0.12f;
  }
  completeUp_ = complete;
  failUp_ = failed;
}

const engine::Operations* GameplaySounds::GetOperations() const {
  static const engine::OpTable<GameplaySounds> ops{{"ButtonClick", &GameplaySounds::ButtonClick}};
  return &ops;
}
