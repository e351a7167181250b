// The looks in a real window under a private Xvfb: textured surfaces are
// not flat colours, the follow camera stays out of a building the vehicle
// backs into, the painted steering wheel turns with the finger, the
// lamps glow at dusk but not by day, and the waiting passengers' faces show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "content/art/surface_textures.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/time_of_day.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/sky.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/test_vehicles.h"
#include "flow/progress/pref_keys.h"

namespace {

using engine::PointerAction;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  float Luma(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
  }
  // Standard deviation of brightness over a square of side 2 * half.
  float Spread(Vec2 at, int half) const {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = int(at.y) - half; y < int(at.y) + half; ++y)
      for (int x = int(at.x) - half; x < int(at.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const double l = Luma(x, y);
        sum += l;
        sq += l * l;
        ++n;
      }
    if (!n) return 0;
    const double m = sum / n;
    return float(std::sqrt(std::max(0.0, sq / n - m * m)));
  }
  // Mean brightness over a square of side 2 * half round at.
  float Mean(Vec2 at, int half) const {
    double sum = 0;
    int n = 0;
    for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
      for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        sum += Luma(x, y);
        ++n;
      }
    return n ? float(sum / n) : 0.0f;
  }
  template <class P>
  int Count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += pred(&px[(size_t(y) * w + x) * 4]) ? 1 : 0;
    return n;
  }
};

class LooksWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(display_.Start(why)) << why;
    window_ = engine::Window::Open({}, why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(window_->AttachRenderer(w_.engine, why)) << why;
    engine::Platform::SetScreenSize(1280, 720);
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
  void Gameplay(int level) {
    content::RegisterAll(w_.engine);
    engine::Prefs::SetInt(keys::SelectedLevel, level);
    w_.engine.LoadSceneNow("Gameplay");
    w_.Frames(3);
  }
  bool Touch(const std::string& name, PointerAction a, int finger = 1, Vec2 offset = {0, 0}) {
    std::string why;
    const bool ok = engine::UiSystem::Of(w_.engine).Route(name, a, why, finger, offset);
    if (!ok) last_ = why;
    w_.Frame();
    return ok;
  }

  engine::VirtualDisplay display_;
  engine::TestWorld w_;
  std::unique_ptr<engine::Window> window_;
  std::string last_;
};

TEST_F(LooksWindow, RoadAndFacadeAreTexturedNotFlat) {
  Gameplay(13);  // the jeep on East Street, buildings along it
  ASSERT_TRUE(Touch("ObjectiveOkButton", PointerAction::Click, 0)) << last_;
  w_.Frames(20);
  for (engine::RenderQuality q : {engine::RenderQuality::Low, engine::RenderQuality::High}) {
    window_->Renderer()->SetQuality(q);
    w_.Frames(3);
    const Picture p = Shot();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    SceneObject* jeep = w_.engine.FindByName("Jeep");
    ASSERT_NE(jeep, nullptr);
    // The road a few metres ahead of the jeep, in its lane.
    const Vec3 ahead = jeep->GetTransform().TransformPoint({0, 0, 9});
    auto road = cam->WorldToScreenPoint({ahead.x, 0.03f, ahead.z});
    ASSERT_TRUE(road);
    EXPECT_GT(p.Spread({road->x, road->y}, 10), 2.0f) << "asphalt drawn flat at quality " << int(q);
    // A facade: the nearest building's wall facing the camera, 5 m up (above the ground floor).
    SceneObject* buildings = w_.engine.FindByName("Buildings");
    ASSERT_NE(buildings, nullptr);
    const Vec3 eye = cam->GetTransform().Position();
    std::optional<Vec3> facade;
    float best = 1e9f;
    for (int i = 0; i < buildings->ChildCount(); ++i) {
      const engine::Bounds b = buildings->Child(i)->Get<engine::MeshRenderer>()->WorldBounds();
      // The face towards the camera along x, its middle, 5 m up.
      const float x = eye.x < b.min.x ? b.min.x : b.max.x;
      const Vec3 at(x, 5.0f, b.Center().z);
      const auto s = cam->WorldToScreenPoint(at);
      if (!s || s->x < 40 || s->x > 1240 || s->y < 40 || s->y > 680 || b.Size().y < 9) continue;
      if (s->z < best) {
        best = s->z;
        facade = *s;
      }
    }
    ASSERT_TRUE(facade) << "no building wall in view";
    EXPECT_GT(p.Spread({facade->x, facade->y}, 12), 6.0f) << "facade drawn flat at quality " << int(q);
  }
}

