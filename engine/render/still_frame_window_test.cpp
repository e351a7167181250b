// A real window under a private Xvfb: a still scene's frame is kept while
// its camera rests, frames that would show nothing new are neither drawn
// nor presented, and anything that changes the screen is drawn at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/sky.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

class StillFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why)) << why;
    window_ = Window::Open({}, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(world_.engine, why)) << why;
    r_ = window_->Renderer();
    r_->SetSkipUnchangedFrames(true);
    // The yard: a sunlit box on the ground under a sky, shadowed at high.
    Engine& e = world_.engine;
    SceneObject& sun = e.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.Add<Light>();
    // No clouds: they drift with time, and a kept frame keeps them where they were.
    e.CreateObject("Sky").Add<Sky>().clouds = 0;
    e.CreateObject("Ground").Add<MeshRenderer>(MakePlane(60, 60), Material::Colored({0.3f, 0.6f, 0.3f, 1}));
    SceneObject& box = e.CreateObject("Box");
    box.GetTransform().SetPosition({0, 1, 0});
    box.Add<MeshRenderer>(MakeBox({2, 2, 2}), Material::Colored({0.9f, 0.2f, 0.1f, 1}));
    camObj_ = &e.CreateObject("Camera");
    camObj_->GetTransform().SetPosition({6, 4, -8});
    camObj_->GetTransform().LookAt({0, 1, 0});
    cam_ = &camObj_->Add<Camera>();
    cam_->stillScene = true;
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.Add<UiCanvas>();
    canvas.Add<UiRect>();
    SceneObject& panel = e.CreateObject("Panel", &canvas);
    panel.Add<UiRect>().SetAnchored({0, 1}, {40, -40}, {300, 120});
    panel_ = &panel.Add<UiPanel>();
    panel_->color = {1, 1, 1, 1};
  }
  void TearDown() override {
    if (window_ && window_->Renderer()) window_->Renderer()->ReleaseGl();
    window_.reset();
    display_.Stop();
  }
  // Frames shown out of n.
  int Shown(int n) {
    int shown = 0;
    for (int i = 0; i < n; ++i) {
      window_->PollEvents();
      world_.Frame();
      if (r_->FrameShown()) {
        ++shown;
        window_->Swap();
      }
    }
    return shown;
  }
  std::vector<uint8_t> Shot() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r_->ReadPixels(px, w, h));
    return px;
  }

  VirtualDisplay display_;
  TestWorld world_;
  std::unique_ptr<Window> window_;
  RenderSystem* r_ = nullptr;
  SceneObject* camObj_ = nullptr;
  Camera* cam_ = nullptr;
  UiPanel* panel_ = nullptr;
};

TEST_F(StillFrame, ARestingCameraKeepsItsFrameAndNothingNewIsNotShown) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(int(q));
    r_->SetQuality(q);
    // The first frames draw the scene (at high the first shadow map comes a
    // frame late, and a frame without it is not kept); then nothing changes.
    Shown(4);
    EXPECT_EQ(Shown(30), 0);
    // The kept frame is the scene as drawn afresh.
    const std::vector<uint8_t> kept = Shot();
    cam_->stillScene = false;
    const std::vector<uint8_t> fresh = Shot();
    cam_->stillScene = true;
    ASSERT_EQ(kept.size(), fresh.size());
    size_t differ = 0;
    for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != fresh[i];
    EXPECT_EQ(differ, 0u);
    // The camera moves a step: that one frame draws the scene, then rests.
    camObj_->GetTransform().SetPosition(camObj_->GetTransform().Position() + Vec3(0.05f, 0, 0));
    EXPECT_EQ(Shown(1), 1);
    EXPECT_GT(r_->Stats().meshesDrawn, 0);
    EXPECT_EQ(Shown(10), 0);
  }
  // The UI changes: shown at once, over the kept scene (nothing of it drawn).
  panel_->color = {0.2f, 0.2f, 1, 1};
  EXPECT_EQ(Shown(1), 1);
  EXPECT_EQ(r_->Stats().meshesDrawn, 0);
  EXPECT_EQ(Shown(5), 0);
  // The window uncovered: what the desktop showed of it may be gone.
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_EXPOSED;
  ev.window.windowID = SDL_GetWindowID(window_->Sdl());
  SDL_PushEvent(&ev);
  EXPECT_EQ(Shown(1), 1);
  EXPECT_EQ(Shown(5), 0);
}

TEST_F(StillFrame, ACameraThatSeesThingsMoveDrawsEveryFrame) {
  // Gameplay: nothing told the renderer its scene holds still.
  cam_->stillScene = false;
  EXPECT_EQ(Shown(20), 20);
  EXPECT_GT(r_->Stats().meshesDrawn, 0);
  // And a renderer not asked to skip (benchmarks, tests) draws every frame.
  cam_->stillScene = true;
  r_->SetSkipUnchangedFrames(false);
  EXPECT_EQ(Shown(20), 20);
}

TEST_F(StillFrame, AStillScenesPictureIsDrawnAgainOnlyWhenItsCameraMovesOrItsSceneChanges) {
  // A turning preview: a second camera far off filming into a picture.
  Engine& e = world_.engine;
  SceneObject& stand = e.CreateObject("Stand");
  stand.GetTransform().SetPosition({500, 1, 0});
  stand.Add<MeshRenderer>(MakeBox({2, 2, 2}), Material::Colored({0.1f, 0.3f, 0.9f, 1}));
  SceneObject& filmObj = e.CreateObject("PreviewCamera");
  filmObj.GetTransform().SetPosition({500, 2, -6});
  filmObj.GetTransform().LookAt({500, 1, 0});
  auto& film = filmObj.Add<Camera>();
  film.picture = std::make_shared<Texture>();
  film.picture->width = 160;
  film.picture->height = 90;
  film.picture->bottomUp = true;
  Shown(4);
  EXPECT_EQ(Shown(10), 10) << "a picture camera that sees things move draws every frame";
  film.stillScene = true;
  Shown(2);
  EXPECT_EQ(Shown(10), 0);
  // The stand turns a step and says so: that frame draws the picture alone.
  stand.GetTransform().SetEulerAngles({0, 10, 0});
  film.SceneChanged();
  EXPECT_EQ(Shown(1), 1);
  EXPECT_GT(r_->Stats().meshesDrawn, 0);
  EXPECT_EQ(r_->Stats().cameras, 0) << "the kept screen drew no camera";
  EXPECT_EQ(Shown(5), 0);
  filmObj.GetTransform().SetPosition({500, 2, -7});
  EXPECT_EQ(Shown(1), 1);
  EXPECT_EQ(Shown(5), 0);
}

}  // namespace
}  // namespace engine
