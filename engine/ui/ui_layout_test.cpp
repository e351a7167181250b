/*
 * Checks where UI rects land on screen, the order they are drawn in, how much of an image a fill
 * shows and how a button's state tints it. Tests build a small world, set anchors, sizes or
 * scales, run a frame so the UI system lays the tree out, then compare the results with pixels
 * worked out by hand. On a 1280 by 720 screen one reference pixel is one screen pixel, which keeps
 * most numbers readable. Screen size and safe area are set through static Platform calls, not on a
 * world, so their place among the steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

using uitest::UiWorld;

// Anchors and pivot are fractions and position and size are reference pixels, while expected is in
// screen pixels, so the two differ once the canvas scale is not 1.
struct LayoutCase {
  const char* what;
  int screenW, screenH;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  ScreenRect expected;
};

TEST(UiLayout, RectsLandWhereTheirAnchorsPivotAndSizeSay) {
  // The 4:3 case shows the scaling: 1024/1280 gives 0.8 and 768/720 about 1.07, and the smaller
  // one applies. Position 600 becomes 480 and size 100 becomes 80, so the left edge is 512 + 480 -
  // 40 = 952.
  const LayoutCase cases[] = {
      {"centred point anchor", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {540, 310, 200, 100}},
      {"top-left anchor and pivot, offset", 1280, 720, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50},
       {20, 30, 100, 50}},
      {"bottom-right corner button", 1280, 720, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
       {1170, 660, 100, 50}},
      {"stretch with a 10 px margin", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
       {10, 10, 1260, 700}},
      {"bottom strip stretched across", 1280, 720, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90},
       {0, 630, 1280, 90}},
      {"double-size screen scales everything", 2560, 1440, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50},
       {40, 60, 200, 100}},
      {"wider screen keeps the right edge anchored at the height's scale", 1600, 720, {1, 0.5f}, {1, 0.5f},
       {1, 0.5f}, {0, 0}, {100, 100}, {1500, 310, 100, 100}},
      {"4:3 screen: the width's scale, the centre stays the centre", 1024, 768, {0.5f, 0.5f}, {0.5f, 0.5f},
       {0.5f, 0.5f}, {600, 0}, {100, 100}, {512 + 480 - 40, 384 - 40, 80, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld u;
    // Set after the world is built and before the frame, so the layout pass works with this case's
    // screen.
    Platform::SetScreenSize(c.screenW, c.screenH);
    SceneObject& o = u.w.engine.CreateObject("R", u.canvas);
    auto& r = o.Add<UiRect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.position = c.position;
    r.size = c.size;
    u.w.Frame();
    // Stops here when the rect was not laid out, as the pixel values below would then mean
    // nothing.
    ASSERT_TRUE(r.Laid());
    EXPECT_NEAR(r.ScreenRectPx().x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.ScreenRectPx().y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.ScreenRectPx().width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.ScreenRectPx().height, c.expected.height, 0.01f);
  }
}

TEST(UiLayout, ASafeAreaCanvasKeepsCornersClearOfTheNotch) {
  UiWorld u;
  Platform::SetSafeArea({80, 0, 1120, 700});
  u.canvas->Get<UiCanvas>()->fitSafeArea = true;
  SceneObject& pause = u.w.engine.CreateObject("Pause", u.canvas);
  auto& r = pause.Add<UiRect>();
  r.SetAnchored({1, 1}, {0, 0}, {100, 50});
  u.w.Frame();
  // Puts the full screen back before the checks. The rect still holds the result of the frame
  // above, since no layout runs in between.
  Platform::SetSafeArea({0, 0, 1280, 720});
  // The right edge is that of the safe area, 80 + 1120 = 1200, less the button's width of 100.
  EXPECT_FLOAT_EQ(r.ScreenRectPx().x, 80 + 1120 - 100);
  EXPECT_FLOAT_EQ(r.ScreenRectPx().y, 700 - 50);
}

TEST(UiLayout, ChildrenFollowTheirParentsRectAndScale) {
  UiWorld u;
  SceneObject& dialog = u.Rect("Dialog", {100, 100}, {400, 200});
  SceneObject& ok = u.w.engine.CreateObject("Ok", &dialog);
  auto& okRect = ok.Add<UiRect>();
  okRect.SetAnchored({1, 1}, {-10, -10}, {80, 40});  // bottom-right of the dialog
  auto& text = u.Label(ok, "OK");
  text.fontSize = 20;
  u.w.Frame();
  EXPECT_FLOAT_EQ(okRect.ScreenRectPx().x, 100 + 400 - 10 - 80);
  EXPECT_FLOAT_EQ(okRect.ScreenRectPx().y, 100 + 200 - 10 - 40);
  EXPECT_FLOAT_EQ(text.Rect()->ScreenRectPx().width, 80);

  // Scaling the dialog's transform shrinks it about its pivot (its top left
  // here) together with everything inside, fonts included.
  dialog.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  u.w.Frame();
  EXPECT_FLOAT_EQ(okRect.ScreenRectPx().x, 100 + (400 - 10 - 80) * 0.5f);
  EXPECT_FLOAT_EQ(okRect.ScreenRectPx().width, 40);
  EXPECT_FLOAT_EQ(text.PixelFontSize(), 10);

  // Twice the reference size doubles the canvas scale, which multiplies with the dialog's 0.5: 20
  // * 2 * 0.5 = 20.
  Platform::SetScreenSize(2560, 1440);
  u.w.Frame();
  EXPECT_FLOAT_EQ(text.PixelFontSize(), 20);
}

TEST(UiLayout, DrawOrderFollowsTheHierarchyAndCanvasOrder) {
  UiWorld u;
  SceneObject& a = u.Rect("A", {0, 0}, {10, 10});
  SceneObject& a1 = u.Rect("A1", {0, 0}, {10, 10}, &a);
  SceneObject& b = u.Rect("B", {0, 0}, {10, 10});
  // A second canvas created earlier in draw terms but with a higher sort order.
  SceneObject& top = u.w.engine.CreateObject("TopCanvas");
  top.Add<UiCanvas>().sortOrder = 5;
  top.Add<UiRect>();
  SceneObject& t1 = u.Rect("T1", {0, 0}, {10, 10}, &top);
  SceneObject& hidden = u.Rect("Hidden", {0, 0}, {10, 10});
  hidden.SetActive(false);
  SceneObject& loose = u.w.engine.CreateObject("NoCanvas");
  loose.Add<UiRect>();
  u.w.Frame();

  // The canvas's own rect is listed too, a parent comes before its children, and the hidden and
  // canvas-less rects are left out.
  std::vector<std::string> order;
  for (UiRect* r : UiSystem::Of(u.w.engine).DrawList()) order.push_back(r->Object().Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "A1", "B", "TopCanvas", "T1"}));
  EXPECT_LT(a.Get<UiRect>()->DrawIndex(), a1.Get<UiRect>()->DrawIndex());
  EXPECT_LT(b.Get<UiRect>()->DrawIndex(), t1.Get<UiRect>()->DrawIndex());
  EXPECT_FALSE(hidden.Get<UiRect>()->Laid());
  EXPECT_FALSE(loose.Get<UiRect>()->Laid());

  // Deactivated since the last frame: no longer laid out.
  a.SetActive(false);
  // Hiding a parent reaches its child only with the next layout, hence the frame before the check.
  u.w.Frame();
  EXPECT_FALSE(a1.Get<UiRect>()->Laid());
}

// A dialog with a button holding a label, and a second canvas over it.
struct Tree {
  explicit Tree(UiWorld& u) {
    dialog = &u.Rect("Dialog", {100, 100}, {400, 200});
    ok = &u.w.engine.CreateObject("Ok", dialog);
    ok->Add<UiRect>().SetAnchored({1, 1}, {-10, -10}, {80, 40});
    label = &u.Label(*ok, "OK").Object();
    top = &u.w.engine.CreateObject("Top");
    top->Add<UiCanvas>().sortOrder = 1;
    top->Add<UiRect>();
    badge = &u.Rect("Badge", {5, 5}, {30, 30}, top);
  }
  // The badge sits on the second canvas, so its draw index shows whether a change of canvas order
  // took effect.
  std::vector<SceneObject*> All() const { return {dialog, ok, label, badge}; }
  SceneObject *dialog, *ok, *label, *top, *badge;
};

// Whatever is edited after a layout, the next frame puts every rect where a
// layout from scratch of the edited tree puts it, in the same draw order.
TEST(UiLayout, AnEditAfterALayoutLandsWhereAFreshLayoutWould) {
  struct Edit {
    const char* what;
    std::function<void(UiWorld&, Tree&)> apply;
  };
  // Re-anchoring moves only anchorMin, so the button turns from a point anchor into a span over
  // the whole dialog: 400 + 80 = 480 wide.
  const Edit edits[] = {
      {"parent resized", [](UiWorld&, Tree& t) { t.dialog->Get<UiRect>()->size = {300, 260}; }},
      {"child re-anchored", [](UiWorld&, Tree& t) { t.ok->Get<UiRect>()->anchorMin = {0, 0}; }},
      {"child pivot and position",
       [](UiWorld&, Tree& t) {
         t.ok->Get<UiRect>()->pivot = {0, 0};
         t.ok->Get<UiRect>()->position = {7, 9};
       }},
      {"parent scaled", [](UiWorld&, Tree& t) { t.dialog->GetTransform().SetLocalScale({0.5f, 2, 1}); }},
      {"screen resized", [](UiWorld&, Tree&) { Platform::SetScreenSize(1600, 900); }},
      {"canvas order swapped", [](UiWorld& u, Tree&) { u.canvas->Get<UiCanvas>()->sortOrder = 2; }},
      {"canvas scale follows the height", [](UiWorld& u, Tree&) {
         Platform::SetScreenSize(1000, 900);
         u.canvas->Get<UiCanvas>()->heightWeight = 1;
       }},
      {"child moved to the other canvas", [](UiWorld&, Tree& t) { t.ok->SetParent(t.top, false); }},
      {"parent hidden", [](UiWorld&, Tree& t) { t.dialog->SetActive(false); }},
  };
  // A rect that is not laid out keeps what it last had: only laid ones compare.
  auto rects = [](const Tree& t) {
    std::vector<std::tuple<bool, float, float, float, float, int>> out;
    for (SceneObject* o : t.All()) {
      const UiRect* r = o->Get<UiRect>();
      // Rects not laid out are reduced to zeros and -1, so leftovers from an earlier frame can't
      // make the two trees differ.
      const ScreenRect px = r->Laid() ? r->ScreenRectPx() : ScreenRect{};
      out.emplace_back(r->Laid(), px.x, px.y, px.width, px.height, r->Laid() ? r->DrawIndex() : -1);
    }
    return out;
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    UiWorld edited;
    Tree a(edited);
    // This first frame is what sets the two worlds apart: here the edit meets existing layout
    // results, in the fresh world there are none.
    edited.w.Frame();
    e.apply(edited, a);
    edited.w.Frame();
    const auto got = rects(a);

    UiWorld fresh;
    Tree b(fresh);
    e.apply(fresh, b);
    fresh.w.Frame();
    // Floats are compared exactly, with no tolerance, so a layout after an edit must arrive at the
    // very same values as one from scratch.
    EXPECT_EQ(got, rects(b));
  }
}

TEST(UiImage, FillAmountIsClampedAndShapesTheFilledRect) {
  UiWorld u;
  SceneObject& o = u.Rect("Bar", {100, 100}, {200, 20});
  auto& img = o.Add<UiImage>();
  img.fillMode = UiFillMode::Horizontal;
  // NaN has its own entry because it compares false with both bounds, so a plain min/max clamp may
  // let it through.
  const std::pair<float, float> amounts[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-3.0f, 0.0f}, {NAN, 0.0f}};
  for (auto [in, want] : amounts) {
    img.SetFillAmount(in);
    EXPECT_FLOAT_EQ(img.FillAmount(), want) << in;
  }
  // The dwell timer's fill is reached by operation name too.
  img.Call("SetFillAmount", 0.5f);
  u.w.Frame();
  // Half of 200 px is 100, starting at the left edge. The later changes of mode and origin need no
  // new frame, as the filled rect is worked out when asked for.
  ScreenRect f = img.FilledRectPx();
  EXPECT_FLOAT_EQ(f.x, 100);
  EXPECT_FLOAT_EQ(f.width, 100);
  img.fillOrigin = UiFillOrigin::Right;
  // Filling from the right keeps the right edge at 300, so the 100 px part starts at 200.
  EXPECT_FLOAT_EQ(img.FilledRectPx().x, 200);
  img.fillMode = UiFillMode::Vertical;
  img.fillOrigin = UiFillOrigin::Bottom;
  f = img.FilledRectPx();
  // Filling from the bottom, half of 20 px is 10 and the part starts at 100 + 20 - 10 = 110.
  EXPECT_FLOAT_EQ(f.y, 110);
  EXPECT_FLOAT_EQ(f.height, 10);
}

TEST(UiGraphic, DrawColourCarriesTheButtonsState) {
  UiWorld u;
  UiButton& b = u.Button("B", {0, 0}, {100, 100});
  auto* img = b.Object().Get<UiImage>();
  img->color = Color(1, 0, 0, 1);
  EXPECT_EQ(img->DrawColor(), Color(1, 0, 0, 1));
  u.Down({50, 50});
  // A press multiplies the image's colour by 0.78 and leaves alpha alone; disabling the button,
  // below, also halves alpha.
  EXPECT_EQ(img->DrawColor(), Color(0.78f, 0, 0, 1));
  u.Up({50, 50});
  b.interactable = false;
  EXPECT_EQ(img->DrawColor(), Color(0.78f, 0, 0, 0.5f));
  // Packed with alpha in the top byte and red in the lowest.
  EXPECT_EQ(Color(1, 0, 0, 1).PackedAbgr(), 0xFF0000FFu);
}

}  // namespace
}  // namespace engine
