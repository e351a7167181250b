/*
 * Sets up locks and stars from stored data at start, then handles taps on the tasks. SelectBus
 * goes by whether the lock overlay is active, not by lockFrom, so OnFirstFrame must have set the
 * overlays first. Picking a task hides the picker's own object, and the move to the next scene
 * rests with the spinner.
 */
#include "frontend/selection/task_selection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_image.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

namespace {

void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// A null task, or one with fewer than two children, has no lock, and SelectBus then treats it as
// open.
engine::SceneObject* LockOf(engine::SceneObject* task) {
  return task && task->ChildCount() > 1 ? task->Child(1) : nullptr;
}

}  // namespace

void TaskSelection::OnFirstFrame() {
  engine::Log::Info("my name is " + Object().Name());
  for (int n = 0; n < static_cast<int>(Tasks.size()); ++n) {
    lockFrom = Prefs::GetInt(keys::lockFrom);
    engine::SceneObject* stars =
        n < static_cast<int>(LevelStars.size()) ? LevelStars[n].Get() : nullptr;
    if (n > lockFrom) {
      Show(LockOf(Tasks[n].Get()), true);
      Show(stars, false);
      continue;
    }
    Show(LockOf(Tasks[n].Get()), false);
    Show(stars, true);
    if (!stars) continue;
    // The smaller number keeps Child(i) in range: 9 stored stars and 3 images give k = 3. A stored
    // 0 colours nothing.
    const int k = std::min(Prefs::GetInt(keys::Star(n)), stars->ChildCount());
    for (int i = 0; i < k; ++i)
      if (auto* img = stars->Child(i)->Get<engine::UiImage>()) img->color = kStarYellow;
  }
}

void TaskSelection::ClickSound() {
  if (GameSounds) GetEngine().Send(GameSounds.Get(), "ButtonClick");
}

void TaskSelection::SelectLevelNum(int LNum) { Prefs::SetInt(keys::SelectedLevel, LNum); }

void TaskSelection::SelectBus(engine::SceneObject* bus) {
  engine::SceneObject* lock = LockOf(bus);
  if (lock && lock->ActiveSelf()) return;
  ClickSound();
  Show(BlackOut.Get(), true);
  Show(LoadingSpin.Get(), true);
  Object().SetActive(false);
}

void TaskSelection::Close() {
  ClickSound();
  Show(BlackOut.Get(), true);
  Object().SetActive(false);
}

const engine::Operations* TaskSelection::GetOperations() const {
  using T = TaskSelection;
  static const engine::OpTable<T> ops{{"SelectLevelNum", &T::SelectLevelNum},
                                      {"SelectBus", &T::SelectBus},
                                      {"Close", &T::Close}};
  return &ops;
}
