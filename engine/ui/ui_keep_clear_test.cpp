// Notices that keep clear of the screen: the room a layout keeps for them
// first, then the spots, and where they land once placed.
#include <gtest/gtest.h>

#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_test_fixture.h"

namespace engine::uitest {
namespace {

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

// A screen whose top centre (the first spot) holds its title, with a slot
// for notices under it.
struct NoticeScreen : UiWorld {
  SceneObject* title = nullptr;
  SceneObject* slot = nullptr;
  NoticeScreen() {
    title = &Rect("Title", {340, 0}, {600, 90});
    Label(*title, "Title");
    slot = &Rect("Slot", {340, 100}, {600, 80});
    slot->Add<UiNoticeSlot>();
    w.Frame();
  }
  ScreenRect At(Vec2 size) {
    auto& ui = UiSystem::Of(w.engine);
    ui.UpdateLayout(true);
    return ui.ClearSpot(size, UiKeepClear().spots);
  }
};

TEST(UiNoticeSlot, ANoticeThatFitsGoesInTheMiddleOfTheSlotOtherwiseToTheSpots) {
  NoticeScreen s;
  const ScreenRect in = s.At({560, 72});
  EXPECT_FLOAT_EQ(in.x, 360);
  EXPECT_FLOAT_EQ(in.y, 104);
  // Too wide for the slot: the first clear spot, below the title.
  const ScreenRect wide = s.At({700, 72});
  EXPECT_FALSE(Overlaps(wide, s.title->Get<UiRect>()->ScreenRectPx()));
  EXPECT_FALSE(Overlaps(wide, s.slot->Get<UiRect>()->ScreenRectPx()));
  // A slot something readable lies on is no room: the spots again.
  SceneObject& over = s.Rect("Over", {600, 120}, {100, 40});
  s.Label(over, "Readable");
  s.w.Frame();
  const ScreenRect taken = s.At({560, 72});
  EXPECT_FALSE(Overlaps(taken, over.Get<UiRect>()->ScreenRectPx()));
  EXPECT_FALSE(Overlaps(taken, s.title->Get<UiRect>()->ScreenRectPx()));
  // A slot that is hidden is no room either.
  s.w.engine.Remove(&over);
  s.slot->SetActive(false);
  s.w.Frame();
  EXPECT_NE(s.At({560, 72}).y, 104);
}

// What the dialog on top dims behind its backdrop is nothing a notice must
// spare: with such a dialog up, the first spot (over the dimmed title) is
// clear; without the backdrop the title counts again.
TEST(UiNoticeSlot, WhatTheDialogOnTopDimsCountsForNothing) {
  NoticeScreen s;
  s.slot->SetActive(false);
  s.w.Frame();
  const ScreenRect before = s.At({560, 72});
  EXPECT_FALSE(Overlaps(before, s.title->Get<UiRect>()->ScreenRectPx()));
  SceneObject& dialog = s.Rect("Dialog", {0, 0}, {1280, 720});
  dialog.Add<UiPanel>().raycastTarget = true;
  dialog.Add<UiModal>();
  SceneObject& ok = s.Rect("Ok", {540, 600}, {200, 60}, &dialog);
  s.Label(ok, "OK");
  s.w.Frames(2);
  ASSERT_EQ(UiSystem::Of(s.w.engine).TopModal(), dialog.Get<UiModal>());
  const ScreenRect over = s.At({560, 72});
  EXPECT_LT(over.y, 40);  // the top centre, over the title no one can see or press now
  EXPECT_FALSE(Overlaps(over, ok.Get<UiRect>()->ScreenRectPx()));
  // A dialog that dims nothing leaves the title in view: it counts again.
  dialog.Get<UiPanel>()->SetEnabled(false);
  s.w.Frames(2);
  EXPECT_FALSE(Overlaps(s.At({560, 72}), s.title->Get<UiRect>()->ScreenRectPx()));
}

// A notice on a canvas of its own lands in the slot of the screen under it,
// and stays there frame after frame and when the screen changes shape.
TEST(UiNoticeSlot, ANoticePlacesItselfInTheSlotAtEveryScreenShape) {
  NoticeScreen s;
  SceneObject& top = s.w.engine.CreateObject("NoticeCanvas");
  top.Add<UiRect>().SetStretch();
  top.Add<UiCanvas>().sortOrder = 100;
  SceneObject& notice = s.w.engine.CreateObject("Notice", &top);
  notice.Add<UiRect>().SetAnchored({0.5f, 0.0f}, {0, 24}, {560, 72});
  notice.Add<UiImage>();
  notice.Add<UiKeepClear>();
  s.Label(notice, "Welcome back");
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2520, 1080}, {1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Platform::SetScreenSize(w, h);
    s.w.Frames(2);
    auto& ui = UiSystem::Of(s.w.engine);
    ui.UpdateLayout(true);
    const ScreenRect at = notice.Get<UiRect>()->ScreenRectPx();
    const ScreenRect room = s.slot->Get<UiRect>()->ScreenRectPx();
    EXPECT_NEAR(at.x + at.width * 0.5f, room.x + room.width * 0.5f, 0.5f);
    EXPECT_NEAR(at.y + at.height * 0.5f, room.y + room.height * 0.5f, 0.5f);
    EXPECT_FALSE(Overlaps(at, s.title->Get<UiRect>()->ScreenRectPx()));
  }
}

}  // namespace
}  // namespace engine::uitest
