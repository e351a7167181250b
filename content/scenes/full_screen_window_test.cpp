// The Settings' full screen switch in a real window under a private Xvfb
// with no window manager: the window takes the whole screen and every pixel
// of it is drawn, and switching back gives the window its old size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/register.h"
#include "engine/core/script_hooks.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"

namespace {

class FullScreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why, 1280, 720)) << why;
    engine::WindowOptions opts;
    opts.width = 1024;  // a 4:3 window on a 16:9 screen: going full screen makes it wider
    opts.height = 768;
    window_ = engine::Window::Open(opts, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(w_.engine, why)) << why;
    content::RegisterAll(w_.engine);
    engine::Prefs::SetInt(keys::NewUser, 1);
    engine::Prefs::SetInt(keys::Accept, 1);
    w_.engine.LoadSceneNow("MainMenu");
    Present(10);
  }
  void TearDown() override {
    if (window_ && window_->Renderer()) window_->Renderer()->ReleaseGl();
    window_.reset();
    display_.Stop();
    engine::Platform::SetScreenSize(1280, 720);
  }
  // Frames as the game's loop runs them: events in, each frame presented.
  void Present(int frames) {
    for (int i = 0; i < frames; ++i) {
      window_->PollEvents();
      w_.Frame();
      window_->Swap();
      SDL_Delay(5);
    }
  }
  bool Click(const std::string& target) {
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    if (!ok) last_ = why;
    Present(3);
    return ok;
  }
  // Pixels near black in the columns [x0, x1) of the frame on screen.
  int BlackIn(int x0, int x1, int& w, int& h) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(window_->Renderer()->ReadPixels(px, w, h));
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < std::min(x1, w); ++x) {
        const uint8_t* c = &px[(size_t(y) * w + x) * 4];
        n += c[0] < 8 && c[1] < 8 && c[2] < 8;
      }
    return n;
  }

  engine::VirtualDisplay display_;
  engine::TestWorld w_;
  std::unique_ptr<engine::Window> window_;
  std::string last_;
};

TEST_F(FullScreenWindow, SwitchedOnFromASmallerWindowTheWholeScreenIsDrawn) {
  ASSERT_TRUE(Click("SettingsButton")) << last_;
  ASSERT_TRUE(Click("FullscreenMoreButton")) << last_;
  Present(20);
  ASSERT_EQ(engine::Prefs::GetInt(keys::Fullscreen), 1);
  EXPECT_EQ(engine::Platform::ScreenWidth(), 1280);
  EXPECT_EQ(engine::Platform::ScreenHeight(), 720);
  int w = 0, h = 0;
  const int band = BlackIn(1024, 1280, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // The menu's scene and panels fill the screen: a few dark pixels at most.
  EXPECT_LT(band, 256 * 720 / 50) << "the columns right of the old window's width stay black";
  const int top = BlackIn(0, 1280, w, h) - band;
  EXPECT_LT(top, 1024 * 720 / 50) << "the old window's part of the screen is drawn too";

  // Switched off again: the window it was, drawn whole.
  ASSERT_TRUE(Click("FullscreenLessButton")) << last_;
  Present(20);
  EXPECT_EQ(engine::Platform::ScreenWidth(), 1024);
  EXPECT_EQ(engine::Platform::ScreenHeight(), 768);
  int ww = 0, wh = 0;
  window_->Size(ww, wh);
  EXPECT_EQ(ww, 1024);
  EXPECT_EQ(wh, 768);
}

}  // namespace
