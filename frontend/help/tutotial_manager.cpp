/*
 * Runs a chain in which each step leads to the next: the first frame schedules the stored panel,
 * ShowHelp activates it after its delay, and its dismissal hides it, stores the following index
 * and schedules that one. CurrentHelpToShowShownIndex carries the panel number from scheduling to
 * showing, because the scheduled call takes no argument.
 */
#include "frontend/help/tutotial_manager.h"

#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void TutotialManager::OnFirstFrame() {
  if (!EnableTutorial) {
    if (TutorialUIParent) TutorialUIParent->SetActive(false);
    return;
  }
  if (TutorialUIParent) TutorialUIParent->SetActive(true);
  for (TutorialHelp& h : Tutorial)
    if (h.HelpGO) h.HelpGO->SetActive(false);
  ScheduleHelpWithIndex(engine::Prefs::GetInt(keys::HelpToShow));
}

void TutotialManager::ScheduleHelpWithIndex(int ind) {
  // A negative stored index is no panel; the tutorial starts from the first.
  if (ind < 0) ind = 0;
  // This ends the chain: with three panels, index 3 schedules nothing, both after the last
  // dismissal and on a later run.
  if (ind >= static_cast<int>(Tutorial.size())) return;
  CurrentHelpToShowShownIndex = ind;
  Schedule("ShowHelp", Tutorial[ind].Delay);
}

void TutotialManager::ShowHelp() {
  const int i = CurrentHelpToShowShownIndex;
  if (i < 0 || i >= static_cast<int>(Tutorial.size())) return;
  if (Tutorial[i].HelpGO) Tutorial[i].HelpGO->SetActive(true);
}

void TutotialManager::TutorialHelpDidCompleted(int ind) {
  if (ind != CurrentHelpToShowShownIndex) return;
  if (ind >= 0 && ind < static_cast<int>(Tutorial.size()) && Tutorial[ind].HelpGO)
    Tutorial[ind].HelpGO->SetActive(false);
  // The new index is stored before the next delay starts, so quitting during that delay does not
  // bring the dismissed panel back.
  CurrentHelpToShowShownIndex = ind + 1;
  engine::Prefs::SetInt(keys::HelpToShow, CurrentHelpToShowShownIndex);
  ScheduleHelpWithIndex(ind + 1);
}

const engine::Operations* TutotialManager::GetOperations() const {
  using T = TutotialManager;
  static const engine::OpTable<T> ops{{"TutorialHelpDidCompleted", &T::TutorialHelpDidCompleted},
                                      {"ScheduleHelpWithIndex", &T::ScheduleHelpWithIndex},
                                      {"ShowHelp", &T::ShowHelp}};
  return &ops;
}
