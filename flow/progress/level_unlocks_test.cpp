/*
 * Checks the unlock rules and the spelling of numbered keys against the preference store. The
 * table tests write a starting state, call the function under test and compare what is stored
 * afterwards. Each row makes its own TestWorld first, and the expectations count on that world
 * starting with no stored keys.
 */
#include "flow/progress/level_unlocks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

namespace {

// Same order as the fields of Counts. Store and Read pair the two by position, so a change to one
// order needs the same change in the other.
const char* const kFamilyKeys[] = {
    keys::UnlockedBusLevelsCount, keys::UnlockedTrailerTruckLevelsCount,
    keys::UnlockedCargoTruckLevelsCount, keys::UnlockedJeepLevelsCount};

// One number per family, used for counts, sizes and bounds alike. The defaulted comparison lets a
// single EXPECT_EQ check all four.
struct Counts {
  int bus, trailer, cargo, jeep;
  bool operator==(const Counts&) const = default;
};

// A zero is not written, so its key stays absent and the absent case is what gets tested.
void Store(const Counts& c) {
  const int v[] = {c.bus, c.trailer, c.cargo, c.jeep};
  for (int i = 0; i < 4; ++i)
    if (v[i] != 0) Prefs::SetInt(kFamilyKeys[i], v[i]);
}

Counts Read() {
  return {Prefs::GetInt(kFamilyKeys[0]), Prefs::GetInt(kFamilyKeys[1]),
          Prefs::GetInt(kFamilyKeys[2]), Prefs::GetInt(kFamilyKeys[3])};
}

// GoogleTest uses this operator to print both sides of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{" << c.bus << ", " << c.trailer << ", " << c.cargo << ", " << c.jeep << "}";
}

}  // namespace

TEST(FamilyUnlocks, FirstVisitStoresEachFamilysFirstLevelAndKeepsStoredCounts) {
  engine::TestWorld w;
  const FamilyBounds b = FamilyBounds::Cumulative(10, 8, 6, 5);
  EXPECT_EQ((Counts{b.bus, b.trailerTruck, b.cargoTruck, b.jeep}), (Counts{10, 18, 24, 29}));

  // The families start at global indices 0, 10, 18 and 24, and each count is one more.
  InitialiseFamilyUnlocks(b);
  EXPECT_EQ(Read(), (Counts{1, 11, 19, 25}));
  // Setting up the counts must not choose a level as a side effect.
  EXPECT_FALSE(Prefs::Has(keys::SelectedLevel));

  // Stands for progress made between two visits; the second call must not reset it to 11.
  Prefs::SetInt(keys::UnlockedTrailerTruckLevelsCount, 14);
  InitialiseFamilyUnlocks(b);
  EXPECT_EQ(Read(), (Counts{1, 14, 19, 25}));
}

TEST(FamilyUnlocks, RaiseRuleTable) {
  struct Case {
    const char* name;
    Counts sizes;  // B, T, C, J as the scene holds them
    Counts before;
    int selected;
    Counts after;
    std::string raised;
  };
  // Two rows traced. Last trailer level: selected 17 gives 18, which equals the trailer count, but
  // 18 is not below the end of 18, and the cargo count of 19 does not match. Empty family: the
  // bounds are 2, 2, 5, 6 and selected 2 gives 3; the trailer count matches but is not below 2, so
  // the cargo count, below 5, goes to 4.
  const Case cases[] = {
      {"first bus level",
       {10, 8, 6, 5},
       {1, 11, 19, 25},
       0,
       {2, 11, 19, 25},
       keys::UnlockedBusLevelsCount},
      {"highest unlocked trailer level",
       {10, 8, 6, 5},
       {10, 11, 19, 25},
       10,
       {10, 12, 19, 25},
       keys::UnlockedTrailerTruckLevelsCount},
      {"replay of an older level", {10, 8, 6, 5}, {10, 12, 19, 25}, 10, {10, 12, 19, 25}, ""},
      {"last trailer level", {10, 8, 6, 5}, {10, 18, 19, 25}, 17, {10, 18, 19, 25}, ""},
      {"last bus level", {10, 8, 6, 5}, {10, 11, 19, 25}, 9, {10, 11, 19, 25}, ""},
      {"last jeep level", {10, 8, 6, 5}, {10, 18, 24, 29}, 28, {10, 18, 24, 29}, ""},
      // An empty trailer family shares the bus bound; its key is never raised
      // and the next family's count is.
      {"empty family skipped",
       {2, 0, 3, 1},
       {2, 3, 3, 6},
       2,
       {2, 3, 4, 6},
       keys::UnlockedCargoTruckLevelsCount},
      {"nothing stored yet", {10, 8, 6, 5}, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, ""},
      {"index at the top of the range",
       {10, 8, 6, 5},
       {1, 11, 19, 25},
       2147483647,
       {1, 11, 19, 25},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so that counts stored by one row cannot leak into the next.
    engine::TestWorld w;
    Store(c.before);
    const FamilyBounds b =
        FamilyBounds::Cumulative(c.sizes.bus, c.sizes.trailer, c.sizes.cargo, c.sizes.jeep);
    EXPECT_EQ(RaiseFamilyUnlock(c.selected, b), c.raised);
    EXPECT_EQ(Read(), c.after);
  }
}

TEST(FamilyUnlocks, CompletingTheFirstLevelTwiceRaisesOnce) {
  engine::TestWorld w;
  const FamilyBounds b = FamilyBounds::Cumulative(10, 8, 6, 5);
  InitialiseFamilyUnlocks(b);
  // The first call finds 1 = 0 + 1 and stores 2; the second compares 2 with 1 and leaves it.
  RaiseFamilyUnlock(0, b);
  RaiseFamilyUnlock(0, b);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedBusLevelsCount), 2);
}

