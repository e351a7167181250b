#include "content/scenes/frontend/menu_backdrop.h"
#include "content/scenes/store_goods.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sky.h"
#include "content/art/surface_textures.h"
#include "content/scenes/city_dressing.h"
#include "content/scenes/frontend/menu_depot.h"
#include "content/scenes/graphics_settings.h"
#include "content/scenes/gameplay/vehicle_models.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// The camera sways to and fro in front of the shed a small step at a time.
// A step moves the picture by about a pixel (the ground at the foot of a
// 720-pixel screen, 15 m from the camera, moves most), so the view seems to
// drift while the scene is drawn only a few times a second: the camera sees
// a still scene, and between steps the renderer shows the frame it kept.
// It keeps to the arc between the yard's front lamps: a full round would
// bring a lamp post right between the camera and the yard.
class BackdropOrbit : public engine::Component {
 public:
  float radius = 34, height = 11;  // m
  float middle = 182.0f;           // degrees round the yard: facing the shed's doors
  float sway = 24.0f;              // degrees either side of the middle
  float period = 190.0f;           // seconds for a sway there and back
  float step = 0.075f;             // degrees
  bool held = false;  // a screen over the view brings its own motion
  void OnFrame() override {
    // Real time: the menu's dialogs slow the world, not the view. Held, the
    // camera waits where it is and goes on from there.
    if (clock_ < 0)
      clock_ = engine::Time::realTime;
    else if (!held)
      clock_ += engine::Time::realDelta;
    const double phase = clock_ * (2.0 * 3.14159265358979 / period) - 0.6;
    const double at = middle + sway * std::sin(phase);
    const double stepped = std::floor(at / step) * step;
    if (stepped == placed_) return;
    placed_ = stepped;
    const float a = glm::radians(static_cast<float>(stepped));
    GetTransform().SetPosition({std::sin(a) * radius, height, std::cos(a) * radius});
    GetTransform().LookAt({0, 1.5f, 0});
  }

 private:
  double placed_ = -1;
  double clock_ = -1;  // seconds of sway so far
};

// The position is local to the parent. The returned object can be the parent of further shapes, as
// the bus is for its windows and wheels.
engine::SceneObject& Shape(engine::SceneObject* parent, const char* name, engine::MeshPtr mesh,
                           Vec4 color, Vec3 pos) {
  engine::SceneObject& o = engine::CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(pos);
  o.Add<engine::MeshRenderer>(std::move(mesh), engine::Material::Colored(color));
  return o;
}

void Wheels(engine::SceneObject& body, float halfLength, float halfWidth, float y) {
  int n = 0;
  for (float z : {-halfLength * 0.7f, halfLength * 0.7f})
    for (float x : {-halfWidth, halfWidth}) {
      auto& w = Shape(&body, n++ % 2 ? "WheelR" : "WheelL", engine::MakeCylinder(0.45f, 0.3f),
                      {0.08f, 0.08f, 0.08f, 1}, {x, y, z});
      // The cylinder's axis is upright as made; a quarter turn about z lays it along x, the
      // direction of the axle.
      w.GetTransform().SetLocalEulerAngles({0, 0, 90});
    }
}

}  // namespace

void HoldMenuBackdrop(engine::Engine& e, bool held) {
  if (engine::SceneObject* cam = e.FindByName("MenuCamera"))
    if (auto* orbit = cam->Get<BackdropOrbit>()) orbit->held = held;
}

