// A real window under a private Xvfb: the known scene drawn and checked
// pixel by pixel where each part must appear.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <imgui.h>
#include <thread>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sky.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  Rgb At(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels in a rectangle that satisfy pred.
  template <class P>
  int Count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Near(Rgb a, Rgb b, int tol = 12) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Draws an ImGui window in its GUI pass, so the pass runs in the real frame.
class DevPanel : public Component {
 public:
  int passes = 0;
  // Raw ImGui texts outside the common character set are asked for.
  void OnCreated() override { Gui::RequestGlyphs("调试帧"); }
  void OnGuiPass() override {
    ++passes;
    ImGui::SetNextWindowPos(ImVec2(1040, 620));
    ImGui::SetNextWindowSize(ImVec2(200, 80));
    ImGui::Begin("调试");
    ImGui::Text("帧 %d", passes);
    ImGui::End();
  }
};

class WindowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why)) << why;
    window_ = Window::Open({}, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(world_.engine, why)) << why;
  }
  void TearDown() override {
    if (window_ && window_->Renderer()) window_->Renderer()->ReleaseGl();
    window_.reset();
    display_.Stop();
  }
  Picture Shot() {
    Picture p;
    EXPECT_TRUE(window_->Renderer()->ReadPixels(p.px, p.w, p.h));
    return p;
  }

  // A camera looking straight down at the origin, seeing sizeM metres
  // either side of it.
  Camera& TopDownCamera(const char* name, float height, float sizeM, Vec4 clear) {
    SceneObject& o = world_.engine.CreateObject(name);
    o.GetTransform().SetPosition({0, height, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    auto& cam = o.Add<Camera>();
    cam.projection = Projection::Orthographic;
    cam.orthographicSize = sizeM;
    cam.clearColor = clear;
    return cam;
  }

  VirtualDisplay display_;
  TestWorld world_;
  std::unique_ptr<Window> window_;
};

constexpr Vec4 kSky{0.2f, 0.45f, 0.9f, 1};
constexpr Vec4 kMapGround{0.1f, 0.35f, 0.1f, 1};

TEST_F(WindowScene, KnownSceneAppearsWhereItMust) {
  Engine& e = world_.engine;
  // Main camera looking along +Z at a red box in front of the sky.
  SceneObject& camObj = e.CreateObject("MainCamera");
  camObj.GetTransform().SetPosition({0, 1, -8});
  auto& cam = camObj.Add<Camera>();
  cam.clearColor = kSky;
  SceneObject& sun = e.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({40, 50, 0});  // shining forward, down and to the right
  sun.Add<Light>();
  SceneObject& box = e.CreateObject("Box");
  box.GetTransform().SetPosition({0, 1, 0});
  box.GetTransform().SetEulerAngles({0, 30, 0});
  box.Add<MeshRenderer>(MakeBox({2, 2, 2}), Material::Colored({1, 0, 0, 1}));
  // A map marker in plain sight of the main camera, on the minimap layer:
  // only the minimap may show it.
  SceneObject& hiddenFromMain = e.CreateObject("MapOnly");
  hiddenFromMain.SetLayer(layers::Minimap);
  hiddenFromMain.GetTransform().SetPosition({3, 2, 0});
  auto& billboard = hiddenFromMain.Add<Sprite>();
  billboard.facing = SpriteFacing::Billboard;
  billboard.color = {1, 0, 1, 1};
  // A sprite on the default layer that is hidden: draws nothing.
  SceneObject& hidden = e.CreateObject("HiddenSprite");
  hidden.GetTransform().SetPosition({-3, 2, 0});
  auto& hs = hidden.Add<Sprite>();
  hs.facing = SpriteFacing::Billboard;
  hs.color = {0, 1, 0, 1};
  hs.Hide();

  // Minimap: a second camera high above, looking straight down, in the top
  // right corner; it sees a yellow arrow at height 480.
  SceneObject& mapCam = e.CreateObject("MinimapCamera");
  mapCam.GetTransform().SetPosition({0, 600, 0});
  mapCam.GetTransform().SetEulerAngles({90, -180, 0});
  auto& mc = mapCam.Add<Camera>();
  mc.projection = Projection::Orthographic;
  mc.orthographicSize = 60;
  mc.viewport = {0.75f, 0.0f, 0.25f, 0.3f};
  mc.depth = 1;
  mc.cullingMask = kEveryLayer;
  mc.clearColor = kMapGround;
  mc.farClip = 1000;
  SceneObject& arrow = e.CreateObject("Arrow");
  arrow.SetLayer(layers::Minimap);
  arrow.GetTransform().SetPosition({0, 480, 0});
  auto& as = arrow.Add<Sprite>();
  as.shape = SpriteShape::Circle;
  as.size = {40, 40};
  as.color = {1, 1, 0, 1};

  // UI: a white panel with Chinese text at the bottom left.
  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  canvas.Add<UiRect>();
  SceneObject& panel = e.CreateObject("Panel", &canvas);
  panel.Add<UiRect>().SetAnchored({0, 1}, {40, -40}, {400, 160});
  panel.Add<UiPanel>().color = {1, 1, 1, 1};
  SceneObject& label = e.CreateObject("Label", &panel);
  label.Add<UiRect>().SetStretch();
  auto& text = label.Add<UiText>();
  text.text = "你好，世界";
  text.fontSize = 64;
  text.color = {0, 0, 0, 1};
  auto& dev = e.CreateObject("Dev").Add<DevPanel>();

  world_.Frames(3);
  window_->Swap();
  Picture p = Shot();
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  EXPECT_GT(dev.passes, 0);
  // Kept for people to look at (docs/take_screenshot.sh points this at docs/).
  const char* dir = std::getenv("T3D_SCREENSHOT_DIR");
  const std::string out = (dir && *dir ? std::string(dir) + "/" : std::string(::testing::TempDir())) +
                          "render_test_scene.png";
  std::string why;
  EXPECT_TRUE(WritePng(out, p.w, p.h, p.px, why)) << why;

  const Rgb sky{int(kSky.r * 255 + .5f), int(kSky.g * 255 + .5f), int(kSky.b * 255 + .5f)};
  // Sky above, left of the UI.
  EXPECT_TRUE(Near(p.At(100, 60), sky));
  // The box at its projected centre: red, lit from the front.
  auto c = cam.WorldToScreenPoint({0, 1, -1});
  ASSERT_TRUE(c);
  Rgb boxPx = p.At(int(c->x), int(c->y));
  EXPECT_GT(boxPx.r, 120);
  EXPECT_LT(boxPx.g, 40);
  EXPECT_LT(boxPx.b, 40);
  EXPECT_NEAR(c->x, 640, 2);
  // The minimap-layer billboard and the hidden sprite leave the sky alone.
  auto m = cam.WorldToScreenPoint({3, 2, 0});
  auto hsp = cam.WorldToScreenPoint({-3, 2, 0});
  ASSERT_TRUE(m && hsp);
  EXPECT_TRUE(Near(p.At(int(m->x), int(m->y)), sky));
  EXPECT_TRUE(Near(p.At(int(hsp->x), int(hsp->y)), sky));
  // Minimap viewport: x 960..1280, y 0..216 from the top. Its ground colour
  // at the corner, the yellow marker at its centre.
  const Rgb ground{int(kMapGround.r * 255 + .5f), int(kMapGround.g * 255 + .5f), int(kMapGround.b * 255 + .5f)};
  EXPECT_TRUE(Near(p.At(970, 10), ground));
  EXPECT_TRUE(Near(p.At(1270, 205), ground));
  EXPECT_TRUE(Near(p.At(1120, 108), {255, 255, 0}));
  EXPECT_TRUE(Near(p.At(950, 108), sky));  // just left of the minimap
  // The UI panel (40..440 x 520..680) is white around the text, and the
  // text leaves dark pixels inside it.
  EXPECT_TRUE(Near(p.At(50, 530), {255, 255, 255}));
  EXPECT_TRUE(Near(p.At(430, 670), {255, 255, 255}));
  const int dark = p.Count(40, 520, 440, 680, [](Rgb q) { return q.r < 80 && q.g < 80 && q.b < 80; });
  EXPECT_GT(dark, 800) << "the Chinese text should leave dark strokes";
  EXPECT_TRUE(Gui::HasCjkFont());
  EXPECT_FALSE(world_.log.Contains("OpenGL error"));
  // Statistics of the frame.
  const RenderStats& s = window_->Renderer()->Stats();
  EXPECT_EQ(s.cameras, 2);
  EXPECT_GE(s.uiElements, 2);
  EXPECT_GT(s.uiDrawCalls, 0);
}

// The minimap keeps a picture of its own and draws it again every few
// frames: what moves under it shows at its new place within them.
TEST_F(WindowScene, MinimapFollowsWhatMovesUnderIt) {
  Engine& e = world_.engine;
  e.CreateObject("MainCamera").Add<Camera>().clearColor = kSky;
  Camera& map = TopDownCamera("MapCamera", 50, 10, kMapGround);
  map.viewport = {0.75f, 0, 0.25f, 0.3f};
  map.depth = 1;
  SceneObject& box = e.CreateObject("Box");
  box.Add<MeshRenderer>(MakeBox({4, 1, 4}), Material::Colored({1, 1, 0, 1}, false));
  const Rgb ground{int(kMapGround.r * 255 + .5f), int(kMapGround.g * 255 + .5f), int(kMapGround.b * 255 + .5f)};
  world_.Frames(1);
  EXPECT_TRUE(Near(Shot().At(1120, 108), {255, 255, 0}));  // the minimap's centre
  box.GetTransform().SetPosition({100, 0, 0});
  world_.Frames(3);
  EXPECT_TRUE(Near(Shot().At(1120, 108), ground));
  box.GetTransform().SetPosition({0, 0, 0});
  world_.Frames(3);
  EXPECT_TRUE(Near(Shot().At(1120, 108), {255, 255, 0}));
}

TEST_F(WindowScene, InactiveOrDisabledCamerasDoNotDraw) {
  Engine& e = world_.engine;
  SceneObject& a = e.CreateObject("A");
  auto& ca = a.Add<Camera>();
  ca.clearColor = {1, 0, 0, 1};
  SceneObject& b = e.CreateObject("B");
  auto& cb = b.Add<Camera>();
  cb.clearColor = {0, 0, 1, 1};
  cb.depth = 5;
  world_.Frames(1);
  EXPECT_TRUE(Near(Shot().At(640, 360), {0, 0, 255}));
  b.SetActive(false);
  world_.Frames(1);
  EXPECT_TRUE(Near(Shot().At(640, 360), {255, 0, 0}));
  b.SetActive(true);
  cb.SetEnabled(false);
  world_.Frames(1);
  EXPECT_TRUE(Near(Shot().At(640, 360), {255, 0, 0}));
}

TEST_F(WindowScene, ResizedWindowResizesScreenAndFrame) {
  auto& cam = world_.engine.CreateObject("Cam").Add<Camera>();
  cam.viewport = {0.5f, 0, 0.5f, 1};  // the right half
  cam.clearColor = {0, 1, 0, 1};
  SDL_SetWindowSize(window_->Sdl(), 800, 600);
  for (int i = 0; i < 50 && Platform::ScreenWidth() != 800; ++i) {
    window_->PollEvents();
    SDL_Delay(10);
  }
  EXPECT_EQ(Platform::ScreenWidth(), 800);
  EXPECT_EQ(Platform::ScreenHeight(), 600);
  EXPECT_EQ(Gui::ScreenSize(), Vec2(800, 600));
  world_.Frames(1);
  Picture p = Shot();
  ASSERT_EQ(p.w, 800);
  ASSERT_EQ(p.h, 600);
  EXPECT_TRUE(Near(p.At(700, 300), {0, 255, 0}));
  EXPECT_FALSE(Near(p.At(100, 300), {0, 255, 0}));
  Platform::SetScreenSize(1280, 720);
}

// A flat map sprite lies in its object's XZ plane with the picture's top
// (an arrow's tip) along the object's forward axis.
TEST_F(WindowScene, MapArrowsPointAlongTheirForwardAxis) {
  Engine& e = world_.engine;
  Camera& cam = TopDownCamera("Map", 100, 6, {0, 0, 0, 1});
  cam.cullingMask = kEveryLayer;
  auto arrow = [&](const char* name, Vec3 pos, float yaw) {
    SceneObject& o = e.CreateObject(name);
    o.SetLayer(layers::Minimap);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetEulerAngles({0, yaw, 0});
    auto& s = o.Add<Sprite>();
    s.shape = SpriteShape::Arrow;
    s.size = {4, 4};
  };
  arrow("North", {-3, 0, 0}, 0);  // forward +Z
  arrow("East", {3, 0, 0}, 90);   // forward +X
  world_.Frames(1);
  Picture p = Shot();
  auto lit = [&](Vec3 w) {
    auto s = cam.WorldToScreenPoint(w);
    EXPECT_TRUE(s);
    return s && p.At(int(s->x), int(s->y)).r > 128;
  };
  struct Case {
    Vec3 at;
    bool filled;
  };
  const Case cases[] = {
      {{-3, 0, 1.5f}, true},  {{-1.5f, 0, 1.5f}, false}, {{-4.5f, 0, 1.5f}, false},  // tip end
      {{-3, 0, -1.5f}, true}, {{-1.8f, 0, -1.5f}, false},                          // tail: a thin shaft
      {{4.5f, 0, 0}, true},   {{4.5f, 0, 1.5f}, false},  {{4.5f, 0, -1.5f}, false},
      {{1.5f, 0, 0}, true},   {{1.5f, 0, 1.2f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lit(c.at), c.filled) << c.at.x << "," << c.at.z;
}

// Window events reach Input: Escape is the back key, letters and arrows
// drive, the left button is the pointer (window pixels, origin top left).
TEST_F(WindowScene, WindowEventsFeedInput) {
  auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  push(k);
  k.key.keysym.sym = SDLK_w;
  push(k);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 300;
  m.button.y = 200;
  push(m);
  ASSERT_TRUE(window_->PollEvents());
  world_.Frame();
  EXPECT_TRUE(Input::BackDown());
  EXPECT_TRUE(Input::KeyHeld(Key::W));
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vec2(300, 200));
  k.type = SDL_KEYUP;
  push(k);
  m.type = SDL_MOUSEBUTTONUP;
  push(m);
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  EXPECT_FALSE(window_->PollEvents());  // closing the window ends the loop
  world_.Frame();
  EXPECT_TRUE(Input::KeyUp(Key::W));
  EXPECT_TRUE(Input::PointerUp());
}

TEST_F(WindowScene, TexturedAndBlendedSurfaces) {
  Engine& e = world_.engine;
  Camera& cam = TopDownCamera("TopDown", 20, 5, {0, 0, 0, 1});
  SceneObject& ground = e.CreateObject("Ground");
  ground.Add<MeshRenderer>(MakeBox({4, 1, 4}), Material::Colored({1, 0, 0, 1}, false));
  // Half-transparent blue water over part of the red ground.
  SceneObject& water = e.CreateObject("Water");
  water.GetTransform().SetPosition({0, 2, 0});
  auto wm = Material::Colored({0, 0, 1, 0.5f}, false);
  wm->transparent = true;
  water.Add<MeshRenderer>(MakePlane(1, 1), wm);
  // A textured piece: the picture replaces the white of its material.
  SceneObject& tex = e.CreateObject("Textured");
  tex.GetTransform().SetPosition({3.5f, 0, 0});
  auto tm = Material::Textured(Texture::Solid(0, 255, 0));
  tm->lit = false;
  tex.Add<MeshRenderer>(MakeBox({1, 1, 1}), tm);
  // Mirrored by a negative scale: its face still shows (the single-sided
  // plane would vanish if the winding were not turned round).
  SceneObject& mirrored = e.CreateObject("Mirrored");
  mirrored.GetTransform().SetPosition({0, 0.5f, 3.5f});
  mirrored.GetTransform().SetLocalScale({-1, 1, 1});
  mirrored.Add<MeshRenderer>(MakePlane(1, 1), Material::Colored({0, 1, 1, 1}, false));
  // A texture that failed to load: the flat colour instead.
  SceneObject& flat = e.CreateObject("Flat");
  flat.GetTransform().SetPosition({-3.5f, 0, 0});
  auto fm = Material::Textured(Texture::FromResource("NoSuch/Texture"), {1, 1, 0, 1});
  fm->lit = false;
  flat.Add<MeshRenderer>(MakeBox({1, 1, 1}), fm);
  world_.Frames(1);
  Picture p = Shot();
  auto at = [&](Vec3 w) {
    auto s = cam.WorldToScreenPoint(w);
    EXPECT_TRUE(s);
    return s ? p.At(int(s->x), int(s->y)) : Rgb{-1, -1, -1};
  };
  EXPECT_TRUE(Near(at({0, 2, 0}), {128, 0, 128}, 3));
  EXPECT_TRUE(Near(at({1.5f, 0.5f, 1.5f}), {255, 0, 0}));
  EXPECT_TRUE(Near(at({3.5f, 0.5f, 0}), {0, 255, 0}));
  EXPECT_TRUE(Near(at({-3.5f, 0.5f, 0}), {255, 255, 0}));
  EXPECT_TRUE(Near(at({0, 0.5f, 3.5f}), {0, 255, 255}));
  EXPECT_TRUE(world_.log.Contains("Texture resource not found: NoSuch/Texture"));
}

// The outdoor look: a sky that runs from a deep zenith to a pale horizon,
// and a tower whose shadow darkens the lit ground behind it at the high
// quality, but not at the low one (no shadow map there).
TEST_F(WindowScene, SkyGradientAndSunShadowByQuality) {
  Engine& e = world_.engine;
  SceneObject& sun = e.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({55, 0, 0});  // shining down and along +Z
  sun.Add<Light>();
  e.CreateObject("Sky").Add<Sky>().clouds = 0;  // clouds would make the gradient patchy
  SceneObject& ground = e.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.Add<MeshRenderer>(MakeBox({200, 1, 200}), Material::Colored({0.4f, 0.6f, 0.3f, 1}));
  SceneObject& tower = e.CreateObject("Tower");
  tower.GetTransform().SetPosition({0, 4, 0});
  tower.Add<MeshRenderer>(MakeBox({2, 8, 2}), Material::Colored({0.8f, 0.8f, 0.8f, 1}));
  SceneObject& camObj = e.CreateObject("Eye");
  camObj.GetTransform().SetPosition({14, 9, -10});
  camObj.GetTransform().LookAt({0, 5, 4});  // high enough to see well up into the sky
  auto& cam = camObj.Add<Camera>();
  const Vec3 dir = glm::normalize(sun.GetTransform().Forward());
  // The tower's top centre falls on the ground here; the ground beside it is lit.
  const Vec3 shadowSpot = Vec3(0, 6, 0) + dir * (6.0f / -dir.y);
  const Vec3 litSpot = shadowSpot + Vec3(6, 0, 0);
  auto grey = [](Rgb c) { return c.r + c.g + c.b; };
  RenderSystem& r = *window_->Renderer();
  for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
    r.SetQuality(q);
    world_.Frames(2);
    Picture p = Shot();
    auto at = [&](Vec3 w) {
      auto s = cam.WorldToScreenPoint(w);
      EXPECT_TRUE(s && s->x >= 0 && s->x < p.w && s->y >= 0 && s->y < p.h);
      return s ? p.At(std::clamp(int(s->x), 0, p.w - 1), std::clamp(int(s->y), 0, p.h - 1)) : Rgb{-1, -1, -1};
    };
    const Rgb shade = at(shadowSpot), lit = at(litSpot);
    if (q == RenderQuality::High)
      EXPECT_LT(grey(shade) * 10, grey(lit) * 8) << "shadow " << grey(shade) << " vs lit " << grey(lit);
    else
      EXPECT_NEAR(grey(shade), grey(lit), 12) << "no shadow map at the low quality";
    // The low quality's smaller scene is stretched over the whole frame: the
    // tower's side is where the camera puts it at the window's size.
    const Rgb side = at(Vec3(1.0f, 4, 0)), grass = at(litSpot);
    EXPECT_LT(std::abs(side.r - side.g), 25) << "tower " << side.r << "," << side.g << "," << side.b;
    EXPECT_GT(grass.g, grass.r + 20) << "ground " << grass.r << "," << grass.g << "," << grass.b;
    // Sky: the top row is a deeper blue than the sky just over the horizon.
    const Rgb top = p.At(40, 2);
    auto horizon = cam.WorldToScreenPoint(camObj.GetTransform().Position() + Vec3(-0.7f, 0.012f, 1) * 3000.0f);
    ASSERT_TRUE(horizon);
    const Rgb low = p.At(std::clamp(int(horizon->x), 0, p.w - 1), std::clamp(int(horizon->y), 0, p.h - 1));
    EXPECT_GT(top.b, top.r + 60) << "zenith " << top.r << "," << top.g << "," << top.b;
    EXPECT_GT(low.r, top.r + 30) << "horizon " << low.r << "," << low.g << "," << low.b;
  }
}

// Headless screenshots: a hidden window draws into an offscreen target when
// the picture is taken.
TEST(OffscreenWindow, HiddenWindowTakesTheSamePicture) {
  VirtualDisplay display;
  std::string why;
  ASSERT_TRUE(display.Start(why)) << why;
  TestWorld world;
  WindowOptions o;
  o.hidden = true;
  auto window = Window::Open(o, why);
  ASSERT_TRUE(window) << why;
  ASSERT_TRUE(window->AttachRenderer(world.engine, why)) << why;
  SceneObject& camObj = world.engine.CreateObject("Cam");
  camObj.GetTransform().SetPosition({0, 0, -5});
  camObj.Add<Camera>().clearColor = {0, 1, 0, 1};
  world.engine.CreateObject("Box").Add<MeshRenderer>(MakeBox(), Material::Colored({1, 0, 0, 1}, false));
  world.Frames(2);
  Picture p;
  ASSERT_TRUE(window->Renderer()->ReadPixels(p.px, p.w, p.h));
  ASSERT_EQ(p.w, 1280);
  EXPECT_TRUE(Near(p.At(640, 360), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(20, 20), {0, 255, 0}));
  window->Renderer()->ReleaseGl();
}

TEST(WindowBadInput, TooOldOpenGlGivesAReasonAndTheGameGoesOnHeadless) {
  VirtualDisplay display;
  std::string why;
  ASSERT_TRUE(display.Start(why)) << why;
  setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  auto w = Window::Open({}, why);
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  EXPECT_EQ(w, nullptr);
  EXPECT_NE(why.find("OpenGL 3.3"), std::string::npos) << why;
  // What the presentation layer does then: GUI passes keep running.
  TestWorld world;
  RenderSystem& r = InstallRenderer(world.engine, false);
  auto& dev = world.engine.CreateObject("Dev").Add<DevPanel>();
  world.Frames(2);
  EXPECT_EQ(dev.passes, 2);
  EXPECT_FALSE(r.HasGl());
}

// Overlay drawing of a GUI pass: a picture stretched over a rectangle,
// and depth order (the lower depth on top).
class Overlay : public Component {
 public:
  TexturePtr picture = Texture::Solid(255, 0, 255);
  void OnGuiPass() override {
    Gui::SetDepth(0);
    Gui::DrawRect({700, 400, 100, 100}, {1, 0.5f, 0, 1});  // on top although drawn first
    Gui::SetDepth(30000);
    Gui::DrawRect({750, 450, 100, 100}, {0, 0, 1, 1});
    Gui::DrawImage({900, 400, 120, 60}, picture);
    Gui::SetDepth(0);
  }
};

TEST_F(WindowScene, FilledImagesAndOverlayPictures) {
  Engine& e = world_.engine;
  auto& cam = e.CreateObject("Camera").Add<Camera>();
  cam.clearColor = {0, 0, 0, 1};
  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  canvas.Add<UiRect>();
  // A dwell bar 300 px wide filled to 0.5 from the left, and a radial pie
  // filled to 0.25 from the top (its top right quarter).
  SceneObject& bar = e.CreateObject("Bar", &canvas);
  bar.Add<UiRect>().SetAnchored({0, 0}, {100, 100}, {300, 40});
  auto& fill = bar.Add<UiImage>();
  fill.color = {0, 1, 0, 1};
  fill.fillMode = UiFillMode::Horizontal;
  fill.SetFillAmount(0.5f);
  SceneObject& pie = e.CreateObject("Pie", &canvas);
  pie.Add<UiRect>().SetAnchored({0, 0}, {100, 300}, {200, 200});
  auto& p = pie.Add<UiImage>();
  p.color = {1, 1, 1, 1};
  p.fillMode = UiFillMode::Radial360;
  p.fillOrigin = UiFillOrigin::Top;
  p.SetFillAmount(0.25f);
  e.CreateObject("Overlay").Add<Overlay>();
  world_.Frames(2);
  Picture pic = Shot();
  EXPECT_TRUE(Near(pic.At(120, 120), {0, 255, 0}));
  EXPECT_TRUE(Near(pic.At(240, 120), {0, 255, 0}));
  EXPECT_TRUE(Near(pic.At(260, 120), {0, 0, 0}));
  EXPECT_TRUE(Near(pic.At(380, 120), {0, 0, 0}));
  EXPECT_TRUE(Near(pic.At(260, 340), {255, 255, 255}));  // top right quarter
  EXPECT_TRUE(Near(pic.At(140, 340), {0, 0, 0}));        // top left
  EXPECT_TRUE(Near(pic.At(260, 460), {0, 0, 0}));        // bottom right
  EXPECT_TRUE(Near(pic.At(775, 475), {255, 128, 0}, 2));  // the overlap: depth 0 wins
  EXPECT_TRUE(Near(pic.At(830, 530), {0, 0, 255}));
  EXPECT_TRUE(Near(pic.At(960, 430), {255, 0, 255}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Bounding box of the pixels that satisfy pred: {x0, y0, x1, y1}, or all -1.
template <class P>
std::array<int, 4> Box(const Picture& p, P pred) {
  std::array<int, 4> b{-1, -1, -1, -1};
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (pred(p.At(x, y))) {
        if (b[0] < 0 || x < b[0]) b[0] = x;
        if (b[1] < 0 || y < b[1]) b[1] = y;
        b[2] = std::max(b[2], x);
        b[3] = std::max(b[3], y);
      }
  return b;
}

// A display large enough for every window shape below.
class LargeDisplayWindow : public WindowScene {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why, 2600, 1400)) << why;
    window_ = Window::Open({}, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(world_.engine, why)) << why;
  }
};

// A window resized to the shapes of phones and monitors: the UI keeps its
// proportions and corners, and the 3D view's aspect follows the window.
TEST_F(LargeDisplayWindow, ResizedWindowsKeepTheLayoutUnstretched) {
  Engine& e = world_.engine;
  SceneObject& camObj = e.CreateObject("MainCamera");
  camObj.GetTransform().SetPosition({0, 0, -6});
  camObj.Add<Camera>().clearColor = {0, 0, 0, 1};
  SceneObject& box = e.CreateObject("Box");
  box.Add<MeshRenderer>(MakeBox({2, 2, 0.01f}), Material::Colored({1, 0, 0, 1}));
  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.Add<UiRect>();
  canvas.Add<UiCanvas>();
  SceneObject& square = e.CreateObject("Square", &canvas);
  square.Add<UiRect>().SetAnchored({0, 0}, {40, 40}, {160, 160});  // top left corner
  square.Add<UiImage>().color = Color(1, 0, 1, 1);
  SceneObject& corner = e.CreateObject("Corner", &canvas);
  corner.Add<UiRect>().SetAnchored({1, 1}, {-20, -20}, {120, 60});  // bottom right corner
  corner.Add<UiImage>().color = Color(0, 0, 1, 1);

  auto check = [&](int w, int h, const char* what) {
    SCOPED_TRACE(what);
    // Frames as the game's loop runs them: each one presented.
    for (int i = 0; i < 10; ++i) {
      window_->PollEvents();
      world_.Frame();
      window_->Swap();
      SDL_Delay(5);
    }
    Picture p = Shot();
    ASSERT_EQ(p.w, w);
    ASSERT_EQ(p.h, h);
    const float s = std::min(w / 1280.0f, h / 720.0f);
    const auto sq = Box(p, [](Rgb c) { return Near(c, {255, 0, 255}, 30); });
    EXPECT_NEAR(sq[2] - sq[0], sq[3] - sq[1], 2) << "the square stays square";
    // The skin's border and rounded corners take up to two pixels a side
    // off the colour the box test looks for.
    EXPECT_NEAR(sq[2] - sq[0] + 1, 160 * s, 3 + 2 * s);
    EXPECT_NEAR(sq[0], 40 * s, 2 + s);
    const auto co = Box(p, [](Rgb c) { return Near(c, {0, 0, 255}, 30); });
    EXPECT_NEAR(co[2], w - 1 - 20 * s, 2) << "the corner control stays in its corner";
    EXPECT_NEAR(co[3], h - 1 - 20 * s, 2);
    const auto red = Box(p, [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; });
    ASSERT_GE(red[0], 0);
    EXPECT_NEAR(red[2] - red[0], red[3] - red[1], 3) << "the 3D square is drawn square";
  };
  check(1280, 720, "1280x720");
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{960, 540}, std::pair{1560, 720}, std::pair{2520, 1080}}) {
    SDL_SetWindowSize(window_->Sdl(), w, h);
    for (int i = 0; i < 50 && (Platform::ScreenWidth() != w || Platform::ScreenHeight() != h); ++i) {
      window_->PollEvents();
      SDL_Delay(10);
    }
    check(w, h, (std::to_string(w) + "x" + std::to_string(h)).c_str());
  }
  Platform::SetScreenSize(1280, 720);
}

