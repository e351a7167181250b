/*
 * Runs the tutorial sequence and the help panel in a TestWorld and checks which objects are active
 * after given stretches of game time. The Tutorial and HelpPanel fixtures create and wire their
 * objects between BeginBuild and EndBuild, then run one frame, so the first-frame code is done
 * before a test looks at anything. The run times end about a tenth of a second before or after a
 * delay, so the results do not hang on exact frame boundaries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "frontend/help/gp_help_controller.h"
#include "frontend/help/tutotial_manager.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

namespace {

// Three panels with delays 1, 0.5 and 0.5 seconds under one parent.
struct Tutorial {
  engine::TestWorld w;
  TutotialManager* t = nullptr;
  engine::SceneObject* parent = nullptr;

  // OnFirstFrame reads the switch, the parent and the stored index, so a test that needs its own
  // HelpToShow must store it before calling this.
  void Start(bool enabled = true) {
    parent = &w.engine.CreateObject("TutorialUI");
    // Starting inactive lets a test see that the manager itself switched the parent on.
    parent->SetActive(false);
    w.engine.BeginBuild();
    t = &w.engine.CreateObject("Tutorial").Add<TutotialManager>();
    t->EnableTutorial = enabled;
    t->TutorialUIParent = parent;
    const float delays[] = {1.0f, 0.5f, 0.5f};
    for (int i = 0; i < 3; ++i)
      t->Tutorial.push_back({&w.engine.CreateObject("Help" + std::to_string(i), parent), delays[i]});
    w.engine.EndBuild();
    w.Frame();
  }
  // Joins the indices of the active panels: "" means none, and "02" would mean that panels 0 and 2
  // are up together.
  std::string Shown() const {
    std::string out;
    for (int i = 0; i < 3; ++i)
      if (t->Tutorial[i].HelpGO->ActiveSelf()) out += std::to_string(i);
    return out;
  }
};

}  // namespace

TEST(Tutorial, PanelsOneAtATimeEachAfterItsDelay) {
  Tutorial tu;
  tu.Start();
  EXPECT_TRUE(tu.parent->ActiveSelf());
  EXPECT_EQ(tu.Shown(), "");
  // Panel 0 waits 1 second: 0.9 falls short of it, and the next 0.2 brings the total to 1.1.
  tu.w.RunFor(0.9);
  EXPECT_EQ(tu.Shown(), "");
  tu.w.RunFor(0.2);
  EXPECT_EQ(tu.Shown(), "0");
  tu.t->TutorialHelpDidCompleted(0);
  EXPECT_EQ(Prefs::GetInt(keys::HelpToShow), 1);
  EXPECT_EQ(tu.Shown(), "");
  // A repeated dismissal of panel 0 cannot skip panel 1.
  tu.t->TutorialHelpDidCompleted(0);
  // Panel 1 is current but still waiting, so index 2 is refused as well and the stored value stays
  // 1.
  tu.t->TutorialHelpDidCompleted(2);
  EXPECT_EQ(Prefs::GetInt(keys::HelpToShow), 1);
  tu.w.RunFor(0.6);
  EXPECT_EQ(tu.Shown(), "1");
  tu.t->TutorialHelpDidCompleted(1);
  tu.w.RunFor(0.6);
  tu.t->TutorialHelpDidCompleted(2);
  // 3 equals the number of panels, so nothing further is scheduled and the next 2 seconds stay
  // empty.
  EXPECT_EQ(Prefs::GetInt(keys::HelpToShow), 3);
  tu.w.RunFor(2);
  EXPECT_EQ(tu.Shown(), "");
}

TEST(Tutorial, ProgressSurvivesRuns) {
  struct Case {
    int stored;
    std::string shownAfterTwoSeconds;
  };
  // 2 resumes at the last panel, 3 lies past the end and shows nothing, and -4 is raised to 0. Two
  // seconds outlast the longest delay, 1 second.
  for (Case c : {Case{2, "2"}, Case{3, ""}, Case{-4, "0"}}) {
    Tutorial tu;
    Prefs::SetInt(keys::HelpToShow, c.stored);
    tu.Start();
    tu.w.RunFor(2);
    EXPECT_EQ(tu.Shown(), c.shownAfterTwoSeconds) << "HelpToShow " << c.stored;
    EXPECT_TRUE(tu.parent->ActiveSelf());
  }
}

TEST(Tutorial, SwitchedOffHidesEverything) {
  Tutorial tu;
  tu.parent = nullptr;
  tu.Start(false);
  EXPECT_FALSE(tu.parent->ActiveSelf());
  tu.w.RunFor(2);
  EXPECT_FALSE(tu.t->IsScheduled("ShowHelp"));
}

TEST(Tutorial, DelaysRunOnGameTime) {
  Tutorial tu;
  // At this scale 60 seconds advance game time by only 0.006, far short of the 1 second panel 0
  // needs.
  engine::Time::scale = 0.0001f;
  tu.Start();
  tu.w.RunFor(60);
  EXPECT_EQ(tu.Shown(), "");
  engine::Time::scale = 1;
  tu.w.RunFor(1.1);
  EXPECT_EQ(tu.Shown(), "0");
}

namespace {

struct HelpPanel {
  engine::TestWorld w;
  GPHelpController* h = nullptr;
  engine::SceneObject* menu = nullptr;

  HelpPanel() {
    w.engine.BeginBuild();
    menu = &w.engine.CreateObject("HelpMenu");
    // Both clips last 0.5 seconds, which is why the tests wait 0.6 after a show or a hide.
    menu->Add<PanelAnimations>().clips = PanelAnimations::ScaleInOut(0.5f);
    h = &w.engine.CreateObject("Help").Add<GPHelpController>();
    h->HelpMenu = menu;
    h->HelpBtn = &w.engine.CreateObject("HelpBtn");
    h->CloseBtn = &w.engine.CreateObject("CloseBtn");
    h->CloseBtn->SetActive(false);
    w.engine.EndBuild();
    w.Frame();
  }
  bool HelpButton() const { return h->HelpBtn->ActiveSelf(); }
  bool CloseButton() const { return h->CloseBtn->ActiveSelf(); }
  float Scale() const { return menu->GetTransform().LocalScale().x; }
};

}  // namespace

TEST(GPHelpController, ShowsAtStartAndHidesItselfAfterSixSeconds) {
  HelpPanel p;
  EXPECT_TRUE(p.h->isHelpShow);
  EXPECT_FALSE(p.HelpButton());
  EXPECT_TRUE(p.CloseButton());
  p.w.RunFor(1);
  EXPECT_NEAR(p.Scale(), 1, 1e-4);
  // The total is now 6.1 seconds, just past the 6-second delay. The flag has already changed; the
  // buttons and the scale are checked 0.6 later, when the hide clip has ended.
  p.w.RunFor(5.1);
  EXPECT_FALSE(p.h->isHelpShow);
  p.w.RunFor(0.6);
  EXPECT_TRUE(p.HelpButton());
  EXPECT_FALSE(p.CloseButton());
  EXPECT_TRUE(p.menu->ActiveSelf());  // out of view, not deactivated
  EXPECT_NEAR(p.Scale(), 0, 1e-4);
}

TEST(GPHelpController, ButtonsToggleAndClicksWhileAnimatingAreIgnored) {
  HelpPanel p;
  // 6 seconds of delay plus the 0.5-second clip end at 6.5.
  p.w.RunFor(6.7);  // the first hide is over
  p.h->HelpClick();
  EXPECT_TRUE(p.h->isHelpShow);
  p.w.Frame();
  p.h->HelpClick();  // the show clip is still playing
  EXPECT_TRUE(p.h->isHelpShow);
  p.w.RunFor(0.6);
  EXPECT_TRUE(p.CloseButton());
  EXPECT_FALSE(p.HelpButton());
  p.h->HelpClick();
  EXPECT_FALSE(p.h->isHelpShow);
  p.w.RunFor(0.6);
  EXPECT_TRUE(p.HelpButton());
}

TEST(GPHelpController, MissingClipsAreReportedAndTheStepsStillRun) {
  engine::TestWorld w;
  auto& menu = w.engine.CreateObject("HelpMenu");
  // The clip list is empty and HelpBtn stays unset, so the first frame has to cope with both.
  menu.Add<PanelAnimations>();
  auto& h = w.engine.CreateObject("Help").Add<GPHelpController>();
  h.HelpMenu = &menu;
  h.CloseBtn = &w.engine.CreateObject("CloseBtn");
  w.Frame();
  EXPECT_TRUE(w.log.Contains("Panel \"HelpMenu\" has no clip \"DialogAnimShow\""));
  EXPECT_TRUE(h.CloseBtn->ActiveSelf());
}
