/*
 * Both public operations go through one setter, so press handling and the overlay change together.
 */
#include "frontend/selection/level_selection_button.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_toggle.h"

void LevelSelectionButton::SetOpen(bool open) {
  if (auto* b = Object().Get<engine::UiButton>()) b->SetInteractable(open);
  if (auto* t = Object().Get<engine::UiToggle>()) t->SetInteractable(open);
  if (Lock) Lock->SetActive(!open);
}

void LevelSelectionButton::LockButton() { SetOpen(false); }
void LevelSelectionButton::UnlockButton() { SetOpen(true); }

// The button is asked first, then the toggle; the overlay decides only when the object carries
// neither. With none of the three it reads as unlocked.
bool LevelSelectionButton::Locked() const {
  if (auto* b = Object().Get<engine::UiButton>()) return !b->Interactable();
  if (auto* t = Object().Get<engine::UiToggle>()) return !t->Interactable();
  return Lock && Lock->ActiveSelf();
}

const engine::Operations* LevelSelectionButton::GetOperations() const {
  static const engine::OpTable<LevelSelectionButton> ops{
      {"LockButton", &LevelSelectionButton::LockButton},
      {"UnlockButton", &LevelSelectionButton::UnlockButton}};
  return &ops;
}
