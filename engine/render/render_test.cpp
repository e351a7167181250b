// Headless parts of the renderer: mesh generators, bounds, camera maths,
// the GUI helpers and the bad-input fallbacks.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/render/gui_internal.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/ui_drawer.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#ifdef T3D_HAVE_UI
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#endif

namespace engine {
namespace {

// Every generated solid must wind its triangles outward (the renderer
// culls the other side) and carry unit normals that agree with the winding.
TEST(MeshShapes, SolidsWindOutwardWithMatchingNormals) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    Vec3 centre;  // a point inside the (convex) solid
  };
  const Case cases[] = {
      {"box", MakeBox({2, 1, 4}), {0, 0, 0}},
      {"cylinder", MakeCylinder(0.5f, 2, 16), {0, 0, 0}},
      {"sphere", MakeSphere(1, 8, 12), {0, 0, 0}},
      {"ramp", MakeRamp({4, 1, 6}), {0, 0.3f, 1}},
      {"rounded box", MakeRoundedBox({2, 1, 4}, 0.2f, 3), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    ASSERT_GT(m.TriangleCount(), 0u) << c.name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vertex& a = m.vertices[m.indices[i]];
      const Vertex& b = m.vertices[m.indices[i + 1]];
      const Vertex& d = m.vertices[m.indices[i + 2]];
      const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
      const Vec3 out = (a.position + b.position + d.position) / 3.0f - c.centre;
      EXPECT_GT(glm::dot(n, out), 0) << c.name << " triangle " << i / 3;
      EXPECT_GT(glm::dot(n, a.normal), 0) << c.name << " triangle " << i / 3;
      EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f) << c.name;
    }
  }
}