TEST(SingleList, UnlockRuleTable) {
  struct Case {
    int unlocked, selected;
    int total;  // 0: "TotalLevels" absent
    int after;
  };
  // In the row 17, 16 the next index matches the count, but 17 is not below 17. In the last row
  // the count of 0 can never equal 0 + 1, so an uninitialised list stays locked.
  const Case cases[] = {
      {3, 2, 0, 4},                   // completing the highest unlocked level
      {3, 1, 0, 3},                   // a replay
      {16, 15, 0, 17},                // up to the absent bound of 17...
      {17, 16, 0, 17},                // ...and no further
      {4, 3, 5, 5},                   // a provisioned bound
      {5, 4, 5, 5},    {0, 0, 0, 0},  // never initialised by the selection screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "u=" << c.unlocked << " s=" << c.selected << " t=" << c.total);
    engine::TestWorld w;
    Prefs::SetInt(keys::UnlockedLevelsCount, c.unlocked);
    Prefs::SetInt(keys::SelectedLevel, c.selected);
    if (c.total) Prefs::SetInt(keys::TotalLevels, c.total);
    // The expected return value follows from the table: true exactly when the count is meant to
    // change.
    EXPECT_EQ(RaiseSingleListUnlock(), c.after != c.unlocked);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevelsCount), c.after);
  }
}

TEST(SingleList, NextLevelIsBoundedByTotalLevels) {
  struct Case {
    int selected;  // -1: absent
    int total;     // 0: absent (17)
    int after;
  };
  // With the absent bound of 17 the last index is 16, so 15 advances and 16 repeats. An absent
  // selection reads as 0 and moves to 1, and a list of one level stays at 0.
  const Case cases[] = {{16, 0, 16}, {15, 0, 16}, {-1, 0, 1}, {3, 5, 4}, {4, 5, 4}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "s=" << c.selected << " t=" << c.total);
    engine::TestWorld w;
    if (c.selected >= 0) Prefs::SetInt(keys::SelectedLevel, c.selected);
    if (c.total) Prefs::SetInt(keys::TotalLevels, c.total);
    EXPECT_EQ(AdvanceSelectedLevel(), c.after);
    EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), c.after);
  }
  // A new world without the key shows that the fallback of 17 belongs to the reading function and
  // is not stored.
  engine::TestWorld w;
  EXPECT_EQ(TotalLevelsInGameplay(), 17);
  EXPECT_EQ(Prefs::GetInt(keys::TotalLevels), 0);  // everyone else reads the absent key as 0
}

TEST(PrefKeys, NumberedKeysArePlainConcatenation) {
  EXPECT_EQ(keys::Star(12), "Star12");
  EXPECT_EQ(keys::Star(0), "Star0");
  EXPECT_EQ(keys::Product(12), "Product12");
  EXPECT_EQ(keys::Product(3), "Product3");
}