// Pixels a worker still paints are waited for at the upload, and the
// mipmap levels the renderer makes itself are complete and true.
TEST_F(WindowScene, TexturesStillBeingPaintedAreWaitedForAndShrunkPicturesShowTheirMean) {
  Engine& e = world_.engine;
  Camera& cam = TopDownCamera("TopDown", 20, 5, {0, 0, 1, 1});
  // A checkerboard of single black and white pixels, painted by a worker
  // that is slower than the frame: drawn a tenth of its size, it is grey
  // (its smaller levels), never the clear colour or black (no levels).
  auto checker = std::make_shared<Texture>();
  checker->width = checker->height = 64;
  checker->pixels.resize(64 * 64 * 4);
  checker->painting = std::async(std::launch::async, [t = checker.get()] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        for (int y = 0; y < 64; ++y)
                          for (int x = 0; x < 64; ++x) {
                            const uint8_t v = (x + y) % 2 ? 255 : 0;
                            uint8_t* p = &t->pixels[(size_t(y) * 64 + x) * 4];
                            p[0] = p[1] = p[2] = v;
                            p[3] = 255;
                          }
                      }).share();
  auto mat = Material::Textured(checker);
  mat->lit = false;
  SceneObject& board = e.CreateObject("Board");
  board.Add<MeshRenderer>(MakePlane(1, 1), mat);
  board.GetTransform().SetLocalScale({0.12f, 1, 0.12f});
  world_.Frames(1);
  Picture p = Shot();
  auto s = cam.WorldToScreenPoint({0, 0, 0});
  ASSERT_TRUE(s);
  const Rgb c = p.At(int(s->x), int(s->y));
  EXPECT_TRUE(Near(c, {128, 128, 128}, 24)) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
}  // namespace engine