TEST(MeshShapes, BoundsOfShapes) {
  struct Case {
    MeshPtr mesh;
    Vec3 min, max;
  };
  const Case cases[] = {
      {MakeBox({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {MakePlane(10, 6), {-5, 0, -3}, {5, 0, 3}},
      {MakeRamp({4, 1, 6}), {-2, 0, -3}, {2, 1, 3}},
      {MakeCylinder(0.5f, 2, 32), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {MakeRoadSegment(20, 8, 0.15f), {-4.3f, 0, 0}, {4.3f, 0.15f, 20}},
      {MakeRoundedBox({2, 1, 4}, 0.2f), {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {MakeRoundedBox({2, 1, 4}, 5.0f), {-1, -0.5f, -2}, {1, 0.5f, 2}},  // radius clamped to the thinnest side
  };
  for (const Case& c : cases) {
    const Bounds& b = c.mesh->LocalBounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min[k], c.min[k], 1e-3f);
      EXPECT_NEAR(b.max[k], c.max[k], 1e-3f);
    }
  }
  // The plane faces up.
  // Generated solids remember their unit shape for batching, until edited.
  MeshPtr box = MakeBox({2, 1, 4});
  EXPECT_NE(box->Unit().kind, 0);
  EXPECT_EQ(box->Unit().scale, Vec3(2, 1, 4));
  EXPECT_EQ(UnitMeshFor(box->Unit())->LocalBounds().Size(), Vec3(1, 1, 1));
  box->Changed();
  EXPECT_EQ(box->Unit().kind, 0);
  EXPECT_EQ(MakeBox({2, 0, 4})->Unit().kind, 0);  // flat: no inverse for its normals
  MeshPtr plane = MakePlane();
  for (const Vertex& v : plane->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(MeshRenderer, WorldBoundsFollowParentPoseAndScale) {
  TestWorld w;
  SceneObject& root = w.engine.CreateObject("Road");
  root.GetTransform().SetPosition({100, 0, 50});
  root.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject& surface = w.engine.CreateObject("Surface", &root);
  surface.GetTransform().SetLocalScale({2, 1, 1});
  auto& r = surface.Add<MeshRenderer>(MakeBox({1, 1, 4}), nullptr);
  Bounds b = r.WorldBounds();
  // Turned 90 degrees about Y: the long local Z axis lies along world X.
  EXPECT_NEAR(b.Center().x, 100, 1e-3f);
  EXPECT_NEAR(b.Center().z, 50, 1e-3f);
  EXPECT_NEAR(b.Size().x, 4, 1e-3f);
  EXPECT_NEAR(b.Size().z, 2, 1e-3f);
  // Moving the parent moves the cached bounds.
  root.GetTransform().SetPosition({0, 10, 0});
  EXPECT_NEAR(r.WorldBounds().Center().y, 10, 1e-3f);
}

TEST(Model, PartsBecomeChildrenWithTheirPoses) {
  TestWorld w;
  auto red = Material::Colored({1, 0, 0, 1});
  SceneObject& bus = BuildModel(w.engine, "Bus",
                                {{"Body", MakeBox({2, 2, 8}), red, {0, 1.5f, 0}},
                                 {"Wheel", MakeCylinder(0.5f, 0.3f), red, {1, 0.5f, 3}, {0, 0, 90}}});
  ASSERT_EQ(bus.ChildCount(), 2);
  SceneObject* wheel = bus.ChildNamed("Wheel");
  ASSERT_TRUE(wheel && wheel->Get<MeshRenderer>());
  // The cylinder's axis (Y) is turned onto X: the wheel is 0.3 wide in X.
  EXPECT_NEAR(wheel->Get<MeshRenderer>()->WorldBounds().Size().x, 0.3f, 1e-3f);
}

// The view matrix is where the left-handed world meets GL's right-handed
// view space: forward ends up at -Z, right stays +X, up stays +Y.
TEST(Camera, ViewAndScreenMappingFollowTheWorldAxes) {
  TestWorld w;
  Platform::SetScreenSize(1280, 720);
  SceneObject& o = w.engine.CreateObject("Cam");
  o.GetTransform().SetPosition({0, 0, -10});
  auto& cam = o.Add<Camera>();
  const Mat4 v = cam.ViewMatrix();
  struct Case {
    Vec3 world;
    Vec3 view;
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, -10}}, {{1, 0, -10}, {1, 0, 0}}, {{0, 2, -10}, {0, 2, 0}}};
  for (const Case& c : cases) {
    Vec3 got = Vec3(v * Vec4(c.world, 1));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.view[k], 1e-4f);
  }
  auto centre = cam.WorldToScreenPoint({0, 0, 0});
  auto right = cam.WorldToScreenPoint({1, 0, 0});
  auto up = cam.WorldToScreenPoint({0, 1, 0});
  ASSERT_TRUE(centre && right && up);
  EXPECT_NEAR(centre->x, 640, 1e-2f);
  EXPECT_NEAR(centre->y, 360, 1e-2f);
  EXPECT_NEAR(centre->z, 10, 1e-4f);
  EXPECT_GT(right->x, 640);
  EXPECT_LT(up->y, 360);  // screen y grows downwards
  EXPECT_FALSE(cam.WorldToScreenPoint({0, 0, -20}));  // behind
  Ray ray = cam.ScreenPointToRay({640, 360});
  EXPECT_NEAR(ray.direction.z, 1, 1e-4f);

  // Turned round (yaw 180) the camera looks along -Z and +X is on its left.
  o.GetTransform().SetEulerAngles({0, 180, 0});
  auto leftNow = cam.WorldToScreenPoint({1, 0, -20});
  ASSERT_TRUE(leftNow);
  EXPECT_LT(leftNow->x, 640);

  // A minimap viewport in the top right corner, in pixels.
  cam.viewport = {0.75f, 0, 0.25f, 0.3f};
  ScreenRect r = cam.PixelRect(1280, 720);
  EXPECT_EQ(r.x, 960);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 320);
  EXPECT_EQ(r.height, 216);
}

TEST(Camera, MainIsTheActiveCameraOfLowestDepth) {
  TestWorld w;
  auto& a = w.engine.CreateObject("A").Add<Camera>();
  auto& b = w.engine.CreateObject("B").Add<Camera>();
  a.depth = 2;
  b.depth = 1;
  EXPECT_EQ(Camera::Main(), &b);
  b.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Sprite, ShownFlagAndActivityDecideVisibility) {
  TestWorld w;
  auto& s = w.engine.CreateObject("Marker").Add<Sprite>();
  EXPECT_TRUE(s.Visible());
  s.Hide();
  EXPECT_FALSE(s.Visible());
  s.Show();
  s.Object().SetActive(false);
  EXPECT_TRUE(s.Shown());
  EXPECT_FALSE(s.Visible());
}

// GUI passes run headless with ImGui calls and the overlay helpers; the
// commands of a frame are read back.
class GuiUser : public Component {
 public:
  TexturePtr picture = Texture::Solid(10, 20, 30);
  Vec2 measured{0, 0};
  bool sawFrame = false;
  void OnGuiPass() override {
    sawFrame = Gui::FrameOpen();
    ImGui::Begin("Panel");
    ImGui::Text("暂时没有广告！");
    ImGui::End();
    measured = Gui::MeasureText("暂时没有广告！", 48);
    Gui::SetDepth(30000);
    Gui::DrawImage({10, 10, 600, 100}, picture);
    Gui::DrawText({10, 10, 600, 100}, "暂时没有广告！", 48, {1, 1, 1, 1});
    Gui::SetDepth(0);
  }
};

TEST(Gui, PassesRunHeadlessAndRecordTheirOverlay) {
  TestWorld w;
  InstallRenderer(w.engine, false);
  auto& g = w.engine.CreateObject("Toast").Add<GuiUser>();
  w.Frames(2);
  EXPECT_TRUE(g.sawFrame);
  EXPECT_FALSE(Gui::FrameOpen());  // between frames
  const auto& cmds = Gui::LastFrame();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].kind, GuiCommand::Kind::Image);
  EXPECT_EQ(cmds[0].depth, 30000);
  EXPECT_EQ(cmds[1].text, "暂时没有广告！");
  // Seven wide characters at 48 px.
  EXPECT_GT(g.measured.x, 5.5f * 48);
  EXPECT_LT(g.measured.x, 7.5f * 48);
  EXPECT_NEAR(g.measured.y, 48, 1);
  EXPECT_EQ(Gui::ScreenSize(), Vec2(Platform::ScreenWidth(), Platform::ScreenHeight()));
  EXPECT_TRUE(w.log.Entries().empty() || !w.log.Contains("OnGuiPass"));
}

