/*
 * Each component here works alone, driven by the engine's callbacks. The two detectors look up the
 * gameplay controller when created and end in its LevelFailed: the water one through a delayed
 * call, the world watch by adding up frame time. Methods that are scheduled or sent by name are
 * listed under that name in their class's GetOperations table, so a rename has to change both
 * places.
 */
#include "game/hazards/hazards.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_controller.h"

void UnderWaterDetection::OnCreated() { gpController = GetEngine().FindFirst<GamePlayController>(); }

void UnderWaterDetection::OnCollisionStarted(engine::Contact& contact) {
  if (!contact.object || !contact.object->CompareTag("Player")) return;
  engine::Log::Info("Underwater detected");
  // Every touch schedules its own call; the failed screen guards itself.
  Schedule("LevelFailedNow", 1.0f);
}

void UnderWaterDetection::LevelFailedNow() {
  if (gpController) gpController->LevelFailed();
}

const engine::Operations* UnderWaterDetection::GetOperations() const {
  static const engine::OpTable<UnderWaterDetection> ops{
      {"LevelFailedNow", &UnderWaterDetection::LevelFailedNow}};
  return &ops;
}

void OffWorldDetection::OnCreated() { gpController = GetEngine().FindFirst<GamePlayController>(); }

bool OffWorldDetection::OffTheWorld(engine::Vec3 p) const {
  // CityMin and CityMax are 2D, so their y is compared with the world z. A position exactly on an
  // edge or at FloorY still counts as inside.
  return p.y < FloorY || p.x < CityMin.x || p.x > CityMax.x || p.z < CityMin.y || p.z > CityMax.y;
}

void OffWorldDetection::OnFrame() {
  if (fired_) return;
  bool off = false;
  for (engine::SceneObject* v : GetEngine().FindAllByTag("Player"))
    if (v->ActiveInHierarchy() && OffTheWorld(v->GetTransform().Position())) off = true;
  // One tagged vehicle outside is enough to keep the count going. Time does not add up over
  // separate trips: 0.8 seconds outside and a return start again from zero.
  if (!off) {
    OffFor = 0.0f;
    wasOff_ = false;
    return;
  }
  if (!wasOff_) {
    // The second counts from here, as the water's does from its touch.
    wasOff_ = true;
    engine::Log::Info("Vehicle off the world detected");
    return;
  }
  OffFor += engine::Time::delta;
  if (OffFor < Grace) return;
  // Set before the call and never cleared, so this component fails the level at most once.
  fired_ = true;
  if (gpController) gpController->LevelFailed();
}

void ForcedResets::OnFrame() {
  if (!engine::Input::ButtonDown("ResetObject")) return;
  // Only one scene is loaded at a time here: the first loaded scene is the current one.
  GetEngine().LoadScene(GetEngine().SceneName());
}

void destroyAfter::OnFrame() {
  timer += engine::Time::delta;
  // A destroyTime of zero removes the object on its first frame, since the time is added before
  // the test.
  if (destroyTime <= timer) GetEngine().Remove(&Object());
}

void SceneObjectsForcFullyEnable::OnCreated() { Schedule("Enables", 0.3f); }

void SceneObjectsForcFullyEnable::Enables() {
  // Empty entries are skipped.
  for (auto& o : ObjectsToEnable)
    if (o) o->SetActive(true);
}

const engine::Operations* SceneObjectsForcFullyEnable::GetOperations() const {
  static const engine::OpTable<SceneObjectsForcFullyEnable> ops{
      {"Enables", &SceneObjectsForcFullyEnable::Enables}};
  return &ops;
}

void BlackOutControll::hide() { Object().SetActive(false); }

const engine::Operations* BlackOutControll::GetOperations() const {
  static const engine::OpTable<BlackOutControll> ops{{"hide", &BlackOutControll::hide}};
  return &ops;
}
