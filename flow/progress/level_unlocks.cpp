/*
 * Works out which levels are open from counts and indices held in the preference store. The family
 * functions share the cumulative bounds, while the single-list functions take everything from the
 * store. No result is kept between calls, so each call sees the values stored at that moment.
 */
#include "flow/progress/level_unlocks.h"

#include <cstdint>

#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

// An empty family gets the same end as the one before it: sizes 2, 0, 3, 1 give 2, 2, 5, 6.
FamilyBounds FamilyBounds::Cumulative(int busLevels, int trailerTruckLevels, int cargoTruckLevels,
                                      int jeepLevels) {
  FamilyBounds b;
  b.bus = busLevels;
  b.trailerTruck = b.bus + trailerTruckLevels;
  b.cargoTruck = b.trailerTruck + cargoTruckLevels;
  b.jeep = b.cargoTruck + jeepLevels;
  return b;
}

void InitialiseFamilyUnlocks(const FamilyBounds& b) {
  struct Family {
    const char* key;
    int first;
  };
  // A family starts where the previous one ends, so the bounds appear here shifted by one place.
  const Family families[] = {{keys::UnlockedBusLevelsCount, 0},
                             {keys::UnlockedTrailerTruckLevelsCount, b.bus},
                             {keys::UnlockedCargoTruckLevelsCount, b.trailerTruck},
                             {keys::UnlockedJeepLevelsCount, b.cargoTruck}};
  for (const Family& f : families)
    if (Prefs::GetInt(f.key) == 0) Prefs::SetInt(f.key, f.first + 1);
}

std::string RaiseFamilyUnlock(int selectedLevel, const FamilyBounds& b) {
  struct Family {
    const char* key;
    int end;
  };
  const Family families[] = {{keys::UnlockedBusLevelsCount, b.bus},
                             {keys::UnlockedTrailerTruckLevelsCount, b.trailerTruck},
                             {keys::UnlockedCargoTruckLevelsCount, b.cargoTruck},
                             {keys::UnlockedJeepLevelsCount, b.jeep}};
  // Widened so a stored index at the top of the int range cannot overflow.
  const int64_t a = int64_t{selectedLevel} + 1;
  for (const Family& f : families) {
    const int u = Prefs::GetInt(f.key);
    // Equality makes a replay harmless: with a count of 12, completing level 10 gives a = 11 and
    // no match. The bound also keeps u + 1 within int.
    if (u == a && u < f.end) {
      Prefs::SetInt(f.key, u + 1);
      return f.key;
    }
  }
  return "";
}

int TotalLevelsInGameplay() {
  return Prefs::GetInt(keys::TotalLevels, keys::kTotalLevelsAbsentInGameplay);
}

bool RaiseSingleListUnlock() {
  const int u = Prefs::GetInt(keys::UnlockedLevelsCount);
  const int64_t next = int64_t{Prefs::GetInt(keys::SelectedLevel)} + 1;
  const int t = TotalLevelsInGameplay();
  if (next == u && next < t) {
    Prefs::SetInt(keys::UnlockedLevelsCount, u + 1);
    return true;
  }
  return false;
}

int AdvanceSelectedLevel() {
  const int s = Prefs::GetInt(keys::SelectedLevel);
  const int t = TotalLevelsInGameplay();
  // Widened because t - 1 could overflow for the lowest int. With t = 17, level 15 moves on to 16
  // and 16 stays.
  if (int64_t{s} < int64_t{t} - 1) {
    Prefs::SetInt(keys::SelectedLevel, s + 1);
    return s + 1;
  }
  return s;
}
