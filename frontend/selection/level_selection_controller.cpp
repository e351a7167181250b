/*
 * Turns the stored unlock counts into locked and unlocked level buttons when the screen starts.
 * The families share one global numbering, so a family's range begins where the previous one ends,
 * and its count is a global end index, not a number within the family. They have to be handled in
 * order, because each size is turned into a cumulative end that the next family builds on.
 */
#include "frontend/selection/level_selection_controller.h"

#include "ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "frontend/selection/level_selection_button.h"

using engine::Prefs;

namespace {

// The stored count, or (when it reads 0) the family's default, stored.
int CountOrDefault(const char* key, int fallback, bool* defaulted = nullptr) {
  int count = Prefs::GetInt(key);
  if (defaulted) *defaulted = count == 0;
  if (count == 0) {
    count = fallback;
    Prefs::SetInt(key, count);
  }
  return count;
}

}  // namespace

// The count is compared with the global index: for the range 10 to 18 a count of 11 opens button
// 10 alone. Empty slots and objects without the component are passed over.
void LevelSelectionController::ApplyRange(int from, int to, int count) {
  for (int i = from; i < to; ++i) {
    engine::SceneObject* o =
        i < static_cast<int>(LevelButtons.size()) ? LevelButtons[i].Get() : nullptr;
    LevelSelectionButton* b = o ? o->Get<LevelSelectionButton>() : nullptr;
    if (!b) continue;
    if (i < count)
      b->UnlockButton();
    else
      b->LockButton();
  }
}

void LevelSelectionController::OnFirstFrame() {
  const int B = TotalBusLevels;
  // Read ahead of CountOrDefault, which may store a default, so the log shows 0 on a first visit.
  const int read = Prefs::GetInt(keys::UnlockedBusLevelsCount);
  engine::Log::Info("UnlockedBusLevelsCount is " + engine::ToText(read));
  UnlockedBusLevelsCount = CountOrDefault(keys::UnlockedBusLevelsCount, 1);
  ApplyRange(0, B, UnlockedBusLevelsCount);

  // Sizes 10, 8, 6 and 5 give the ends 18, 24 and 29.
  TotalTrailerTruckLevels = B + TotalTrailerTruckLevels;
  UnlockedTrailerTruckLevelsCount = CountOrDefault(keys::UnlockedTrailerTruckLevelsCount, B + 1);
  ApplyRange(B, TotalTrailerTruckLevels, UnlockedTrailerTruckLevelsCount);

  TotalCargoTruckLevels = TotalTrailerTruckLevels + TotalCargoTruckLevels;
  bool defaulted = false;
  UnlockedCargoTruckLevelsCount = CountOrDefault(keys::UnlockedCargoTruckLevelsCount,
                                                 TotalTrailerTruckLevels + 1, &defaulted);
  if (defaulted)
    engine::Log::Info("Unlocked default levels count is ... " +
                      engine::ToText(UnlockedCargoTruckLevelsCount));
  ApplyRange(TotalTrailerTruckLevels, TotalCargoTruckLevels, UnlockedCargoTruckLevelsCount);

  TotalJeepLevels = TotalCargoTruckLevels + TotalJeepLevels;
  UnlockedJeepLevelsCount =
      CountOrDefault(keys::UnlockedJeepLevelsCount, TotalCargoTruckLevels + 1);
  ApplyRange(TotalCargoTruckLevels, TotalJeepLevels, UnlockedJeepLevelsCount);

  if (Prefs::Has(keys::NewUser)) {
    if (AdManager* ads = AdManager::Instance().Get()) ads->ShowBanner();
  } else {
    if (back) back->SetActive(false);
    Prefs::SetInt(keys::NewUser, 1);
  }
}