void BuildMenuBackdrop(engine::Engine& e) {
  auto& sun = e.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, -30, 0});
  sun.Add<engine::Light>();
  auto& cam = e.CreateObject("MenuCamera");
  auto& view = cam.Add<engine::Camera>();
  view.clearColor = {0.5f, 0.7f, 0.95f, 1};
  view.stillScene = true;  // nothing in the yard moves but the camera
  cam.Add<BackdropOrbit>();
  if (content::DrawsFrames(e)) {
    content::ApplyGraphicsSettings(e);
    e.CreateObject("Sky").Add<engine::Sky>();
  }

  engine::SceneObject& scene = e.CreateObject("Backdrop");
  Shape(&scene, "Ground", engine::MakePlane(120, 120), {0.35f, 0.6f, 0.3f, 1}, {0, 0, 0});
  Shape(&scene, "Road", engine::MakeRoadSegment(120, 9), {0.25f, 0.25f, 0.27f, 1}, {0, 0.01f, -60});
  if (content::DrawsFrames(e)) {
    // A depot yard with the city round it; the ground and road textured.
    for (const char* name : {"Ground", "Road"})
      if (engine::SceneObject* o = scene.ChildNamed(name))
        o->Get<engine::MeshRenderer>()->material->texture =
            content::SurfaceTexture(name[0] == 'G' ? content::SurfaceKind::Grass : content::SurfaceKind::Asphalt);
    content::BuildDepot(e, scene);
  }

  // The game's own vehicle models where frames are drawn; plain blocks otherwise.
  if (content::DrawsFrames(e)) {
    using content::RoadFamily;
    auto place = [&](const char* name, RoadFamily f, Vec3 pos, float yaw) {
      auto& v = content::BuildVehicleDisplay(e, &scene, name, f, content::RoadPaint(f, content::FactoryPaint(f)));
      v.GetTransform().SetPosition(pos + Vec3(0, content::RoadVehicleRestHeight(f), 0));
      v.GetTransform().SetEulerAngles({0, yaw, 0});
    };
    place("Bus", RoadFamily::Bus, {-2.6f, 0, 10}, 0);
    place("Truck", RoadFamily::TrailerTruck, {2.4f, 0, -8}, 0);
    place("Jeep", RoadFamily::Jeep, {-9, 0, -2}, 35);
  } else {
  auto& bus = Shape(&scene, "Bus", engine::MakeBox({2.5f, 2.8f, 10}),
                    content::RoadPaint(content::RoadFamily::Bus, content::FactoryPaint(content::RoadFamily::Bus)),
                    {-2.6f, 1.9f, 10});
  Shape(&bus, "Windows", engine::MakeBox({2.55f, 0.9f, 8.6f}), {0.2f, 0.3f, 0.4f, 1}, {0, 0.5f, 0});
  Wheels(bus, 5, 1.2f, -1.4f);

  auto& truck = Shape(&scene, "Truck", engine::MakeBox({2.4f, 2.6f, 3}),
                      content::RoadPaint(content::RoadFamily::TrailerTruck, {0.8f, 0.15f, 0.15f, 1}),
                      {2.4f, 1.8f, -4});
  Shape(&truck, "Trailer", engine::MakeBox({2.5f, 3.2f, 9}), {0.85f, 0.85f, 0.88f, 1}, {0, 0.3f, -6.3f});
  Wheels(truck, 1.4f, 1.2f, -1.3f);
  }

  auto& pad = Shape(&scene, "Helipad", engine::MakeCylinder(5, 0.2f), {0.5f, 0.5f, 0.55f, 1},
                    {12, 0.1f, 6});
  if (content::DrawsFrames(e)) {
    auto& heli = content::BuildHelicopterDisplay(e, &pad, "Helicopter", false,
                                                  content::HelicopterPaint(content::FactoryHelicopterPaint(false)));
    heli.GetTransform().SetLocalPosition({0, 0.1f, 0});
    heli.GetTransform().SetLocalEulerAngles({0, -60, 0});
    return;
  }
  auto& heli = Shape(&pad, "Helicopter", engine::MakeSphere(1.6f), {0.15f, 0.4f, 0.8f, 1},
                     {0, 1.8f, 0});
  Shape(&heli, "Tail", engine::MakeBox({0.35f, 0.35f, 4.5f}), {0.15f, 0.4f, 0.8f, 1}, {0, 0.3f, -3});
  Shape(&heli, "Rotor", engine::MakeBox({9, 0.08f, 0.35f}), {0.1f, 0.1f, 0.1f, 1}, {0, 1.7f, 0});
  for (float x : {-1.1f, 1.1f})
    Shape(&heli, "Skid", engine::MakeBox({0.15f, 0.15f, 3.2f}), {0.1f, 0.1f, 0.1f, 1}, {x, -1.6f, 0});
}
