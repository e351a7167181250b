#include <gtest/gtest.h>

#include "engine/ui/ui_scrollbar.h"
#include "engine/ui/ui_test_fixture.h"
#include "engine/ui/ui_text_input.h"
#include "engine/ui/ui_toggle.h"

namespace engine {
namespace {

using uitest::Recorder;
using uitest::UiWorld;
using Calls = std::vector<std::string>;

// Under spans x 100 to 300 and y 100 to 200, Over x 150 to 350 and y 120 to 220. The point 200,150
// lies in both, 120,110 only in Under.
TEST(UiPointer, ClickGoesToTheTopmostOfOverlappingButtons) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& under = u.Button("Under", {100, 100}, {200, 100});
  UiButton& over = u.Button("Over", {150, 120}, {200, 100});  // later sibling: drawn on top
  under.onClick.Add(&r, "Words", std::string("under"));
  over.onClick.Add(&r, "Words", std::string("over"));

  u.Tap({200, 150});  // both cover this point
  u.Tap({120, 110});  // only the lower one
  u.Tap({50, 50});    // neither
  EXPECT_EQ(r.calls, (Calls{"Words=over", "Words=under"}));

  // Gone from the top: the one below takes the point.
  r.calls.clear();
  // The binding on Over stays in place, so only its inactive object can explain why the same tap
  // now reaches Under.
  over.Object().SetActive(false);
  u.Tap({200, 150});
  EXPECT_EQ(r.calls, (Calls{"Words=under"}));
}

// Two thumbs: one holds the accelerator while the other works the steering;
// each finger's down and up reach only the button it went down on.
TEST(UiPointer, FingersHoldButtonsIndependently) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& pedal = u.Button("Pedal", {1000, 500}, {120, 150});
  UiButton& left = u.Button("Left", {40, 560}, {120, 110});
  pedal.onPointerDown.Add(&r, "Words", std::string("pedal down"));
  pedal.onPointerUp.Add(&r, "Words", std::string("pedal up"));
  left.onPointerDown.Add(&r, "Words", std::string("left down"));
  left.onPointerUp.Add(&r, "Words", std::string("left up"));

  u.w.Frame();  // the controls are on screen
  Input::FeedTouch(1, {1060, 575}, true);
  u.w.Frame();
  Input::FeedTouch(2, {100, 615}, true);
  u.w.Frame();
  EXPECT_TRUE(pedal.Pressed());
  EXPECT_TRUE(left.Pressed());
  Input::FeedTouch(2, {100, 615}, false);
  u.w.Frame();
  EXPECT_TRUE(pedal.Pressed()) << "lifting the steering thumb leaves the pedal held";
  EXPECT_FALSE(left.Pressed());
  Input::FeedTouch(1, {1060, 575}, false);
  u.w.Frame();
  EXPECT_EQ(r.calls, (Calls{"Words=pedal down", "Words=left down", "Words=left up", "Words=pedal up"}));

  // Scripted fingers land the same way, through the element's name.
  r.calls.clear();
  std::string why;
  UiSystem& ui = UiSystem::Of(u.w.engine);
  ASSERT_TRUE(ui.Route("Pedal", PointerAction::Press, why, 1, {0, 0})) << why;
  ASSERT_TRUE(ui.Route("Left", PointerAction::Press, why, 2, {0.3f, 0})) << why;
  u.w.Frame();
  EXPECT_EQ(ui.FingerOwner(1), &pedal);
  EXPECT_EQ(ui.FingerOwner(2), &left);
  ASSERT_TRUE(ui.Route("Pedal", PointerAction::Release, why, 1, {0, 0})) << why;
  u.w.Frame();
  EXPECT_TRUE(left.Pressed());
  EXPECT_FALSE(pedal.Pressed());
  EXPECT_FALSE(ui.Route("Pedal", PointerAction::Press, why, 1, {0.7f, 0}));  // off its edge
}

