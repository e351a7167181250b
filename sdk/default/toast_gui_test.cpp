#include "sdk/default/toast_gui.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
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
  s.w.RunFor(1.4);
  EXPECT_TRUE(t.IsPlaying);
  s.w.RunFor(0.2);
  EXPECT_FALSE(t.IsPlaying);

  EXPECT_EQ(t.ShowToast("default"), 2);
  EXPECT_FLOAT_EQ(t.Duration, 1.6f);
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
  s.w.RunFor(0.5);
  EXPECT_TRUE(t.IsPlaying);
  EXPECT_EQ(t.TxtContent, "second");
}

TEST(ToastGUI, LayoutClampsTheBackgroundAndPicksTheFirstFittingSize) {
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
      {700, "ab", 600, 118},                    // 0.8 * 700 = 560 -> 600; 2*118 < 480
      {3000, "ab", 1920, 118},                  // 2400 -> 1920
      {1280, "abcdefghij", 1024, 80},           // 10*80 = 800 < 819.2
      {1280, std::string(200, 'x'), 1024, 24},  // nothing fits: the last size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    engine::Platform::SetScreenSize(c.screenW, 720);
    t.ShowToast(c.text, 1.0f);
    EXPECT_FLOAT_EQ(t.RectBg.width, c.bgWidth);
    EXPECT_EQ(t.LabelStyle().fontSize, c.fontSize);
    EXPECT_FLOAT_EQ(t.RectBg.height, static_cast<float>(c.fontSize) + 44.0f);
    EXPECT_FLOAT_EQ(t.RectBg.x, (static_cast<float>(c.screenW) - c.bgWidth) / 2);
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