// Headless frames without a GUI pass open no ImGui frame; one that comes
// later gets its frame and its overlay as if every frame had one.
TEST(Gui, HeadlessFramesOpenTheGuiOnlyForPasses) {
  TestWorld w;
  InstallRenderer(w.engine, false);
  w.engine.CreateObject("Plain");
  w.Frames(3);
  const int before = ImGui::GetFrameCount();
  w.Frames(5);
  EXPECT_EQ(ImGui::GetFrameCount(), before);
  auto& g = w.engine.CreateObject("Toast").Add<GuiUser>();
  w.Frames(2);
  EXPECT_TRUE(g.sawFrame);
  EXPECT_EQ(ImGui::GetFrameCount(), before + 2);
  ASSERT_EQ(Gui::LastFrame().size(), 2u);
  g.Object().SetActive(false);
  g.sawFrame = false;
  w.Frames(2);
  EXPECT_FALSE(g.sawFrame);
  EXPECT_EQ(ImGui::GetFrameCount(), before + 2);
  EXPECT_TRUE(Gui::LastFrame().empty());
}

TEST(Gui, TextScalesWithSizeAndRareGlyphsJoinTheAtlas) {
  const Vec2 a = Gui::MeasureText("Transport 运输", 24);
  const Vec2 b = Gui::MeasureText("Transport 运输", 96);
  EXPECT_NEAR(b.x / a.x, 4.0f, 0.15f);
  EXPECT_NEAR(Gui::MeasureText("a\nb", 30).y, 60, 1);
  // A character outside the common set is added on first use.
  const Vec2 rare = Gui::MeasureText("龘", 40);
  EXPECT_NE(Gui::Font()->FindGlyphNoFallback(0x9F98), nullptr);
  EXPECT_GT(rare.x, 30);
}

// Wrapped at every width from one character to the whole: no line starts
// with a full stop or a comma, each line fits (or is one character), and
// nothing is lost but the spaces at the breaks.
TEST(Gui, WrappedLinesNeverStartWithClosingPunctuation) {
  const std::string text = "在车站接上乘客，送到中央大道车站。停车后按住刹车即可倒车。 Pick up the passengers.";
  auto noSpaces = [](std::string_view s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += c;
    return out;
  };
  const float size = 26;
  const float whole = Gui::MeasureText(text, size).x;
  int broken = 0;
  for (float width = size; width < whole + size; width += 3) {
    SCOPED_TRACE(width);
    const auto lines = gui_internal::WrapLines(text, size, width);
    std::string joined;
    for (std::string_view l : lines) {
      joined += noSpaces(l);
      EXPECT_FALSE(l.rfind("。", 0) == 0 || l.rfind("，", 0) == 0) << "a line starts \"" << l << "\"";
      const bool oneChar = l.size() <= 3 || (l.size() <= 6 && (l.rfind("。") == 3 || l.rfind("，") == 3));
      if (!oneChar) {
        EXPECT_LE(Gui::MeasureText(std::string(l), size).x, width + 0.5f) << l;
      }
    }
    EXPECT_EQ(joined, noSpaces(text));
    broken += lines.size() > 1;
  }
  EXPECT_GT(broken, 10);
}