// Three things can lie between a tap and a click: a label, a panel and the button's own
// interactable flag. Each is tried alone on the same point.
TEST(UiPointer, LabelsPassThroughAndBackdropsAndDisabledButtonsSwallow) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& play = u.Button("Play", {100, 100}, {200, 100});
  play.onClick.Add(&r, "Hit");
  u.Label(play.Object(), "开始游戏");
  u.Tap({200, 150});  // on the label
  EXPECT_EQ(r.calls, (Calls{"Hit"}));

  // A full-screen modal backdrop created after the button covers it.
  r.calls.clear();
  // The modal shares the canvas with the button and is created later, so it is drawn above it.
  SceneObject& modal = u.w.engine.CreateObject("Modal", u.canvas);
  modal.Add<UiRect>().SetStretch();
  auto& panel = modal.Add<UiPanel>();
  u.Tap({200, 150});
  EXPECT_EQ(r.calls, (Calls{"Hit"})) << "an invisible panel lets the pointer through by default";
  r.calls.clear();
  // Only this flag changes between the two taps, so it alone decides whether the panel stops the
  // pointer.
  panel.raycastTarget = true;
  u.Tap({200, 150});
  EXPECT_EQ(r.calls, Calls{});
  // With the backdrop out of the way, the missing call below can only come from the interactable
  // flag.
  modal.SetActive(false);

  play.interactable = false;
  u.Tap({200, 150});
  EXPECT_EQ(r.calls, Calls{});
  play.interactable = true;
  u.Tap({200, 150});
  EXPECT_EQ(r.calls, (Calls{"Hit"}));
}

TEST(UiPointer, HoldButtonSetsItsFlagOnDownAndClearsItOnUp) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& fwd = u.Button("Forward", {0, 600}, {100, 100});
  fwd.onPointerDown.Add(&r, "HoldOn");
  fwd.onPointerUp.Add(&r, "HoldOff");
  fwd.onClick.Add(&r, "Hit");

  u.Down({50, 650});
  EXPECT_TRUE(r.held);
  EXPECT_TRUE(fwd.Pressed());
  u.w.Frames(3);
  EXPECT_TRUE(r.held) << "held across frames";
  u.Up({50, 650});
  EXPECT_FALSE(r.held);
  // On release the up binding runs before the click, so a click handler already finds the flag
  // cleared.
  EXPECT_EQ(r.calls, (Calls{"HoldOn", "HoldOff", "Hit"}));

  // Slide off before letting go: the up still reaches the button, no click.
  r.calls.clear();
  // The button covers x 0 to 100 and y 600 to 700, so the move to 600,300 leaves it while the
  // finger is still down.
  u.Down({50, 650});
  Input::FeedPointerMove({600, 300});
  u.w.Frame();
  u.Up({600, 300});
  EXPECT_FALSE(r.held);
  EXPECT_EQ(r.calls, (Calls{"HoldOn", "HoldOff"}));

  // Down on one button, up on another: neither clicks.
  r.calls.clear();
  UiButton& other = u.Button("Other", {200, 600}, {100, 100});
  // Other records the same word as Forward's click, so a click from either button would show up in
  // the list.
  other.onClick.Add(&r, "Hit");
  u.Down({50, 650});
  u.Up({250, 650});
  EXPECT_EQ(r.calls, (Calls{"HoldOn", "HoldOff"}));
}

TEST(UiPointer, ButtonPressesANamedVirtualButtonWhileHeld) {
  UiWorld u;
  UiButton& reset = u.Button("Reset", {0, 0}, {100, 100});
  reset.virtualButton = "ResetObject";
  u.Down({50, 50});
  u.w.Frame();  // fed during input: seen from the next frame on
  EXPECT_TRUE(Input::ButtonHeld("ResetObject"));
  u.Up({50, 50});
  u.w.Frame();
  EXPECT_FALSE(Input::ButtonHeld("ResetObject"));
  EXPECT_TRUE(Input::ButtonUp("ResetObject") || !Input::ButtonHeld("ResetObject"));

  // Switched off under the finger: the virtual button is let go, not stuck.
  u.Down({50, 50});
  u.w.Frame();
  ASSERT_TRUE(Input::ButtonHeld("ResetObject"));
  // No finger is lifted here, so the release has to come from UiButton::DoCancel, which feeds
  // false because buttonHeld_ is still set.
  reset.Object().SetActive(false);
  // A fed button change is seen from the next frame on, so a second frame gives the release time
  // to show.
  u.w.Frames(2);
  EXPECT_FALSE(Input::ButtonHeld("ResetObject"));
  u.Up({50, 50});
}

