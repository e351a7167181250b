#include "content/scenes/frontend/vehicle_previews.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/city_dressing.h"
#include "content/scenes/frontend/menu_backdrop.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "content/scenes/store_goods.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/ui_drawer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

// Where the stage stands: beyond the backdrop camera's far plane.
const Vec3 kStage{0, 0, 6000};
constexpr float kSpacing = 80.0f;   // m between the turntables
constexpr float kTurnSpeed = 30.0f; // degrees per second
// Degrees a turntable turns at once: its picture is drawn again at each
// step (30 times a second), and the menu under it is shown again with it;
// between steps nothing on the screen changes.
constexpr float kTurnStep = 1.0f;
constexpr int kPictureWidth = 320, kPictureHeight = 176;

// Turns its object round the vertical on real time (the menu's dialogs slow
// the world), by steps, each told to the camera that films it.
class Turntable : public engine::Component {
 public:
  float yaw = 0;  // degrees at the start of the run
  engine::Ref<engine::Camera> camera;
  void OnFrame() override {
    // One clock for every turntable: they step in the same frames.
    const double turned = std::floor(engine::Time::realTime * kTurnSpeed / kTurnStep) * kTurnStep;
    if (turned == placed_) return;
    placed_ = turned;
    GetTransform().SetEulerAngles({0, yaw + static_cast<float>(std::fmod(turned, 360.0)), 0});
    if (engine::Camera* c = camera.Get()) c->SceneChanged();
  }

 private:
  double placed_ = -1;
};

// Keeps the previews' cameras and turntables running only while the picker is open.
class PreviewSwitch : public engine::Component {
 public:
  engine::Ref<SceneObject> picker;
  std::vector<engine::Ref<SceneObject>> stands;
  void OnLateFrame() override {
    const bool open = picker && picker->ActiveInHierarchy();
    for (auto& s : stands)
      if (s && s->ActiveSelf() != open) s->SetActive(open);
  }
};

struct PreviewVehicle {
  const char* sprite;
  bool helicopter;
  RoadFamily family;
  bool cargo;
  Vec4 paint;         // the paint the game gives it
  float distance;     // m from the camera
  float lookHeight;   // m above the stand
};

// In the picker's order; the paints are the gameplay scene's factory ones,
// under what the player bought and chose.
const PreviewVehicle kVehicles[] = {
    {"preview/bus", false, RoadFamily::Bus, false, {0.95f, 0.75f, 0.1f, 1}, 17, 1.6f},
    {"preview/trailer_truck", false, RoadFamily::TrailerTruck, false, {0.75f, 0.15f, 0.15f, 1}, 21, 1.8f},
    {"preview/cargo_truck", false, RoadFamily::CargoTruck, false, {0.2f, 0.45f, 0.8f, 1}, 13, 1.5f},
    {"preview/jeep", false, RoadFamily::Jeep, false, {0.35f, 0.45f, 0.25f, 1}, 8, 0.9f},
    {"preview/cargo_helicopter", true, RoadFamily::Bus, true, {0.85f, 0.55f, 0.1f, 1}, 17, 1.4f},
    {"preview/passenger_helicopter", true, RoadFamily::Bus, false, {0.9f, 0.9f, 0.95f, 1}, 16, 1.6f},
};

void PlaceModel(engine::Engine& e, SceneObject& turn, const PreviewVehicle& v, Vec4 paint) {
  SceneObject& model = v.helicopter ? BuildHelicopterDisplay(e, &turn, "Vehicle", v.cargo, paint)
                                    : BuildVehicleDisplay(e, &turn, "Vehicle", v.family, paint);
  model.GetTransform().SetLocalPosition({0, v.helicopter ? 0.0f : RoadVehicleRestHeight(v.family), 0});
}

}  // namespace

