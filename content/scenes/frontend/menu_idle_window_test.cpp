// The main menu in a real window under a private Xvfb, with the game's
// skipping of unchanged frames: sitting in it draws the backdrop only when
// its camera takes a step and shows nothing new between, while a tap or a
// key is answered in the very frame it arrives; on the Vehicles screen one
// preview turns at a time, and only its picture is drawn again, at its steps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/register.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/mesh_renderer.h"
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
    shown_ = scene_ = mostMeshes_ = 0;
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
    if (shown) mostMeshes_ = std::max(mostMeshes_, r_->Stats().meshesDrawn);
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
  int shown_ = 0, scene_ = 0, mostMeshes_ = 0;
};

TEST_F(MenuIdle, SittingInTheMenuShowsOnlyTheViewsStepsAndInputIsAnsweredAtOnce) {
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

  // The Vehicles screen: one preview turns, by steps, each shown with its
  // picture drawn again and nothing else; the others and the view behind
  // rest. A paint chosen hands the turn to that vehicle at once.
  Pointer("VehiclesButton", true);
  Frame();
  Pointer("VehiclesButton", false);
  Frame();
  ASSERT_TRUE(Active("EnvironmentSelection"));
  Frame();  // the opened screen settles
  engine::SceneObject* stage = w_.engine.FindByName("VehiclePreviews");
  ASSERT_TRUE(stage);
  std::vector<engine::Vec3> rest;
  std::vector<int> meshes;
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject* stand = stage->ChildNamed("Stand" + std::to_string(i));
    ASSERT_TRUE(stand);
    rest.push_back(stand->ChildNamed("Turning")->GetTransform().Forward());
    meshes.push_back(int(stand->GetAllInChildren<engine::MeshRenderer>().size()));
  }
  const auto turned = [&](int i) {
    const engine::Vec3 f = stage->ChildNamed("Stand" + std::to_string(i))->ChildNamed("Turning")->GetTransform().Forward();
    return glm::length(f - rest[i]) > 1e-3f;
  };
  const auto turning = [&] {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i)
      if (turned(i)) out.push_back(i);
    return out;
  };

  // A second: the bus turns, its steps shown and nothing between them.
  Run(60);
  EXPECT_EQ(turning(), std::vector<int>{0});
  EXPECT_GT(shown_, 6) << "the bus should turn";
  EXPECT_LT(shown_, 30);
  EXPECT_EQ(shown_, scene_) << "frames shown beyond the steps";
  EXPECT_LE(mostMeshes_, meshes[0]) << "more than the bus's picture drawn at a step";

  // The cargo truck's paint button: the truck turns now, the bus is back at rest.
  Pointer("PaintButton2", true);
  Frame();
  Pointer("PaintButton2", false);
  Frame();
  Run(60);
  EXPECT_EQ(turning(), std::vector<int>{2});
  EXPECT_GT(shown_, 6);
  EXPECT_LE(mostMeshes_, meshes[2]);

  // Closed, the view behind sways on from where it waited.
  Pointer("PickerCloseButton", true);
  Frame();
  Pointer("PickerCloseButton", false);
  Frame();
  ASSERT_FALSE(Active("EnvironmentSelection"));
  Run(120);
  EXPECT_GT(mostMeshes_, meshes[0]) << "the backdrop should drift again";
}

}  // namespace
