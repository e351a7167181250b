// The unlock rules of the stored progress, shared by level selection and the
// gameplay scene.
//
// Family counts live in the global level numbering (bus levels first, then
// trailer truck, cargo truck, jeep): a family's count is one more than the
// highest unlocked global index of that family.
//
//   FamilyBounds b = FamilyBounds::Cumulative(10, 8, 6, 5);   // 10, 18, 24, 29
//   InitialiseFamilyUnlocks(b);              // first visit of level selection
//   RaiseFamilyUnlock(selected, b);          // a level was completed
//
// The single list ("UnlockedLevelsCount") and the next-level button are
// bounded by "TotalLevels", read as 17 when absent.
#pragma once

#include <string>

struct FamilyBounds {
  // Cumulative upper ends, in family order.
  int bus = 0;
  int trailerTruck = 0;
  int cargoTruck = 0;
  int jeep = 0;

  static FamilyBounds Cumulative(int busLevels, int trailerTruckLevels, int cargoTruckLevels,
                                 int jeepLevels);
};

// Each family key that reads 0 gets the family's first global index + 1
// (1, B+1, B+T+1, B+T+C+1). Keys already set are left alone.
void InitialiseFamilyUnlocks(const FamilyBounds& cumulative);

// Level `selectedLevel` was completed: the first family (bus, trailer truck,
// cargo truck, jeep) whose count equals selectedLevel + 1 and lies below its
// cumulative end is raised by one. Returns the key raised, or "" when none.
std::string RaiseFamilyUnlock(int selectedLevel, const FamilyBounds& cumulative);

// "TotalLevels" as the gameplay screens read it (17 when absent).
int TotalLevelsInGameplay();

// The level-complete screen's single-list rule: with u = "UnlockedLevelsCount",
// s = "SelectedLevel" and t = TotalLevelsInGameplay(), stores u + 1 when
// s + 1 = u and s + 1 < t. Returns whether it stored.
bool RaiseSingleListUnlock();

// The next-level button: "SelectedLevel" + 1 while it is below t - 1;
// otherwise the same level is replayed. Returns the level to be played.
int AdvanceSelectedLevel();