void RepaintVehiclePreview(engine::Engine& e, RoadFamily family, Vec4 paint) {
  SceneObject* stage = e.FindByName("VehiclePreviews");
  if (!stage) return;  // no frames drawn: nothing to repaint
  for (int i = 0; i < static_cast<int>(std::size(kVehicles)); ++i) {
    const PreviewVehicle& v = kVehicles[i];
    if (v.helicopter || v.family != family) continue;
    SceneObject* stand = stage->ChildNamed("Stand" + std::to_string(i));
    SceneObject* turn = stand ? stand->ChildNamed("Turning") : nullptr;
    if (!turn) continue;
    if (SceneObject* old = turn->ChildNamed("Vehicle")) e.Remove(old);
    PlaceModel(e, *turn, v, paint);
    if (SceneObject* cam = stand->ChildNamed("PreviewCamera"))
      if (auto* c = cam->Get<engine::Camera>()) c->SceneChanged();
  }
}

namespace {

// Where each picture shows: on the road vehicle's tile, the label moved under
// it; the helicopters in the picker's top corners, beside the title and above
// the paint buttons. Laid out headless too, so the layout checks see them.
void PlacePictures(engine::Engine& e, SceneObject& picker, SceneObject* const tiles[4]) {
  for (int i = 0; i < static_cast<int>(std::size(kVehicles)); ++i) {
    SceneObject* on = i < 4 ? tiles[i] : &picker;
    if (!on) continue;
    auto& node = e.CreateObject("Preview", on);
    auto& rect = node.Add<engine::UiRect>();
    if (i < 4) {
      rect.SetAnchored({0.5f, 0}, {0, 8}, {196, 108});
      if (SceneObject* label = on->Child(0))
        if (auto* t = label->Get<engine::UiText>()) t->vAlign = engine::UiVAlign::Bottom;
    } else {
      rect.SetAnchored({i == 4 ? 0.0f : 1.0f, 0}, {i == 4 ? 24.0f : -24.0f, 8}, {150, 76});
    }
    auto& img = node.Add<engine::UiImage>();
    img.sprite = kVehicles[i].sprite;
    img.preserveAspect = true;
    img.raycastTarget = false;
  }
}

}  // namespace

void BuildVehiclePreviews(engine::Engine& e, SceneObject& picker, SceneObject* const tiles[4]) {
  PlacePictures(e, picker, tiles);
  if (!content::DrawsFrames(e)) return;
  auto& stage = e.CreateObject("VehiclePreviews");
  auto& sw = stage.Add<PreviewSwitch>();
  sw.picker = &picker;
  auto floorMat = engine::Material::Painted({0.3f, 0.32f, 0.36f, 1}, 0.35f);
  auto floor = engine::MakeCylinder(7.5f, 0.3f, 40);
  int i = 0;
  for (const PreviewVehicle& v : kVehicles) {
    const Vec3 at = kStage + Vec3(kSpacing * i, 0, 0);
    auto& stand = e.CreateObject(std::string("Stand") + std::to_string(i), &stage);
    stand.GetTransform().SetPosition(at);
    auto& disc = e.CreateObject("Turntable", &stand);
    disc.GetTransform().SetPosition(at + Vec3(0, -0.15f, 0));
    disc.Add<engine::MeshRenderer>(floor, floorMat);
    auto& turn = e.CreateObject("Turning", &stand);
    turn.GetTransform().SetPosition(at);
    auto& table = turn.Add<Turntable>();
    table.yaw = 35.0f + 50.0f * i;
    PlaceModel(e, turn, v, v.helicopter ? HelicopterPaint(v.paint) : RoadPaint(v.family, v.paint));
    // The camera a little above, looking down at the vehicle's middle.
    auto& camObj = e.CreateObject("PreviewCamera", &stand);
    const Vec3 target = at + Vec3(0, v.lookHeight, 0);
    camObj.GetTransform().SetPosition(target + Vec3(0, v.distance * 0.32f, -v.distance));
    camObj.GetTransform().LookAt(target);
    auto& cam = camObj.Add<engine::Camera>();
    cam.stillScene = true;  // only the turntable moves, by steps it tells
    table.camera = &cam;
    cam.fieldOfView = 34;
    cam.farClip = 200;
    cam.depth = -10;  // never the main camera
    auto pic = std::make_shared<engine::Texture>();
    pic->width = kPictureWidth;
    pic->height = kPictureHeight;
    pic->bottomUp = true;
    cam.picture = pic;
    engine::SetUiSprite(v.sprite, pic);
    stand.SetActive(false);
    sw.stands.emplace_back(&stand);
    ++i;
  }
}

}  // namespace content
