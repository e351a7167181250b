/*
 * Runs the selection screens in a test world and checks what they lock, store, log and load. Three
 * fixtures, Selection, Picker and SingleList, each build a scene around one component and run
 * frames so that its start code executes. Stored values that the start code reads therefore have
 * to be written before Open or Build is called. Results are read back from the buttons, the
 * preference store, the log and the current scene name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "flow/sceneflow/loading_spin.h"
#include "flow/sceneflow/qarn_application.h"
#include "frontend/selection/level_selection_button.h"
#include "frontend/selection/level_selection_controller.h"
#include "frontend/selection/refresh_level_no_on_start.h"
#include "frontend/selection/selection_scene_buttons.h"
#include "frontend/selection/task_selection.h"
#include "frontend/click_counter_test_helper.h"

using engine::Prefs;

namespace {

// Family sizes in the order of the global numbering: bus, trailer truck, cargo truck, jeep.
struct Sizes {
  int b, t, c, j;
};

// A selection screen of the given family sizes, its buttons and its back button.
struct Selection {
  engine::TestWorld w;
  LevelSelectionController* controller = nullptr;
  engine::SceneObject* back = nullptr;
  std::vector<LevelSelectionButton*> buttons;

  // Clears the engine's objects but leaves the preferences alone, so a second call on the same
  // fixture acts as a returning visit. The pointers from the first call are replaced here and must
  // not be kept across calls.
  void Open(Sizes s) {
    w.engine.Clear();
    w.engine.CreateObject("AdManager").Add<AdManager>();
    back = &w.engine.CreateObject("Back");
    auto& c = w.engine.CreateObject("Selection").Add<LevelSelectionController>();
    c.back = back;
    c.TotalBusLevels = s.b;
    c.TotalTrailerTruckLevels = s.t;
    c.TotalCargoTruckLevels = s.c;
    c.TotalJeepLevels = s.j;
    buttons.clear();
    for (int i = 0; i < s.b + s.t + s.c + s.j; ++i) {
      auto& o = w.engine.CreateObject("Level" + std::to_string(i));
      o.Add<engine::UiButton>();
      auto& lb = o.Add<LevelSelectionButton>();
      lb.Lock = &w.engine.CreateObject("Lock" + std::to_string(i), &o);
      c.LevelButtons.push_back(&o);
      buttons.push_back(&lb);
    }
    controller = &c;
    // Drops what earlier visits and the building above have logged, so the exact counts in the
    // tests cover this start alone.
    w.log.Clear();
    w.Frames(2);
  }
  // Gives the indices of the open buttons, each followed by a space, which is why the expected
  // strings end in one.
  std::string Unlocked() const {
    std::string out;
    for (size_t i = 0; i < buttons.size(); ++i)
      if (!buttons[i]->Locked()) out += std::to_string(i) + " ";
    return out;
  }
};

}  // namespace

// The families start at 0, 10, 18 and 24. Each default count is that start plus one, so exactly
// the first level of each family opens.
TEST(LevelSelection, FirstVisitInitialisesEveryFamily) {
  Selection s;
  s.Open({10, 8, 6, 5});
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedBusLevelsCount), 1);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedTrailerTruckLevelsCount), 11);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedCargoTruckLevelsCount), 19);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedJeepLevelsCount), 25);
  EXPECT_EQ(s.Unlocked(), "0 10 18 24 ");
  // Locked buttons take no presses and show their lock.
  EXPECT_FALSE(s.buttons[1]->Object().Get<engine::UiButton>()->Interactable());
  EXPECT_TRUE(s.buttons[1]->Lock->ActiveSelf());
  EXPECT_FALSE(s.buttons[0]->Lock->ActiveSelf());
  EXPECT_TRUE(Prefs::Has(keys::NewUser));
  EXPECT_FALSE(s.back->ActiveSelf());
  EXPECT_FALSE(s.w.log.Contains("ShowBanner"));
  EXPECT_EQ(s.w.log.CountExact("UnlockedBusLevelsCount is 0"), 1);
  EXPECT_EQ(s.w.log.CountExact("Unlocked default levels count is ... 19"), 1);
  // Cumulative ends after start; "SelectedLevel" untouched.
  EXPECT_EQ(s.controller->TotalJeepLevels, 29);
  EXPECT_FALSE(Prefs::Has(keys::SelectedLevel));
}

// The second Open finds NewUser and all four counts already stored, so no default is taken again.
// Its bus count is therefore logged as 1 where the first visit logged 0.
TEST(LevelSelection, ReturningVisitKeepsTheBackButtonAndAsksForABanner) {
  Selection s;
  s.Open({10, 8, 6, 5});
  s.Open({10, 8, 6, 5});
  EXPECT_TRUE(s.back->ActiveSelf());
  EXPECT_EQ(s.w.log.CountExact("ShowBanner"), 1);
  // The default was stored on the first visit only.
  EXPECT_FALSE(s.w.log.Contains("Unlocked default levels count is"));
  EXPECT_EQ(s.w.log.CountExact("UnlockedBusLevelsCount is 1"), 1);
}

// Counts are global ends: 3 opens buses 0 to 2, and 24 opens cargo levels 18 to 23. Button 24 is
// already the first jeep level, opened by that family's own default of 25, just as button 10 is
// opened by the trailer default of 11.
TEST(LevelSelection, StoredCountsOpenTheirLevels) {
  Selection s;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::UnlockedBusLevelsCount, 3);
  Prefs::SetInt(keys::UnlockedCargoTruckLevelsCount, 24);  // the whole family
  s.Open({10, 8, 6, 5});
  EXPECT_EQ(s.w.log.CountExact("UnlockedBusLevelsCount is 3"), 1);
  EXPECT_EQ(s.Unlocked(), "0 1 2 10 18 19 20 21 22 23 24 ");
  EXPECT_EQ(s.controller->UnlockedBusLevelsCount, 3);
}

// The families start at 0, 5, 9 and 13, so the jeep default is 5 + 4 + 4 + 1 = 14.
TEST(LevelSelection, TheShippedFamiliesFiveFourFourFour) {
  Selection s;
  s.Open({5, 4, 4, 4});
  EXPECT_EQ(s.Unlocked(), "0 5 9 13 ");
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedJeepLevelsCount), 14);
}

// The empty trailer family spans 2 to 2, so its default of 3 unlocks no button. Cargo then starts
// at 2 as well and gets the same default of 3. The open buttons are bus 0, cargo 2 and jeep 3.
TEST(LevelSelection, AFamilyOfSizeZeroGetsACountPastItsEnd) {
  Selection s;
  s.Open({2, 0, 1, 1});
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedTrailerTruckLevelsCount), 3);
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedCargoTruckLevelsCount), 3);
  EXPECT_EQ(s.Unlocked(), "0 2 3 ");
}

// Each case chooses which parts the object carries, and only those are checked after locking and
// again after unlocking. The last case has no part at all and shows that both calls get through
// with nothing to act on.
TEST(LevelSelectionButton, LocksWhateverItCarries) {
  engine::TestWorld w;
  struct Case {
    bool button, toggle, lock;
  };
  for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, true},
                 Case{false, false, false}}) {
    auto& o = w.engine.CreateObject("B");
    auto* b = c.button ? &o.Add<engine::UiButton>() : nullptr;
    auto* t = c.toggle ? &o.Add<engine::UiToggle>() : nullptr;
    auto& lb = o.Add<LevelSelectionButton>();
    if (c.lock) lb.Lock = &w.engine.CreateObject("Lock", &o);
    lb.LockButton();
    if (b) { EXPECT_FALSE(b->Interactable()); }
    if (t) { EXPECT_FALSE(t->Interactable()); }
    if (c.lock) { EXPECT_TRUE(lb.Lock->ActiveSelf()); }
    lb.UnlockButton();
    if (b) { EXPECT_TRUE(b->Interactable()); }
    if (t) { EXPECT_TRUE(t->Interactable()); }
    if (c.lock) { EXPECT_FALSE(lb.Lock->ActiveSelf()); }
  }
}

namespace {

// A task picker of n tasks with three stars each, a spinner and a black-out.
struct Picker {
  engine::TestWorld w;
  TaskSelection* picker = nullptr;
  ClickCounter* sounds = nullptr;
  engine::SceneObject* spinner = nullptr;
  engine::SceneObject* blackOut = nullptr;

  // Registers scenes instead of building objects directly, because picking a task ends in a scene
  // change. The Picker builder captures this fixture and fills in its pointers when the scene
  // loads, so they stay null until Open has run.
  explicit Picker(int n) {
    RegisterGameplayFlowScenes(w.engine.Scenes());
    w.engine.Scenes().Register("LevelSelection",
                               [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
    w.engine.Scenes().Register("Picker", [this, n](engine::Engine& e) { Build(e, n); });
  }
  // Child order matters: the label is created before the lock so that the lock becomes child 1,
  // where TaskSelection looks for it. The stars begin grey, so Yellow counts just those that the
  // start code has coloured.
  void Build(engine::Engine& e, int n) {
    sounds = &e.CreateObject("Sounds").Add<ClickCounter>();
    blackOut = &e.CreateObject("BlackOut");
    blackOut->SetActive(false);
    spinner = &e.CreateObject("Spinner");
    spinner->Add<LoadingSpin>();
    // Hidden at first, so that SelectBus is what shows it.
    spinner->SetActive(false);
    auto& root = e.CreateObject("TaskPicker");
    picker = &root.Add<TaskSelection>();
    picker->GameSounds = &sounds->Object();
    picker->LoadingSpin = spinner;
    picker->BlackOut = blackOut;
    for (int i = 0; i < n; ++i) {
      auto& task = e.CreateObject("Task" + std::to_string(i), &root);
      e.CreateObject("Label", &task);
      e.CreateObject("Lock", &task);
      picker->Tasks.push_back(&task);
      auto& stars = e.CreateObject("Stars" + std::to_string(i), &root);
      for (int s = 0; s < 3; ++s) e.CreateObject("Star", &stars).Add<engine::UiImage>().color = {0.5f, 0.5f, 0.5f};
      picker->LevelStars.push_back(&stars);
    }
  }
  void Open() {
    w.engine.LoadSceneNow("Picker");
    w.Frame();
  }
  bool LockShown(int n) { return picker->Tasks[n]->Child(1)->ActiveSelf(); }
  bool StarsShown(int n) { return picker->LevelStars[n]->ActiveSelf(); }
  int Yellow(int n) {
    int k = 0;
    for (int i = 0; i < picker->LevelStars[n]->ChildCount(); ++i)
      if (picker->LevelStars[n]->Child(i)->Get<engine::UiImage>()->color == kStarYellow) ++k;
    return k;
  }
};

}  // namespace

// With no lockFrom stored it reads 0, so task 0 passes the test n <= lockFrom while tasks 1 and 2
// fail it. Two stored stars colour children 0 and 1.
TEST(TaskSelection, LockFromAbsentOpensTheFirstTaskOnly) {
  Picker p(3);
  Prefs::SetInt(keys::Star(0), 2);
  p.Open();
  EXPECT_TRUE(p.w.log.Contains("my name is TaskPicker"));
  EXPECT_FALSE(p.LockShown(0));
  EXPECT_TRUE(p.StarsShown(0));
  EXPECT_EQ(p.Yellow(0), 2);
  // The third star keeps its scene colour.
  EXPECT_EQ(p.picker->LevelStars[0]->Child(2)->Get<engine::UiImage>()->color,
            (engine::Color{0.5f, 0.5f, 0.5f}));
  for (int n : {1, 2}) {
    EXPECT_TRUE(p.LockShown(n));
    EXPECT_FALSE(p.StarsShown(n));
  }
}

// A lockFrom of 1 opens tasks 0 and 1. Task 0 has no star key and shows its group without yellow;
// task 2 has three stored stars, but the locked branch moves on before any colouring.
TEST(TaskSelection, ProvisionedLocksAndStars) {
  Picker p(3);
  Prefs::SetInt(keys::lockFrom, 1);
  Prefs::SetInt(keys::Star(1), 3);
  Prefs::SetInt(keys::Star(2), 3);
  p.Open();
  EXPECT_EQ(p.picker->lockFrom, 1);
  EXPECT_FALSE(p.LockShown(1));
  EXPECT_EQ(p.Yellow(0), 0);
  EXPECT_EQ(p.Yellow(1), 3);
  EXPECT_TRUE(p.LockShown(2));
  EXPECT_EQ(p.Yellow(2), 0);  // locked tasks show no stars at all
}

// Nine stored stars are cut down to the three children of the group, so the colouring loop stays
// within them.
TEST(TaskSelection, StarCountAboveTheImagesColoursThemAll) {
  Picker p(1);
  Prefs::SetInt(keys::Star(0), 9);
  p.Open();
  EXPECT_EQ(p.Yellow(0), 3);
}

// Task 1 is locked because lockFrom reads 0. SelectBus returns at the lock test, before the click,
// the spinner and the hiding of the picker.
TEST(TaskSelection, TappingALockedTaskDoesNothing) {
  Picker p(2);
  p.Open();
  p.picker->SelectBus(p.picker->Tasks[1].Get());
  EXPECT_EQ(p.sounds->clicks, 0);
  EXPECT_FALSE(p.spinner->ActiveSelf());
  EXPECT_TRUE(p.picker->Object().ActiveSelf());
}

// The scene change is bracketed in time: the picker is still the current scene after 0.9 seconds
// and has been left after 1.2.
TEST(TaskSelection, AnOpenTaskStartsTheSpinnerWhichMovesOnASecondLater) {
  Picker p(2);
  p.Open();
  // Storing the level is a separate call; SelectBus does not write SelectedLevel.
  p.picker->SelectLevelNum(4);
  EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), 4);
  // Called by name, so the operation table and its argument passing are covered too.
  ASSERT_TRUE(p.picker->Call("SelectBus", engine::Ref<engine::SceneObject>(p.picker->Tasks[0])));
  EXPECT_EQ(p.sounds->clicks, 1);
  EXPECT_TRUE(p.blackOut->ActiveSelf());
  EXPECT_TRUE(p.spinner->ActiveSelf());
  EXPECT_FALSE(p.picker->Object().ActiveSelf());
  p.w.RunFor(0.9);
  EXPECT_EQ(p.w.engine.SceneName(), "Picker");
  p.w.RunFor(0.3);
  EXPECT_EQ(p.w.engine.SceneName(), "LevelSelection");  // "Selection" is its alias
}

// Close shares the click, the black-out and the hiding with SelectBus, but shows no spinner and
// has no lock test.
TEST(TaskSelection, CloseClicksAndHides) {
  Picker p(1);
  p.Open();
  p.picker->Close();
  EXPECT_EQ(p.sounds->clicks, 1);
  EXPECT_TRUE(p.blackOut->ActiveSelf());
  EXPECT_FALSE(p.picker->Object().ActiveSelf());
}

TEST(RefreshLevelNoOnStart, ShowsTheStoredIndexUnchanged) {
  for (int level : {0, 12}) {
    engine::TestWorld w;
    // Level 0 is tried by leaving the key unset, which shows that an absent SelectedLevel reads as
    // 0.
    if (level) Prefs::SetInt(keys::SelectedLevel, level);
    auto& o = w.engine.CreateObject("LevelNo");
    auto& text = o.Add<engine::UiText>();
    o.Add<RefreshLevelNoOnStart>();
    w.Frame();
    EXPECT_EQ(text.Text(), "Level " + std::to_string(level));
  }
}

namespace {

// The single-list screen, with a bare scene registered for each place its buttons lead to.
struct SingleList {
  engine::TestWorld w;
  SelectionSceneButtons* list = nullptr;
  std::vector<engine::SceneObject*> layouts;

  SingleList() {
    RegisterGameplayFlowScenes(w.engine.Scenes());
    // The name is captured by value because the builder runs when its scene is loaded, after this
    // loop has ended.
    for (const char* name : {"Gameplay", "MainMenu", "Store", "ProductPurchase"})
      w.engine.Scenes().Register(name, [name](engine::Engine& e) { e.CreateObject(name); });
  }
  // The layouts have to be listed before the frame at the end runs, since OnFirstFrame goes
  // through them once. With a layoutCount of 0 the list stays out of use and only the button
  // operations can be tested.
  void Build(int layoutCount, int buttonsPerLayout) {
    auto& root = w.engine.CreateObject("SelectionButtons");
    w.engine.BeginBuild();
    list = &root.Add<SelectionSceneButtons>();
    for (int l = 0; l < layoutCount; ++l) {
      auto& parent = w.engine.CreateObject("Layout" + std::to_string(l));
      for (int i = 0; i < buttonsPerLayout; ++i) {
        auto& b = w.engine.CreateObject("Button" + std::to_string(i), &parent);
        b.Add<engine::UiButton>();
        b.Add<LevelSelectionButton>();
      }
      list->LevelButtonStyleParents.push_back(&parent);
      layouts.push_back(&parent);
    }
    w.engine.EndBuild();
    w.Frame();
  }
  // Looks only at the slots the list has taken over, so layout buttons beyond TotalLevels do not
  // appear; empty slots are passed over.
  std::string Unlocked() {
    std::string out;
    for (size_t i = 0; i < list->LevelButtons.size(); ++i)
      if (list->LevelButtons[i] && !list->LevelButtons[i]->Get<LevelSelectionButton>()->Locked())
        out += std::to_string(i) + " ";
    return out;
  }
};

}  // namespace

// The total of 4 is smaller than the six buttons in a layout: the list takes children 0 to 3, and
// the default unlock count of 1 opens the first of them.
TEST(SelectionSceneButtons, ListFromTheProvisionedTotal) {
  SingleList s;
  Prefs::SetInt(keys::TotalLevels, 4);
  s.Build(2, 6);
  EXPECT_TRUE(s.w.log.Contains("Getting Total Levels 4"));
  EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevelsCount), 1);
  EXPECT_EQ(s.list->LevelButtons.size(), 4u);
  EXPECT_EQ(s.Unlocked(), "0 ");
  // Layout 0 (the configuration's default index) is the one shown.
  EXPECT_TRUE(s.layouts[0]->ActiveSelf());
  EXPECT_FALSE(s.layouts[1]->ActiveSelf());
  // Buttons past the total are left as the scene has them.
  EXPECT_FALSE(s.layouts[0]->Child(5)->Get<LevelSelectionButton>()->Locked());
}

// Each block has its own fixture. The first stores both values, so 3 of 5 levels open; the second
// stores no total, which leaves the list empty although the layout has five buttons.
TEST(SelectionSceneButtons, StoredUnlockCountAndAbsentTotal) {
  {
    SingleList s;
    Prefs::SetInt(keys::TotalLevels, 5);
    Prefs::SetInt(keys::UnlockedLevelsCount, 3);
    s.Build(1, 5);
    EXPECT_EQ(s.Unlocked(), "0 1 2 ");
  }
  {
    SingleList s;
    s.Build(1, 5);
    EXPECT_TRUE(s.w.log.Contains("Getting Total Levels 0"));
    EXPECT_TRUE(s.list->LevelButtons.empty());
  }
}

// TotalLevels keeps its initial 10 because OnFirstFrame returns before it reads or stores a
// preference.
TEST(SelectionSceneButtons, WithoutLayoutsTheListIsNotInUse) {
  SingleList s;
  s.Build(0, 0);
  EXPECT_FALSE(s.w.log.Contains("Getting Total Levels"));
  EXPECT_FALSE(Prefs::Has(keys::UnlockedLevelsCount));
  EXPECT_EQ(s.list->TotalLevels, 10);
}

// Every operation is called by name, must record its target scene at once, and must have reached
// it two frames later. A null key marks an operation that records no scene to come back to.
TEST(SelectionSceneButtons, ButtonsRecordAndLeave) {
  struct Case {
    const char* op;
    const char* scene;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"NextButtonPressed", "Gameplay", nullptr, nullptr},
      {"BackButtonPress", "MainMenu", nullptr, nullptr},
      {"StoreButtonPressed", "Store", keys::StoreBackScene, "LevelSelection"},
      {"ProductsPurchaseButtonPressed", "ProductPurchase", keys::ProductBackScene, "MainMenu"},
  };
  for (const Case& c : cases) {
    SingleList s;
    s.Build(0, 0);
    s.list->LevelDidSelected(7);
    ASSERT_TRUE(s.list->Call(c.op));
    EXPECT_EQ(Prefs::GetString(keys::QARNSceneToLoadName), c.scene);
    if (c.key) { EXPECT_EQ(Prefs::GetString(c.key), c.value); }
    // Level 7 was picked in each case, but only NextButtonPressed stores it; after the others the
    // key is still absent and reads 0.
    EXPECT_EQ(Prefs::GetInt(keys::SelectedLevel), std::string(c.op) == "NextButtonPressed" ? 7 : 0);
    s.w.Frames(2);
    EXPECT_EQ(s.w.engine.SceneName(), c.scene) << c.op;
  }
}
