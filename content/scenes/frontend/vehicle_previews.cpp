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
// One preview turns at a time, one full turn from its rest angle back to
// it, then hands the turn to the next in the picker's order; a paint just
// chosen takes the turn at once. The others rest at a front three-quarter
// view, so a frame draws one picture (and the menu over it) at most.
struct TurnTuning {
  float speed = 20.0f;  // degrees per second: once round in 18 s
  // Degrees turned at once: the picture is drawn again at each step (10
  // times a second), and the menu under it is shown again with it; between
  // steps nothing on the screen changes. Two degrees move a bus's ends by
  // about two pixels of its 196-pixel tile: at that size the turn looks
  // smooth still, for a third of the drawing of one-degree steps 30 times a
  // second.
  float step = 2.0f;
  float restYaw = 125.0f;  // degrees: the front towards the viewer, on the right
};
constexpr TurnTuning kTurn;
constexpr int kPictureWidth = 320, kPictureHeight = 176;

// Sets its object's angle round the vertical, telling the camera that films
// it whenever the angle changes.
class Turntable : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  void Place(float turned) {
    if (turned == placed_) return;
    placed_ = turned;
    GetTransform().SetEulerAngles({0, kTurn.restYaw + turned, 0});
    if (engine::Camera* c = camera.Get()) c->SceneChanged();
  }

 private:
  float placed_ = -1;
};

// Gives the turn round the stands, on real time (the menu's dialogs slow the
// world), by steps.
class TurnTaking : public engine::Component {
 public:
  std::vector<engine::Ref<Turntable>> tables;
  engine::Ref<SceneObject> picker;
  // Starts the given preview turning from its rest angle; the one turning rests.
  void Give(int index) {
    if (index < 0 || index >= static_cast<int>(tables.size())) return;
    Rest(turning_);
    turning_ = index;
    startedAt_ = engine::Time::realTime;
  }
  void OnFrame() override {
    // Closed, the turn starts over at the next open.
    if (tables.empty()) return;
    if (!picker || !picker->ActiveInHierarchy()) {
      startedAt_ = -1;
      return;
    }
    const double now = engine::Time::realTime;
    if (startedAt_ < 0) startedAt_ = now;
    const double fullTurn = 360.0 / kTurn.speed;
    if (now - startedAt_ >= fullTurn) {
      Rest(turning_);
      turning_ = (turning_ + 1) % static_cast<int>(tables.size());
      startedAt_ = now;
    }
    const double turned = std::floor((now - startedAt_) * kTurn.speed / kTurn.step) * kTurn.step;
    if (Turntable* t = tables[turning_].Get()) t->Place(static_cast<float>(turned));
  }

 private:
  void Rest(int index) {
    if (Turntable* t = tables[index].Get()) t->Place(0);
  }
  int turning_ = 0;
  double startedAt_ = -1;
};

// Keeps the previews' cameras running only while the picker is open, and
// the menu's view held meanwhile.
class PreviewSwitch : public engine::Component {
 public:
  engine::Ref<SceneObject> picker;
  std::vector<engine::Ref<SceneObject>> stands;
  void OnLateFrame() override {
    const bool open = picker && picker->ActiveInHierarchy();
    if (open == open_) return;
    open_ = open;
    for (auto& s : stands)
      if (s) s->SetActive(open);
    // The turning vehicle is the screen's motion: the view behind waits,
    // so the yard is not drawn again under the picker.
    HoldMenuBackdrop(GetEngine(), open);
  }

 private:
  bool open_ = false;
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
    // The eye is on the vehicle just painted: it turns now.
    if (auto* turns = stage->Get<TurnTaking>()) turns->Give(i);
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
  auto& turns = stage.Add<TurnTaking>();
  turns.picker = &picker;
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
    table.Place(0);
    turns.tables.emplace_back(&table);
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
