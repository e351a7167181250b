// The main menu in a real window under a private Xvfb, with the game's
// skipping of unchanged frames: sitting in it draws the backdrop only when
// its camera takes a step and shows nothing new between, while a tap or a
// key is answered in the very frame it arrives; the Vehicles screen's
// turning previews are shown at each step they turn.
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/register.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_rect.h"
#include "flow/progress/pref_keys.h"

namespace {

class MenuIdle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why)) << why;
    window_ = engine::Window::Open({}, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(w_.engine, why)) << why;
    r_ = window_->Renderer();
    r_->SetSkipUnchangedFrames(true);
    engine::Platform::SetScreenSize(1280, 720);
    content::RegisterAll(w_.engine);
    engine::Prefs::SetInt(keys::NewUser, 1);  // the first visit made: the menu stays
    w_.engine.LoadSceneNow("MainMenu");
    Run(10);
  }
  void TearDown() override {
    if (window_ && window_->Renderer()) window_->Renderer()->ReleaseGl();
    window_.reset();
    display_.Stop();
  }
  // Frames as the game's loop runs them; counts those shown and those that drew the 3D scene.
  void Run(int frames) {
    shown_ = scene_ = 0;
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool Frame() {
    window_->PollEvents();
    w_.Frame();
    const bool shown = r_->FrameShown();
    if (shown) {
      ++shown_;
      window_->Swap();
    }
    if (r_->Stats().meshesDrawn > 0) ++scene_;
    return shown;
  }
  void Push(SDL_Event ev) { SDL_PushEvent(&ev); }
  void Pointer(const char* button, bool down) {
    engine::SceneObject* b = w_.engine.FindByName(button);
    ASSERT_TRUE(b && b->ActiveInHierarchy()) << button;
    const engine::Vec2 at = b->Get<engine::UiRect>()->ScreenCenter();
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = int(at.x);
    ev.button.y = int(at.y);
    Push(ev);
  }
  bool Active(const char* name) {
    engine::SceneObject* o = w_.engine.FindByName(name);
    return o && o->ActiveInHierarchy();
  }

  engine::VirtualDisplay display_;
  engine::TestWorld w_;
  std::unique_ptr<engine::Window> window_;
  engine::RenderSystem* r_ = nullptr;
  int shown_ = 0, scene_ = 0;
};

TEST_F(MenuIdle, SittingInTheMenuShowsOnlyTheBackdropsStepsAndInputIsAnsweredAtOnce) {
  // Four seconds in the menu: the view drifts (the scene is drawn again
  // now and then), but most frames show nothing new.
  Run(240);
  EXPECT_GT(scene_, 4) << "the backdrop should drift";
  EXPECT_EQ(shown_, scene_) << "frames shown beyond the backdrop's steps";
  EXPECT_LT(shown_, 240 / 3);

  // A tap on Settings: the press and the opened screen each in its frame.
  Pointer("SettingsButton", true);
  EXPECT_TRUE(Frame()) << "the pressed button is not shown";
  Pointer("SettingsButton", false);
  EXPECT_TRUE(Frame()) << "the opened Settings are not shown";
  EXPECT_TRUE(Active("Settings"));
  Run(30);
  EXPECT_LT(shown_, 10);
  // A key: Back closes the Settings in the frame it comes.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  EXPECT_TRUE(Frame());
  key.type = SDL_KEYUP;
  Push(key);
  Frame();
  EXPECT_FALSE(Active("Settings"));

  // The Vehicles screen: its previews turn by steps, each shown with the
  // pictures drawn again, and nothing between them.
  Pointer("VehiclesButton", true);
  Frame();
  Pointer("VehiclesButton", false);
  Frame();
  ASSERT_TRUE(Active("EnvironmentSelection"));
  Run(30);
  EXPECT_GT(shown_, 5) << "the previews should turn";
  EXPECT_LT(shown_, 30);
  EXPECT_EQ(shown_, scene_);
}

}  // namespace
