/*
 * Checks the toast overlay through its public fields: how long a toast stays, how its plate and
 * label are sized, what it draws and where it lands. Each test builds its own SdkTestWorld first;
 * a typical one then takes the overlay from ToastGUI::Instance, shows a toast and moves time on
 * with RunFor or Frame. The text measure and the screen size go in through static calls, so they
 * have to be set before the ShowToast whose layout they are meant to affect.
 */
#include "sdk/default/toast_gui.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

TEST(ToastGUI, CountsDownInUnscaledTime) {
  SdkTestWorld s;
  ToastGUI& t = ToastGUI::Instance();
  EXPECT_EQ(t.Object().Name(), "KESTRO_TOAST_GUI");
  EXPECT_TRUE(t.Object().KeptAcrossScenes());
  EXPECT_EQ(&ToastGUI::Instance(), &t);

  engine::Time::scale = 0.0f;  // a frozen game does not hold the toast
  EXPECT_EQ(t.ShowToast("hello", 1.5f), 1);
  // 1.4 s leaves 0.1 s of the 1.5 s, and the next 0.2 s passes the end. With the scale at 0, a
  // countdown in game time would not move at all.
  s.w.RunFor(1.4);
  EXPECT_TRUE(t.IsPlaying);
  s.w.RunFor(0.2);
  EXPECT_FALSE(t.IsPlaying);

  EXPECT_EQ(t.ShowToast("default"), 2);
  EXPECT_FLOAT_EQ(t.Duration, 1.6f);
  // The default of 1.6 s is bracketed the same way: still showing at 1.55 s, gone at 1.65 s.
  s.w.RunFor(1.55);
  EXPECT_TRUE(t.IsPlaying);
  s.w.RunFor(0.1);
  EXPECT_FALSE(t.IsPlaying);
  engine::Time::scale = 1.0f;
}

TEST(ToastGUI, ANewToastReplacesTheOneShowing) {
  SdkTestWorld s;
  ToastGUI& t = ToastGUI::Instance();
  t.ShowToast("first", 1.0f);
  s.w.RunFor(0.8);
  t.ShowToast("second", 1.0f);
  // At 1.3 s the first toast's own second is over, but the second one, shown at 0.8 s, has 0.5 s
  // left. A countdown that ShowToast did not restart would have ended by now.
  s.w.RunFor(0.5);
  EXPECT_TRUE(t.IsPlaying);
  EXPECT_EQ(t.TxtContent, "second");
}

TEST(ToastGUI, LayoutFitsThePlateToTheTextAtAReadableSize) {
  SdkTestWorld s;
  // 10 pixels per character per 10 points of font size.
  ToastGUI::SetTextMeasure([](const std::string& text, int32_t size) {
    return FloatPair{static_cast<float>(text.size()) * static_cast<float>(size),
                     static_cast<float>(size)};
  });
  ToastGUI& t = ToastGUI::Instance();
  struct Case {
    int screenW;
    std::string text;
    float bgWidth;
    int fontSize;
  } cases[] = {
      // The largest size up to 0.045 of the screen height (32 at 720)
      // whose text fits 0.8 of the width less the padding; the plate is
      // the text and 40 pixels either side, at least 320.
      {700, "ab", 320, 32},
      {3000, "ab", 320, 32},
      {1280, "abcdefghij", 400, 32},            // 10*32 + 80
      {1280, std::string(200, 'x'), 1024, 24},  // nothing fits: the last size, at most 0.8 of the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    // No frame runs between ShowToast and the checks, so the layout must be complete when
    // ShowToast returns, based on the screen size set here.
    engine::Platform::SetScreenSize(c.screenW, 720);
    t.ShowToast(c.text, 1.0f);
    EXPECT_FLOAT_EQ(t.RectBg.width, c.bgWidth);
    EXPECT_EQ(t.LabelStyle().fontSize, c.fontSize);
    EXPECT_FLOAT_EQ(t.RectBg.height, static_cast<float>(c.fontSize) + 44.0f);
    EXPECT_FLOAT_EQ(t.RectBg.x, (static_cast<float>(c.screenW) - c.bgWidth) / 2);
    // The label keeps the full measured width even where the plate is capped: 200 characters at
    // size 24 measure 4800 pixels on a plate of 1024.
    EXPECT_FLOAT_EQ(t.RectLabel.width,
                    static_cast<float>(c.text.size()) * static_cast<float>(c.fontSize));
    EXPECT_FLOAT_EQ(t.RectLabel.y, (720.0f - static_cast<float>(c.fontSize)) / 2);
  }
  engine::Platform::SetScreenSize(1280, 720);
  const ToastLabelStyle style = t.LabelStyle();
  EXPECT_TRUE(style.richText);
  EXPECT_EQ(style.colour, 0xFFFFFFFFu);
}

