/*
 * Drives UI elements through ScriptHooks by name or label and checks the outcome in the recorder's
 * call list. A script call feeds pointer events without running bindings, so the tests run a frame
 * before they look at the calls. The cases cover finding an element, the reason given for a
 * refusal, and the choice between elements of the same name.
 */
#include <gtest/gtest.h>

#include "engine/core/script_hooks.h"
#include "engine/ui/ui_test_fixture.h"
#include "engine/ui/ui_toggle.h"

namespace engine {
namespace {

using uitest::Recorder;
using uitest::UiWorld;
using Calls = std::vector<std::string>;

bool Script(const std::string& target, PointerAction a, std::string* whyOut = nullptr) {
  std::string why;
  bool ok = ScriptHooks::Pointer(target, a, why);
  if (whyOut) *whyOut = why;
  return ok;
}

TEST(UiScript, ClickFindsElementsByNameOrLabelAndActsLikeAPointer) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& ok = u.Button("OkButton", {500, 300}, {200, 80});
  ok.onClick.Add(&r, "Words", std::string("ok"));
  u.Label(ok.Object(), "确定");
  UiButton& heli = u.Button("Up", {0, 600}, {100, 100});
  heli.onPointerDown.Add(&r, "HoldOn");
  heli.onPointerUp.Add(&r, "HoldOff");
  u.w.Frame();

  ASSERT_TRUE(Script("OkButton", PointerAction::Click));
  u.w.Frame();
  ASSERT_TRUE(Script("确定", PointerAction::Click));
  u.w.Frame();
  EXPECT_EQ(r.calls, (Calls{"Words=ok", "Words=ok"}));

  r.calls.clear();
  ASSERT_TRUE(Script("Up", PointerAction::Press));
  u.w.Frames(3);
  EXPECT_TRUE(r.held);
  EXPECT_TRUE(Input::PointerHeld()) << "the pointer itself is down, as with a mouse";
  // Covered while held (a dialog popped up): letting go still reaches it.
  SceneObject& dialog = u.Rect("Dialog", {0, 0}, {1280, 720});
  dialog.Add<UiImage>();
  u.w.Frame();
  ASSERT_TRUE(Script("Up", PointerAction::Release));
  u.w.Frame();
  EXPECT_FALSE(r.held);
  EXPECT_EQ(r.calls, (Calls{"HoldOn", "HoldOff"}));
  std::string why;
  // The release ended the ownership that let the pointer reach the covered button, so a new press
  // is judged by what is on top and refused.
  EXPECT_FALSE(Script("Up", PointerAction::Press, &why));
  EXPECT_EQ(why, "\"Up\" is covered by \"Dialog\"");
}

TEST(UiScript, RefusesWithAReasonWhenNothingCanBeHit) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& pause = u.Button("Pause", {0, 0}, {100, 100});
  pause.onClick.Add(&r, "Hit");
  UiButton& locked = u.Button("Locked", {300, 0}, {100, 100});
  locked.interactable = false;
  SceneObject& hiddenBtn = u.Button("Hidden", {600, 0}, {100, 100}).Object();
  // An inactive object is left out of the draw list Route searches, so it gives the same reason as
  // a name that does not exist.
  hiddenBtn.SetActive(false);
  SceneObject& cover = u.Rect("Overlay", {0, 0}, {200, 200});
  cover.Add<UiImage>();  // drawn over the pause button
  u.w.Frame();

  const struct {
    const char* target;
    const char* reason;
  } cases[] = {
      {"Pause", "\"Pause\" is covered by \"Overlay\""},
      {"Locked", "\"Locked\" is not interactable"},
      {"Hidden", "no active UI element is named or labelled \"Hidden\""},
      {"Nowhere", "no active UI element is named or labelled \"Nowhere\""},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(Script(c.target, PointerAction::Click, &why)) << c.target;
    EXPECT_EQ(why, c.reason);
  }
  // Lets an event wrongly fed by a refused click reach its binding, which the empty list would
  // then show.
  u.w.Frame();
  EXPECT_EQ(r.calls, Calls{});
  EXPECT_FALSE(Input::PointerHeld());

  cover.SetActive(false);
  // No frame is needed after uncovering, since Route lays out again before it looks.
  EXPECT_TRUE(Script("Pause", PointerAction::Click));
  u.w.Frame();
  EXPECT_EQ(r.calls, (Calls{"Hit"}));
}

TEST(UiScript, PicksTheElementAPersonCouldReachAmongEqualNames) {
  UiWorld u;
  Recorder& r = *u.recorder;
  // Two dialogs with a "Close" button each; the second covers the first.
  UiButton& first = u.Button("Close", {100, 100}, {100, 100});
  first.onClick.Add(&r, "Words", std::string("first"));
  SceneObject& dialog = u.Rect("Dialog", {0, 0}, {300, 300});
  dialog.Add<UiImage>();
  // Its centre (35, 35) lies on the dialog and the first button's (150, 150) lies beneath it, so
  // the second is hit.
  UiButton& second = u.Button("Close", {10, 10}, {50, 50}, &dialog);
  second.onClick.Add(&r, "Words", std::string("second"));
  u.w.Frame();
  ASSERT_TRUE(Script("Close", PointerAction::Click));
  u.w.Frame();
  EXPECT_EQ(r.calls, (Calls{"Words=second"}));
}

}  // namespace
}  // namespace engine