TEST_F(LooksWindow, FollowCameraStaysOutsideABuildingTheJeepBacksInto) {
  engine::Engine& e = w_.engine;
  engine::testing::FlatRoad(e);
  auto& sun = e.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, -30, 0});
  sun.Add<engine::Light>();
  auto& jeep = engine::testing::MakeJeep(e, {0, 1, 0});
  jeep.SetCanBeControlled(true);
  jeep.SetEngineRunning(true);
  jeep.Object().Add<engine::MeshRenderer>(engine::MakeBox({1.8f, 1.3f, 4.0f}),
                                          engine::Material::Painted({0.9f, 0.1f, 0.1f, 1}, 0.5f));
  // A building 6 m behind the jeep: the chase view wants the camera 8 m back.
  auto& building = e.CreateObject("Building");
  const float wallFront = -6.0f;
  building.GetTransform().SetPosition({0, 10, wallFront - 10});
  building.Add<engine::BoxCollider>().SetSize({40, 20, 20});
  auto wall = engine::Material::Facade({0.72f, 0.38f, 0.28f, 1}, 1);
  wall->texture = content::SurfaceTexture(content::SurfaceKind::Walls);
  building.Add<engine::MeshRenderer>(engine::MakeBox({40, 20, 20}), wall);
  auto& camObj = e.CreateObject("MainCamera");
  camObj.Add<engine::Camera>();
  auto& follow = camObj.Add<engine::FollowCamera>();
  follow.SetTarget(&jeep.Object());
  follow.distance = 8;
  follow.height = 3.2f;
  e.CreateObject("Controls").Add<engine::DrivingControls>();
  // Reverse into the wall on the keyboard, as a player would.
  engine::Input::FeedKey(engine::Key::S, true);
  for (int i = 0; i < 60 * 4; ++i) {
    w_.Frame();
    ASSERT_GT(camObj.GetTransform().Position().z, wallFront) << "the camera went into the building, frame " << i;
  }
  engine::Input::FeedKey(engine::Key::S, false);
  EXPECT_LT(jeep.GetTransform().Position().z, -1.0f) << "the jeep backed up to the wall";
  // What the camera shows is the jeep, not the inside of a wall.
  const Picture p = Shot();
  const int red =
      p.Count(440, 200, 840, 620, [](const uint8_t* c) { return c[0] > 60 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; });
  EXPECT_GT(red, 20000);
  engine::Input::Reset();
}

TEST_F(LooksWindow, TheWheelPictureTurnsWithTheDrag) {
  Gameplay(13);
  ASSERT_TRUE(Touch("ObjectiveOkButton", PointerAction::Click, 0)) << last_;
  w_.Frames(10);
  ASSERT_TRUE(Touch("LandControlSwitch", PointerAction::Click, 0)) << last_;
  w_.Frames(60);  // the black-out after the objective has faded
  SceneObject* wheel = w_.engine.FindByName("OnScreenWheel");
  ASSERT_TRUE(wheel && wheel->ActiveInHierarchy());
  const engine::ScreenRect r = wheel->Get<engine::UiRect>()->ScreenRectPx();
  // The yellow mark on the rim: at the top before the drag.
  auto yellow = [](const uint8_t* c) { return c[0] > 150 && c[1] > 110 && c[2] < 70 && c[1] > 2 * c[2]; };
  const int x0 = int(r.x), y0 = int(r.y), xm = int(r.x + r.width * 0.5f), ym = int(r.y + r.height * 0.5f);
  const int x1 = int(r.x + r.width), y1 = int(r.y + r.height);
  Picture before = Shot();
  const int topBefore = before.Count(x0, y0, x1, ym, yellow);
  const int rightBefore = before.Count(xm + 10, y0, x1, y1, yellow);
  EXPECT_GT(topBefore, 30);
  // Grab the rim at the top and slide a quarter turn clockwise; hold it there.
  const Vec2 c = wheel->Get<engine::UiRect>()->ScreenCenter();
  const float radius = r.height * 0.4f;
  ASSERT_TRUE(Touch("OnScreenWheel", PointerAction::Press, 2, {0, -0.4f})) << last_;
  for (int deg = 10; deg <= 90; deg += 10) {
    const float a = glm::radians(float(deg));
    engine::UiSystem::MoveFinger(2, c + Vec2{radius * std::sin(a), -radius * std::cos(a)});
    w_.Frame();
  }
  const auto* face = wheel->Get<engine::UiImage>();
  EXPECT_NEAR(face->rotation, 90.0f, 4.0f);
  Picture after = Shot();
  // The mark has gone round to the right-hand side.
  EXPECT_GT(after.Count(xm + 10, y0, x1, y1, yellow), rightBefore + 30);
  EXPECT_LT(after.Count(x0, y0, x1, int(r.y + r.height * 0.3f), yellow), topBefore / 2);
  engine::Input::FeedTouch(2, engine::Input::TouchPosition(2), false);
}

}  // namespace

