// The two helicopters: the flown ones (flight model, rotors and their blur,
// the rotor's sound) and their menu displays, on the same looks.
#include <string>

#include "content/scenes/gameplay/rotor_blur.h"
#include "content/scenes/gameplay/vehicle_models.h"
#include "content/scenes/gameplay/vehicle_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/rotor_spinner.h"

namespace content {

using namespace vehicle_looks;

namespace {

// Fuselage, canopy, tail boom, skids and the two rotors (their objects in rotors[0], rotors[1]).
void HelicopterLooks(engine::Engine& e, engine::SceneObject& root, bool cargo, Vec4 color,
                     engine::SceneObject* rotors[2]) {
  auto& fuselage = e.CreateObject("Fuselage", &root);
  // Here z runs forward, y up, and the ground is y = 0. The nose follows the length, 3.3 for cargo
  // and 2.6 otherwise, and the canopy, windows and door line are placed back from it.
  const float len = cargo ? 6.0f : 4.6f, nose = 0.3f + len * 0.5f;
  const Vec4 trim = cargo ? Vec4(0.2f, 0.2f, 0.22f, 1) : Vec4(0.15f, 0.35f, 0.75f, 1);
  const Vec4 blade{0.15f, 0.15f, 0.15f, 1};
  // The cabin: a rounded body (a stretched sphere over a box), the canopy
  // bubble at its nose, a trim band and side windows.
  auto& cabin = Part(e, fuselage, "Cabin", Panel({2.1f, 1.5f, len - 1.2f}, 0.5f), {0, 1.35f, 0.0f}, color);
  (void)cabin;
  auto& shell = Part(e, fuselage, "Shell", engine::MakeSphere(0.5f, 14, 24), {0, 1.45f, 0.2f}, color);
  // The unscaled sphere is one unit across, so the scale is the size itself. Its front comes to
  // 0.2 + (len + 0.4) / 2, which is 0.1 ahead of nose for either length.
  shell.GetTransform().SetLocalScale({2.3f, 1.9f, len + 0.4f});
  auto& canopy = Part(e, fuselage, "Glass", engine::MakeSphere(0.5f, 14, 24), {0, 1.6f, nose - 1.1f}, kGlass);
  canopy.GetTransform().SetLocalScale({1.95f, 1.5f, 2.3f});
  // Slightly wider than the 2.3 shell, so the band shows along the sides instead of sinking into
  // them.
  Part(e, fuselage, "Trim", engine::MakeBox({2.32f, 0.14f, len - 0.6f}), {0, 1.1f, -0.1f}, trim);
  for (float side : {-1.0f, 1.0f}) {
    const int windows = cargo ? 2 : 3;
    // Windows 0.7 long, set every 0.85, leave gaps of 0.15. The short cabin has them at z = 0.2,
    // -0.65 and -1.5, the cargo one at 0.9 and 0.05.
    for (int i = 0; i < windows; ++i)
      Part(e, fuselage, "SideWindow", engine::MakeBox({0.05f, 0.55f, 0.7f}),
           {side * 1.12f, 1.75f, nose - 2.4f - 0.85f * i}, kGlass);
    Part(e, fuselage, "DoorLine", engine::MakeBox({0.03f, 1.1f, 0.04f}), {side * 1.14f, 1.4f, nose - 1.9f}, trim);
  }
  // Engine cowling and mast on top, the tail boom with fin, stabiliser and rotor.
  Part(e, fuselage, "Cowling", Panel({1.2f, 0.55f, 2.2f}, 0.22f), {0, 2.45f, -0.5f}, color * 0.92f + Vec4(0, 0, 0, 0.08f));
  // Cylinders stand along y; 90 degrees about x lays this one along z, as with the tail boom and
  // the skids.
  Part(e, fuselage, "Exhaust", engine::MakeCylinder(0.14f, 0.5f, 10), {0.35f, 2.5f, -1.7f}, kDark)
      .GetTransform()
      .SetLocalEulerAngles({90, 0, 0});
  Part(e, fuselage, "Mast", engine::MakeCylinder(0.12f, 0.45f, 10), {0, 2.75f, 0.2f}, kDark);
  // The boom moves with the cabin, while the fin, stabiliser, nav lamps and tail rotor have fixed
  // z values. It covers -1.7 to -6.7 on the short cabin and -2.4 to -7.4 on the long one, so both
  // meet the fin at -6.8. Check this when changing len.
  const float boomStart = -len * 0.5f + 0.4f;
  // The factor darkens the paint but lowers alpha as well; the added 0.15 brings an alpha of 1
  // back to 1.
  auto& boom = Part(e, fuselage, "TailBoom", engine::MakeCylinder(0.26f, 5.0f, 12), {0, 1.8f, boomStart - 2.3f},
                    color * 0.85f + Vec4(0, 0, 0, 0.15f));
  boom.GetTransform().SetLocalEulerAngles({90, 0, 0});
  Part(e, fuselage, "BoomStripe", engine::MakeBox({0.54f, 0.12f, 3.5f}), {0, 1.8f, boomStart - 2.6f}, trim);
  auto& fin = Part(e, fuselage, "Fin", engine::MakeBox({0.12f, 1.4f, 0.8f}), {0, 2.4f, -6.8f}, color * 0.85f);
  fin.GetTransform().SetLocalEulerAngles({-15, 0, 0});
  Part(e, fuselage, "Stabiliser", engine::MakeBox({1.6f, 0.08f, 0.45f}), {0, 1.85f, -6.2f}, color * 0.85f);
  // Skids: two tubes on cross struts, turned up at the front.
  for (float x : {-1.1f, 1.1f}) {
    // Centred one radius above zero, so the tubes rest on y = 0, level with the bottom of the
    // collider in BuildHelicopter.
    Part(e, fuselage, "Skid", engine::MakeCylinder(0.07f, 4.4f, 8), {x, 0.07f, 0.1f}, {0.2f, 0.2f, 0.2f, 1})
        .GetTransform()
        .SetLocalEulerAngles({90, 0, 0});
    Part(e, fuselage, "SkidTip", engine::MakeCylinder(0.07f, 0.6f, 8), {x, 0.2f, 2.45f}, {0.2f, 0.2f, 0.2f, 1})
        .GetTransform()
        .SetLocalEulerAngles({60, 0, 0});
    // The struts lean in towards the cabin, mirrored by side. A foot comes to about 1.09 from the
    // middle at y = 0.11, right on the skid tube at 1.1.
    for (float z : {-1.2f, 1.3f})
      Part(e, fuselage, "Strut", engine::MakeBox({0.08f, 0.75f, 0.1f}), {x * 0.85f, 0.45f, z}, {0.2f, 0.2f, 0.2f, 1})
          .GetTransform()
          .SetLocalEulerAngles({0, 0, x > 0 ? 25.0f : -25.0f});
  }
  Lamp(e, fuselage, "Beacon", {0.15f, 0.1f, 0.15f}, {0, 2.75f, -1.4f}, {1, 0.15f, 0.1f, 1}, 1.1f);
  Lamp(e, fuselage, "NavLeft", {0.08f, 0.08f, 0.08f}, {-0.8f, 0.95f, -6.2f}, {1, 0.1f, 0.1f, 1}, 0.7f);
  Lamp(e, fuselage, "NavRight", {0.08f, 0.08f, 0.08f}, {0.8f, 0.95f, -6.2f}, {0.1f, 1, 0.2f, 1}, 0.7f);
  if (cargo) {
    Part(e, fuselage, "Crate", engine::MakeBox({1.4f, 1.2f, 1.4f}), {0, -0.4f, 0}, {0.6f, 0.45f, 0.2f, 1},
         Finish::Matt);
    for (float x : {-0.5f, 0.5f}) Part(e, fuselage, "Strap", engine::MakeBox({0.06f, 1.25f, 1.45f}), {x, -0.4f, 0}, kDark);
  }

  auto& mainRotor = e.CreateObject("MainRotor", &root);
  mainRotor.GetTransform().SetLocalPosition({0, 2.95f, 0.2f});
  // Two boxes crossed at the object's origin make four blades, so turning mainRotor alone spins
  // them with the hub and tips.
  Part(e, mainRotor, "BladeA", engine::MakeBox({11.0f, 0.05f, 0.35f}), {0, 0, 0}, blade);
  Part(e, mainRotor, "BladeB", engine::MakeBox({0.35f, 0.05f, 11.0f}), {0, 0, 0}, blade);
  Part(e, mainRotor, "Hub", engine::MakeCylinder(0.28f, 0.2f, 12), {0, 0.05f, 0}, kDark);
  // Each tip ends at 5.5, flush with BladeA, and is 0.01 thicker and wider so that its colour
  // covers the blade.
  for (float x : {-5.3f, 5.3f}) Part(e, mainRotor, "BladeTip", engine::MakeBox({0.4f, 0.06f, 0.36f}), {x, 0, 0}, {0.95f, 0.8f, 0.1f, 1});
  auto& tailRotor = e.CreateObject("TailRotor", &root);
  tailRotor.GetTransform().SetLocalPosition({0.3f, 2.2f, -6.9f});
  Part(e, tailRotor, "Blade", engine::MakeBox({0.05f, 1.6f, 0.2f}), {0, 0, 0}, blade);
  Part(e, tailRotor, "BladeCross", engine::MakeBox({0.05f, 0.2f, 1.6f}), {0, 0, 0}, blade);
  Part(e, tailRotor, "TailHub", engine::MakeCylinder(0.1f, 0.15f, 8), {0, 0, 0}, kDark)
      .GetTransform()
      .SetLocalEulerAngles({0, 0, 90});
  // BuildHelicopter dereferences both entries to attach the spinners, so neither may stay null.
  rotors[0] = &mainRotor;
  rotors[1] = &tailRotor;
}

}  // namespace

// Looks alone: no collider, body, controller or sound is added, and the rotor pointers are
// dropped, so no spinner is attached.
engine::SceneObject& BuildHelicopterDisplay(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                                            bool cargo, Vec4 color) {
  auto& root = e.CreateObject(name, parent);
  engine::SceneObject* rotors[2] = {};
  HelicopterLooks(e, root, cargo, color, rotors);
  return root;
}

// Order matters here: HelicopterLooks has to create the rotors before spinners can be added to
// them, and the body, spinners and sound must exist before the controller is pointed at them.
HelicopterModel BuildHelicopter(engine::Engine& e, engine::SceneObject* parent, const std::string& name, bool cargo,
                                Vec4 color) {
  HelicopterModel m;
  auto& root = e.CreateObject(name, parent);
  m.root = &root;
  // The skids define the footprint it stands on.
  root.Add<engine::BoxCollider>().SetSize({2.6f, 2.2f, 6.0f}).SetCenter({0, 1.1f, 0});
  auto& body = root.Add<engine::RigidBody>();
  body.SetMass(HelicopterController::kActiveMass);
  engine::SceneObject* rotors[2] = {};
  HelicopterLooks(e, root, cargo, color, rotors);
  auto& mainRotor = *rotors[0];
  auto& tailRotor = *rotors[1];

  auto& mainSpin = mainRotor.Add<HeliRotorController>();
  mainSpin.RotateAxis = RotorAxis::Y;
  auto& tailSpin = tailRotor.Add<HeliRotorController>();
  // The tail blades lie in the y-z plane and so turn about x; the main ones lie flat and turn
  // about y.
  tailSpin.RotateAxis = RotorAxis::X;
  // The disc the blades sweep, fading in as they spin up.
  auto& disc = e.CreateObject("RotorDisc", &mainRotor);
  // One material per helicopter, since RotorBlur fades it and a shared one would tie all the discs
  // together.
  auto discMat = engine::Material::Colored({0.12f, 0.12f, 0.13f, 0.0f});
  discMat->transparent = true;
  // The radius is half the 11-long blades. The mesh does not depend on the helicopter, so one is
  // made on first use and shared.
  static const engine::MeshPtr discMesh = engine::MakeCylinder(5.5f, 0.02f, 48);
  disc.Add<engine::MeshRenderer>(discMesh, discMat).SetEnabled(false);
  auto& blur = disc.Add<RotorBlur>();
  blur.rotor = &mainSpin;
  blur.disc = discMat;

  // The rotor's sound, its pitch and loudness following the power.
  auto& soundObj = e.CreateObject("HeliSound", &root);
  auto& sound = soundObj.Add<engine::AudioSource>();
  sound.clip = SoundOf(cargo ? GameSound::CargoRotor : GameSound::PassengerRotor);
  sound.loop = true;
  sound.playOnStart = true;
  sound.volume = 0.5f;
  ImpactSound::Attach(root);

  auto& heli = root.Add<HelicopterController>();
  heli.HelicopterModel = &body;
  heli.MainRotorController = &mainSpin;
  heli.SubRotorController = &tailSpin;
  heli.HelicopterSound = &sound;
  heli.HeliSound = &soundObj;
  auto& loudness = root.Add<RotorSound>();
  loudness.helicopter = &heli;
  loudness.source = &sound;
  return m;
}

}  // namespace content