TEST(UiToggle, APersonsClickFiresValueChangedButCodeWritesDoNot) {
  UiWorld u;
  Recorder& r = *u.recorder;
  SceneObject& o = u.Rect("Sound", {0, 0}, {100, 100});
  o.Add<UiImage>();
  SceneObject& mark = u.Rect("Check", {0, 0}, {50, 50}, &o);
  auto& t = o.Add<UiToggle>();
  t.checkmark = &mark;
  t.onValueChanged.Add(&r, "Flag");            // gets the new value
  t.onValueChanged.Add(&r, "Hit", OpArg{});    // bound: the value is not passed
  // The toggle is switched on by code first, which is why the first tap below turns it off.
  t.SetIsOn(true);
  u.w.Frame();
  EXPECT_TRUE(mark.ActiveSelf());
  EXPECT_EQ(r.calls, Calls{}) << "a value written by code stays silent";

  u.Tap({20, 20});
  EXPECT_FALSE(t.IsOn());
  EXPECT_FALSE(mark.ActiveSelf());
  u.Tap({20, 20});
  // Both bindings run for each change, in the order they were added, so the calls come in pairs.
  EXPECT_EQ(r.calls, (Calls{"Flag=False", "Hit", "Flag=True", "Hit"}));

  r.calls.clear();
  // The toggle is on after the two taps, so the first write is a real change and the second is
  // not; both must stay silent.
  t.SetIsOn(false);
  t.SetIsOn(false);
  EXPECT_EQ(r.calls, Calls{});
}

TEST(UiToggle, GroupedTogglesActAsRadioButtons) {
  UiWorld u;
  Recorder& r = *u.recorder;
  auto make = [&](const char* name, float x) -> UiToggle& {
    SceneObject& o = u.Rect(name, {x, 0}, {100, 100});
    o.Add<UiImage>();
    auto& t = o.Add<UiToggle>();
    t.group = "sound";
    // The bound name replaces the new value, so the list tells which toggle fired but not what it
    // changed to.
    t.onValueChanged.Add(&r, "Words", std::string(name));
    return t;
  };
  UiToggle& on = make("On", 0);
  UiToggle& off = make("Off", 200);
  on.SetIsOn(true);
  u.Tap({250, 50});
  EXPECT_TRUE(off.IsOn());
  EXPECT_FALSE(on.IsOn());
  u.Tap({250, 50});  // clicking the one that is on keeps it on
  EXPECT_TRUE(off.IsOn());
  // The first tap changes two toggles, and the one going off reports before the one going on. The
  // second tap adds nothing, since no value changes.
  EXPECT_EQ(r.calls, (Calls{"Words=On", "Words=Off"}));
}