namespace {

// Where a lamp stands out: its brightness over that of a wider square
// round it (the body, the road and whatever is behind).
float Standout(const Picture& p, Vec2 at) { return p.Mean(at, 2) / std::max(1.0f, p.Mean(at, 40)); }

struct TimeCase {
  int level;
  content::TimeOfDay time;
};

// The same kind of view once at dusk and once by day: the sky and sun
// follow the level's data; at dusk the bus's head lamps (through the stop's
// camera) stand out from what is round them far more than by day, when
// only their white glass shows, and the street lamps' pools of light
// brighten the pavement below them, which by day they leave alone.
TEST_F(LooksWindow, LampsGlowAtDuskAndNotByDay) {
  std::map<int, float> headLamps;  // level: the lamps' mean standout
  std::map<int, float> lampLight;  // level: the lamps' least brightness
  for (const TimeCase c : {TimeCase{4, content::TimeOfDay::Dusk}, TimeCase{1, content::TimeOfDay::Day},
                           TimeCase{6, content::TimeOfDay::Dusk}, TimeCase{5, content::TimeOfDay::Day}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const bool dusk = c.time == content::TimeOfDay::Dusk, bus = c.level < 5;
    Gameplay(c.level);
    ASSERT_TRUE(Touch("ObjectiveOkButton", PointerAction::Click, 0)) << last_;
    w_.Frames(40);  // the black-out has faded, the camera settled
    const content::DaylightLook& look = content::LookOf(c.time);
    auto* sky = w_.engine.FindFirst<engine::Sky>();
    auto* sun = w_.engine.FindFirst<engine::Light>();
    ASSERT_TRUE(sky && sun);
    EXPECT_EQ(sky->zenith, look.zenith);
    EXPECT_EQ(sky->horizon, look.horizon);
    EXPECT_EQ(sun->intensity, look.sunIntensity);
    EXPECT_EQ(sun->ambient, look.ambient);
    const Picture p = Shot();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);

    if (bus) {
      // The bus's head lamps, seen from the stop's camera ahead of it.
      SceneObject* body = w_.engine.FindByName("Bus");
      ASSERT_NE(body, nullptr);
      int lamps = 0;
      std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.Name() == "HeadLamp") {
          const Vec3 at = o.GetTransform().TransformPoint({0, 0, 0.04f});
          if (auto s = cam->WorldToScreenPoint(at); s && s->x > 420 && s->x < 1230 && s->y > 50 && s->y < 670) {
            ++lamps;
            headLamps[c.level] += Standout(p, {s->x, s->y});
            lampLight[c.level] = std::min(lampLight.count(c.level) ? lampLight[c.level] : 255.0f,
                                          p.Mean({s->x, s->y}, 1));
          }
        }
        for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
      };
      walk(*body);
      ASSERT_GE(lamps, 1) << "no head lamp in view";
      headLamps[c.level] /= float(lamps);
      continue;
    }