#ifdef T3D_HAVE_UI
// A label with a character outside the atlas gets it before its first frame
// is drawn, not one frame late.
TEST(Gui, NewLabelsBringTheirCharactersIntoTheAtlasBeforeDrawing) {
  TestWorld w;
  InstallRenderer(w.engine, false);
  SceneObject& canvas = w.engine.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  canvas.Add<UiRect>();
  SceneObject& label = w.engine.CreateObject("Label", &canvas);
  label.Add<UiRect>();
  label.Add<UiText>().text = "鼹鼠";
  ASSERT_EQ(Gui::Font()->FindGlyphNoFallback(0x9F39), nullptr);
  w.Frame();
  EXPECT_NE(Gui::Font()->FindGlyphNoFallback(0x9F39), nullptr);
  EXPECT_NE(Gui::Font()->FindGlyphNoFallback(0x9F20), nullptr);
}
#endif

#ifdef T3D_HAVE_UI
// A panel that its hide animation scales to nothing, or that is switched
// off, takes its labels with it: nothing of it is drawn over the game.
TEST(Gui, LabelsFollowTheirParentsScaleAndVisibility) {
  TestWorld w;
  InstallRenderer(w.engine, false);
  SceneObject& canvas = w.engine.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  canvas.Add<UiRect>();
  SceneObject& panel = w.engine.CreateObject("Panel", &canvas);
  panel.Add<UiRect>().SetAnchored({0.5f, 0.5f}, {0, 0}, {300, 200});
  SceneObject& label = w.engine.CreateObject("Label", &panel);
  label.Add<UiRect>().SetStretch();
  auto& text = label.Add<UiText>();
  text.text = "帮助 Help";
  text.fontSize = 20;
  w.Frame();
  EXPECT_EQ(DrawUiCanvas(w.engine, nullptr, {}), 1);
  EXPECT_TRUE(text.Visible());

  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  w.Frame();
  EXPECT_NEAR(text.PixelFontSize(), 10.0f, 0.01f);
  EXPECT_EQ(DrawUiCanvas(w.engine, nullptr, {}), 1);

  panel.GetTransform().SetLocalScale({0, 0, 1});
  w.Frame();
  EXPECT_FALSE(text.Visible());
  EXPECT_EQ(DrawUiCanvas(w.engine, nullptr, {}), 0);

  panel.GetTransform().SetLocalScale({1, 1, 1});
  panel.SetActive(false);
  w.Frame();
  EXPECT_FALSE(text.Visible());
  EXPECT_EQ(DrawUiCanvas(w.engine, nullptr, {}), 0);
}
#endif

TEST(BadInput, MissingPicturesAndFontFallBackWithAClearLine) {
  LogCapture log;
  EXPECT_EQ(Texture::FromResource("NoSuch/Picture"), nullptr);
  EXPECT_TRUE(log.Contains("Texture resource not found: NoSuch/Picture"));
  EXPECT_EQ(Texture::FromFile("/nonexistent/x.png"), nullptr);
  EXPECT_TRUE(log.Contains("Texture file not found: /nonexistent/x.png"));
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(Texture::FromMemory(junk, sizeof junk, "junk"), nullptr);
  EXPECT_TRUE(log.Contains("Texture junk could not be read"));

  const std::string font = Gui::FontFile();
  Gui::SetFontFile("/nonexistent/font.ttc");
  EXPECT_FALSE(Gui::HasCjkFont());
  EXPECT_TRUE(log.Contains("Font file not found: /nonexistent/font.ttc"));
  EXPECT_GT(Gui::MeasureText("abc", 20).x, 0);  // the built-in font still measures
  Gui::SetFontFile(font);
  EXPECT_TRUE(Gui::HasCjkFont());
}

TEST(BadInput, NoDisplayGivesAReasonInsteadOfAWindow) {
  const char* old = std::getenv("DISPLAY");
  std::string keep = old ? old : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string why;
  EXPECT_EQ(Window::Open({}, why), nullptr);
  EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
  if (old) setenv("DISPLAY", keep.c_str(), 1);

  std::vector<uint8_t> px(4 * 4 * 4, 255);
  EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", 4, 4, px, why));
  EXPECT_NE(why.find("/nonexistent/dir/shot.png"), std::string::npos);
  EXPECT_FALSE(WritePng("/tmp/x.png", 4, 4, {}, why));
}

TEST(BadInput, HeadlessRendererDrawsNothingAndCannotReadBack) {
  TestWorld w;
  RenderSystem& r = InstallRenderer(w.engine, false);
  w.engine.CreateObject("Cam").Add<Camera>();
  w.Frames(1);
  EXPECT_FALSE(r.HasGl());
  std::vector<uint8_t> px;
  int width = 0, height = 0;
  EXPECT_FALSE(r.ReadPixels(px, width, height));
  EXPECT_EQ(&InstallRenderer(w.engine, false), &r);  // one per engine
}

}  // namespace
}  // namespace engine
