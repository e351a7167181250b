/*
 * Shows one of several button layouts, builds the level list from it, and locks the levels past
 * the stored count; the remaining methods record a choice and leave for another scene. The list is
 * built once, at start: the layouts are hidden, the configured one is shown, the totals are read,
 * and only then are its buttons collected and locked. A picked level waits in sLevelNo until
 * NextButtonPressed stores it.
 */
#include "frontend/selection/selection_scene_buttons.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/qarn_application.h"
#include "flow/sceneflow/qarn_gameplay_settings.h"
#include "frontend/selection/level_selection_button.h"

using engine::Prefs;

void SelectionSceneButtons::OnFirstFrame() {
  SelectedLevelButtonStyle = QARNGameplaySettings::getButtonsTypeInLevelSelectionIndex();
  bool any = false;
  for (auto& p : LevelButtonStyleParents) any = any || static_cast<bool>(p);
  // Returning here also keeps a default unlock count from being stored.
  if (!any) return;

  for (auto& p : LevelButtonStyleParents)
    if (p) p->SetActive(false);
  if (SelectedLevelButtonStyle >= 0 &&
      SelectedLevelButtonStyle < static_cast<int>(LevelButtonStyleParents.size()))
    LevelButtonsParent = LevelButtonStyleParents[SelectedLevelButtonStyle];
  // A layout index outside the list (or an empty slot) shows no layout.
  if (!LevelButtonsParent) {
    engine::Log::Error("No level button layout at index " +
                       engine::ToText(SelectedLevelButtonStyle));
    return;
  }
  LevelButtonsParent->SetActive(true);

  TotalLevels = Prefs::GetInt(keys::TotalLevels);
  engine::Log::Info("Getting Total Levels " + engine::ToText(TotalLevels));
  UnlockedLevelsCount = Prefs::GetInt(keys::UnlockedLevelsCount);
  if (UnlockedLevelsCount == 0) {
    UnlockedLevelsCount = 1;
    Prefs::SetInt(keys::UnlockedLevelsCount, 1);
  }

  // A total of 8 with 6 children leaves two null slots, which the locking loop below skips. A
  // negative total gives an empty list, where a plain conversion to the unsigned size would ask
  // for a huge one.
  LevelButtons.assign(TotalLevels > 0 ? TotalLevels : 0, nullptr);
  for (int i = 0; i < static_cast<int>(LevelButtons.size()) && i < LevelButtonsParent->ChildCount();
       ++i)
    LevelButtons[i] = LevelButtonsParent->Child(i);
  for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
    LevelSelectionButton* b = LevelButtons[i] ? LevelButtons[i]->Get<LevelSelectionButton>() : nullptr;
    if (!b) continue;
    if (i < UnlockedLevelsCount)
      b->UnlockButton();
    else
      b->LockButton();
  }
}

void SelectionSceneButtons::LevelDidSelected(int n) { sLevelNo = n; }

// The level is stored before the load so that it is in place when the gameplay scene starts.
// Without a pick sLevelNo is still 0, and level 0 is stored.
void SelectionSceneButtons::NextButtonPressed() {
  Prefs::SetInt(keys::SelectedLevel, sLevelNo);
  QARNApplication::LoadLevel(kGameplaySceneName);
}

void SelectionSceneButtons::BackButtonPress() { QARNApplication::LoadLevel("MainMenu"); }

void SelectionSceneButtons::StoreButtonPressed() {
  Prefs::SetString(keys::StoreBackScene, kLevelSelectionSceneName);
  QARNApplication::LoadLevel("Store");
}

void SelectionSceneButtons::ProductsPurchaseButtonPressed() {
  Prefs::SetString(keys::ProductBackScene, "MainMenu");
  QARNApplication::LoadLevel("ProductPurchase");
}

const engine::Operations* SelectionSceneButtons::GetOperations() const {
  using S = SelectionSceneButtons;
  static const engine::OpTable<S> ops{
      {"LevelDidSelected", &S::LevelDidSelected},
      {"NextButtonPressed", &S::NextButtonPressed},
      {"BackButtonPress", &S::BackButtonPress},
      {"StoreButtonPressed", &S::StoreButtonPressed},
      {"ProductsPurchaseButtonPressed", &S::ProductsPurchaseButtonPressed}};
  return &ops;
}
