// One modal screen at a time, and touches that land where the person saw
// what they touched.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::uitest {
namespace {

using Calls = std::vector<std::string>;

struct ModalWorld : UiWorld {
  // A full-screen modal screen with one button in its middle.
  SceneObject& Screen(const std::string& name, int rank, bool waits = false, float quiet = 0) {
    SceneObject& s = Rect(name, {0, 0}, {1280, 720});
    s.Add<UiPanel>().raycastTarget = true;
    auto& m = s.Add<UiModal>();
    m.priority = rank;
    m.waits = waits;
    m.quietSeconds = quiet;
    Button(name + "Button", {540, 300}, {200, 100}, &s).onClick.Add(recorder, "Words", name);
    s.SetActive(false);
    return s;
  }
  UiModal* Top() { return UiSystem::Of(w.engine).TopModal(); }
};

TEST(UiModal, ANewcomerReplacesTheTopUnlessThatRanksHigherOrItWaits) {
  ModalWorld u;
  SceneObject& exitDialog = u.Screen("Exit", 1);
  SceneObject& pause = u.Screen("Pause", 1);
  SceneObject& result = u.Screen("Result", 2);
  SceneObject& prompt = u.Screen("Prompt", 0, true);
  u.w.Frame();

  exitDialog.SetActive(true);
  u.w.Frame();
  pause.SetActive(true);  // the same rank: the pause replaces the question
  u.w.Frame();
  EXPECT_FALSE(exitDialog.ActiveSelf());
  EXPECT_TRUE(pause.ActiveSelf());
  prompt.SetActive(true);  // waits for the pause to close
  result.SetActive(true);  // outranks the pause
  u.w.Frame();
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_FALSE(prompt.ActiveSelf());
  EXPECT_TRUE(result.ActiveSelf());
  pause.SetActive(true);  // never over a result: it waits
  u.w.Frame();
  EXPECT_FALSE(pause.ActiveSelf());
  EXPECT_EQ(u.Top(), result.Get<UiModal>());
  EXPECT_EQ(UiSystem::Of(u.w.engine).WaitingModals().size(), 2u);

  // Closing the result brings up the higher-ranked of those waiting.
  result.SetActive(false);
  u.w.Frame();
  EXPECT_TRUE(pause.ActiveSelf());
  EXPECT_FALSE(prompt.ActiveSelf());
  pause.SetActive(false);
  u.w.Frame();
  EXPECT_TRUE(prompt.ActiveSelf());
}

TEST(UiModal, OnlyTheTopTakesTouchesAndNothingUnderItIsReached) {
  ModalWorld u;
  // A control the modal screen does not cover with a button of its own.
  u.Button("Corner", {20, 20}, {100, 80}).onClick.Add(u.recorder, "Words", std::string("corner"));
  SceneObject& dialog = u.Rect("Dialog", {400, 200}, {480, 320});
  dialog.Add<UiModal>();
  dialog.Add<UiImage>();
  dialog.SetActive(false);
  u.w.Frame();
  u.Tap({60, 60});
  EXPECT_EQ(u.recorder->calls, (Calls{"Words=corner"}));
  dialog.SetActive(true);
  u.Tap({60, 60});  // outside the dialog's panel, yet the dialog holds the screen
  EXPECT_EQ(u.recorder->calls, (Calls{"Words=corner"}));
  std::string why;
  EXPECT_FALSE(UiSystem::Of(u.w.engine).Route("Corner", PointerAction::Click, why));
  EXPECT_NE(why.find("under the modal screen \"Dialog\""), std::string::npos) << why;
}

TEST(UiModal, ATouchMadeBeforeAScreenWasDrawnNeverLandsOnIt) {
  ModalWorld u;
  u.Button("Store", {540, 300}, {200, 100}).onClick.Add(u.recorder, "Words", std::string("store"));
  SceneObject& rate = u.Screen("Rate", 0, true);
  u.w.Frame();
  // The finger comes down on the store button; the dialog opens under it
  // before the next frame is drawn; the finger lifts.
  Input::FeedPointer({640, 350}, true);
  rate.SetActive(true);
  u.w.Frame();
  u.Up({640, 350});
  EXPECT_TRUE(rate.ActiveSelf());
  EXPECT_EQ(u.recorder->calls, Calls{}) << "neither the covered store nor the dialog takes the tap";
  // A tap fed in the frame the dialog opens, before it was drawn, is not its own.
  rate.SetActive(false);
  u.w.Frame();
  rate.SetActive(true);
  Input::FeedPointer({640, 350}, true);
  Input::FeedPointer({640, 350}, false);
  u.w.Frame();
  EXPECT_EQ(u.recorder->calls, Calls{});
  // Once seen, it is the player's to answer.
  u.Tap({640, 350});
  EXPECT_EQ(u.recorder->calls, (Calls{"Words=Rate"}));
}

TEST(UiModal, APromptWaitsForTheFingerToRest) {
  ModalWorld u;
  SceneObject& prompt = u.Screen("Prompt", 0, true, 0.5f);
  u.w.Frame();
  Input::FeedPointer({100, 100}, true);  // a finger on the screen
  u.w.Frame();
  prompt.SetActive(true);
  u.w.Frames(60);
  EXPECT_FALSE(prompt.ActiveSelf()) << "never under a finger that is down";
  u.Up({100, 100});
  const double lifted = Time::realTime;
  ASSERT_TRUE(u.w.RunUntil([&] { return prompt.ActiveSelf(); }, 2));
  EXPECT_GE(Time::realTime - lifted, 0.5 - 1e-6);
}

}  // namespace
}  // namespace engine::uitest