TEST(ToastGUI, InstanceOffTheMainThreadNeverCreatesTheOverlay) {
  SdkTestWorld s;
  bool threw = false;
  std::thread([&] {
    // Caught inside the thread, because an exception that leaves a thread's function terminates
    // the program. The join makes it sound to read threw afterwards.
    try {
      ToastGUI::Instance();
    } catch (const std::logic_error&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw);
  EXPECT_FALSE(ToastGUI::HasInstance());
}

#if KESTRO_HAVE_ENGINE_GUI
#include <fstream>

#include "engine/render/gui.h"

TEST(ToastGUI, DrawsAboveTheGameAndRestoresTheDepth) {
  SdkTestWorld s;
  // The shipped picture, as the build embeds it.
  const auto png = std::filesystem::path(T3D_SOURCE_DIR) / "content" / "resources" / "KestroKit" /
                   "KESTRO_CORE_TOAST_BACKGROUND.png";
  std::ifstream in(png, std::ios::binary);
  ASSERT_TRUE(in) << png;
  s.AddResource(ToastGUI::BACKGROUND_RESOURCE, "png",
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ToastGUI& t = ToastGUI::Instance();
  t.ShowToast("hello", 1.0f);
  const int depthBefore = engine::Gui::Depth();
  s.w.Frame();
  bool image = false, text = false;
  // The drawing is looked for in both command lists, so the test does not depend on which of them
  // holds it once Frame has returned.
  for (const auto* frame : {&engine::Gui::LastFrame(), &engine::Gui::ThisFrame()})
    for (const engine::GuiCommand& c : *frame) {
      if (c.depth != 30000) continue;
      image |= c.kind == engine::GuiCommand::Kind::Image;
      text |= c.kind == engine::GuiCommand::Kind::Text && c.text == "hello";
    }
  EXPECT_TRUE(image);
  EXPECT_TRUE(text);
  EXPECT_EQ(engine::Gui::Depth(), depthBefore);
  EXPECT_NE(t.TextureBg, nullptr);  // the background picture resource
}
#endif

TEST(ToastGUI, AToastCoversNoButtonOrTitleAndGoesWithinTwoAndAHalfSeconds) {
  SdkTestWorld s;
  engine::Platform::SetScreenSize(1280, 720);
  // A screen with a title at the top and a wide button across the lower part.
  engine::SceneObject& canvas = s.w.engine.CreateObject("Canvas");
  canvas.Add<engine::UiRect>();
  canvas.Add<engine::UiCanvas>();
  engine::SceneObject& title = s.w.engine.CreateObject("Title", &canvas);
  title.Add<engine::UiRect>().SetAnchored({0.5f, 0}, {0, 10}, {900, 80});
  title.Add<engine::UiText>().text = "Transport 3D";
  engine::SceneObject& button = s.w.engine.CreateObject("Button", &canvas);
  button.Add<engine::UiRect>().SetAnchored({0.5f, 1}, {0, -60}, {1200, 260});
  button.Add<engine::UiImage>();
  button.Add<engine::UiButton>();
  s.w.Frames(2);
  ToastGUI& t = ToastGUI::Instance();
  t.ShowToast("Progress could not be saved", 9.0f);
  s.w.Frame();
  const engine::ScreenRect toast{t.RectBg.x, t.RectBg.y, t.RectBg.width, t.RectBg.height};
  for (engine::SceneObject* o : {&title, &button}) {
    const engine::ScreenRect r = o->Get<engine::UiRect>()->ScreenRectPx();
    // Two rectangles are apart when one ends before the other begins on at least one axis;
    // touching edges count as apart.
    const bool apart = toast.x + toast.width <= r.x || r.x + r.width <= toast.x || toast.y + toast.height <= r.y ||
                       r.y + r.height <= toast.y;
    EXPECT_TRUE(apart) << o->Name() << " is under the toast";
  }
  // One frame and 2.4 s stay under the 2.5 s cap; 0.2 s more passes it.
  s.w.RunFor(2.4);
  EXPECT_TRUE(t.IsPlaying);
  s.w.RunFor(0.2);
  EXPECT_FALSE(t.IsPlaying) << "a toast asked for 9 s still goes after 2.5 s";
}