    // The nearest street lamp in view: its pool of light on the pavement,
    // against the same pavement 8 m along.
    auto* heads = w_.engine.FindFirst<content::StreetLampHeads>();
    ASSERT_NE(heads, nullptr);
    const content::City& city = content::ShippedCity();
    const Vec3 eye = cam->GetTransform().Position();
    std::optional<Vec2> pool, beside;
    float best = 1e9f;
    for (const Vec3& h : heads->heads) {
      const Vec3 foot(h.x, 0.2f, h.z);
      const auto s = cam->WorldToScreenPoint(foot);
      if (!s || s->x < 60 || s->x > 1220 || s->y < 200 || s->y > 560 || (s->x > 480 && s->x < 800)) continue;
      const float d = glm::distance(eye, h);
      if (d > best) continue;
      for (Vec3 step : {Vec3(8, 0, 0), Vec3(-8, 0, 0), Vec3(0, 0, 8), Vec3(0, 0, -8)}) {
        const Vec3 q = foot + step;
        if (!city.OnRoadOrPavement({q.x, q.z}) || city.OnRoad({q.x, q.z}) != city.OnRoad({foot.x, foot.z})) continue;
        const auto o = cam->WorldToScreenPoint(q);
        if (!o || o->x < 20 || o->x > 1260 || o->y < 150 || o->y > 560) continue;
        best = d;
        pool = Vec2(s->x, s->y);
        beside = Vec2(o->x, o->y);
        break;
      }
    }
    ASSERT_TRUE(pool) << "no street lamp in view";
    const float lift = p.Mean(*pool, 4) / std::max(1.0f, p.Mean(*beside, 4));
    if (dusk)
      EXPECT_GT(lift, 1.5f) << "no pool of light under the street lamp at dusk";
    else
      EXPECT_LT(lift, 1.25f) << "a pool of light under the street lamp by day";
  }
  EXPECT_GT(headLamps[4], 2.5f) << "the head lamps do not glow at dusk";
  // Glowing: drawn at their full colour whatever the light, near white.
  EXPECT_GT(lampLight[4], 200.0f) << "the head lamps are shaded by the dusk light";
  EXPECT_GT(headLamps[4], 1.5f * headLamps[1]) << "the head lamps glow as much by day as at dusk";
}

}  // namespace

namespace {

// The people's faces show from the stop's camera at 1280x720: taking the
// face picture off the waiting passengers' heads changes a few pixels of
// each head (its eyes, brows and mouth) clearly.
TEST_F(LooksWindow, FacesShowFromTheStopsCamera) {
  Gameplay(1);
  ASSERT_TRUE(Touch("ObjectiveOkButton", PointerAction::Click, 0)) << last_;
  w_.Frames(30);  // the help panel comes up over the passengers: close it as a player would
  ASSERT_TRUE(Touch("HelpCloseButton", PointerAction::Click, 0)) << last_;
  w_.Frames(60);  // it slides away
  const Picture with = Shot();
  std::vector<engine::MeshRenderer*> heads;
  for (int i = 0; i < 3; ++i)
    if (SceneObject* p = w_.engine.FindByName("Passenger" + std::to_string(i)))
      if (SceneObject* fig = p->FindInChildren("Figure"))
        if (SceneObject* head = fig->FindInChildren("Head")) heads.push_back(head->Get<engine::MeshRenderer>());
  ASSERT_EQ(heads.size(), 3u);
  std::vector<engine::TexturePtr> faces;
  for (auto* h : heads) {
    ASSERT_TRUE(h->material->texture) << "a head without a face";
    faces.push_back(h->material->texture);
    h->material->texture = nullptr;
  }
  w_.Frames(2);
  const Picture without = Shot();
  for (size_t i = 0; i < heads.size(); ++i) heads[i]->material->texture = faces[i];
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  int shown = 0;
  for (auto* h : heads) {
    const auto s = cam->WorldToScreenPoint(h->WorldBounds().Center());
    if (!s || s->x < 10 || s->y < 10 || s->x > 1270 || s->y > 710) continue;
    ++shown;
    int changed = 0;
    for (int y = int(s->y) - 8; y <= int(s->y) + 8; ++y)
      for (int x = int(s->x) - 8; x <= int(s->x) + 8; ++x)
        changed += std::abs(with.Luma(x, y) - without.Luma(x, y)) > 60 ? 1 : 0;
    EXPECT_GE(changed, 3) << "a face that does not show at " << s->x << "," << s->y;
  }
  EXPECT_EQ(shown, 3) << "the waiting passengers are out of the stop camera's view";
}

}  // namespace