TEST(UiScrollbar, DraggingSetsTheValueAndFiresCodeDoesNot) {
  UiWorld u;
  Recorder& r = *u.recorder;
  SceneObject& o = u.Rect("Volume", {100, 100}, {200, 20});
  o.Add<UiImage>();
  auto& bar = o.Add<UiScrollbar>();
  // Without a handle length the whole 200 px track maps to 0..1, so x = 150 gives (150 - 100) /
  // 200 = 0.25.
  bar.handleSize = 0;
  bar.onValueChanged.Add(&r, "Amount");
  SceneObject& handle = u.Rect("Handle", {0, 0}, {0, 0}, &o);
  handle.Add<UiImage>();
  bar.handle = handle.Get<UiRect>();

  bar.SetValue(0.3f);
  u.w.Frame();
  EXPECT_EQ(r.calls, Calls{});
  // The handle follows the value through its anchors, here read after a frame has passed.
  EXPECT_FLOAT_EQ(handle.Get<UiRect>()->anchorMin.x, 0.3f);

  u.Down({150, 110});  // a quarter along
  EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
  Input::FeedPointerMove({250, 110});
  u.w.Frame();
  EXPECT_FLOAT_EQ(bar.Value(), 0.75f);
  // Unclamped, this would be (900 - 100) / 200 = 4. The drag goes on although the pointer has left
  // the bar.
  Input::FeedPointerMove({900, 110});  // past the end: clamped
  u.w.Frame();
  u.Up({900, 110});
  EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
  // One call each for the press and the two moves; the release changes no value and adds none.
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls.back(), "Amount=1.000000");

  // Five steps are the values 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
  bar.steps = 5;
  bar.SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
}

TEST(UiTextInput, TypingEditsTheFocusedFieldWithinItsLimit) {
  UiWorld u;
  Recorder& r = *u.recorder;
  SceneObject& o = u.Rect("Name", {0, 0}, {300, 50});
  o.Add<UiImage>();
  auto& field = o.Add<UiTextInput>();
  field.label = &u.Label(o, "");
  field.placeholder = "输入名字";
  field.characterLimit = 4;
  field.onValueChanged.Add(&r, "Words");
  field.onEndEdit.Add(&r, "Hit");
  field.SetText("");
  u.w.Frame();
  EXPECT_EQ(field.label->text, "输入名字");

  UiSystem::TypeText("lost");  // nothing focused yet
  u.Tap({10, 10});
  ASSERT_TRUE(field.Focused());
  // The three Chinese characters take nine bytes in UTF-8 but count as three, which leaves room
  // for the a and drops the b.
  UiSystem::TypeText("飞行员ab");  // the limit counts characters, not bytes
  EXPECT_EQ(field.Text(), "飞行员a");
  UiSystem::TypeBackspace();
  EXPECT_EQ(field.Text(), "飞行员");
  u.Tap({600, 600});  // elsewhere: the edit ends
  EXPECT_FALSE(field.Focused());
  UiSystem::TypeText("x");
  // Each edit gives one call with the whole new text, and leaving the field gives one Hit. Neither
  // the text typed before focus nor the x typed after it appears.
  EXPECT_EQ(r.calls, (Calls{"Words=飞行员a", "Words=飞行员", "Hit"}));
  u.w.Frame();
  EXPECT_EQ(field.label->text, "飞行员");
}

TEST(UiEvent, BindingsReachComponentsObjectsAndCallbacksAndSurviveFaults) {
  UiWorld u;
  Recorder& r = *u.recorder;
  UiButton& b = u.Button("B", {0, 0}, {100, 100});
  SceneObject& sounds = u.w.engine.CreateObject("GameSounds");
  auto& soundsRec = sounds.Add<Recorder>();
  int callbacks = 0;
  // The two failing bindings come first, so the later ones can only run if Invoke carries on after
  // a fault.
  b.onClick.Add(&r, "Throw");         // logged, the rest still runs
  b.onClick.Add(&r, "NoSuchOp");      // logged by name
  b.onClick.Add(&sounds, "Hit");      // a message to the object
  b.onClick.Add([&] { ++callbacks; });
  SceneObject& gone = u.w.engine.CreateObject("Gone");
  b.onClick.Add(&gone.Add<Recorder>(), "Hit");
  // The binding outlives its target: Invoke must find the reference empty and skip it.
  u.w.engine.Remove(&gone);
  u.w.Frame();

  u.Tap({50, 50});
  EXPECT_EQ(soundsRec.calls, (Calls{"Hit"}));
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(u.w.log.Contains("binding failed"));
  EXPECT_TRUE(u.w.log.Contains("has no operation \"NoSuchOp\""));
}

}  // namespace
}  // namespace engine
