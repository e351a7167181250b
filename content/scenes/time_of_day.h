// When a level is played, as the player sees it: the sky, the sun and the
// lamps. By day the lamps of vehicles and streets are plain glass; at dusk
// the sun hangs low and warm over a darker city, and every lamp glows
// (drawn unlit, so shade never dims it) with a soft halo, street lamps
// casting a pool of light on the pavement below. Looks only: built where
// frames are drawn, so headless runs are untouched.
#pragma once

#include <vector>

#include "content/levels/level_data.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sky.h"

class GamePlayController;

namespace content {

// The sky and the sun of one time of day: colours linear 0..1, the sun's
// pitch and yaw in degrees, haze in metres.
struct DaylightLook {
  engine::Vec3 zenith, horizon, sunDisc;
  float clouds, hazeStart, hazeDensity;
  engine::Vec3 sunAngles;
  engine::Vec3 sunColour;
  float sunIntensity;
  engine::Vec3 ambient, groundAmbient;
};

const DaylightLook& LookOf(TimeOfDay t);
void ApplyLook(const DaylightLook& look, engine::Sky* sky, engine::Light* sun);

// A lamp: its material is lit in its day colour by day and unlit in its
// glow colour at dusk, when its halos (objects of their own) show.
class LampGlow : public engine::Component {
 public:
  engine::MaterialPtr lamp;
  engine::Vec4 glowColour{1, 1, 1, 1};
  engine::Vec4 dayColour{1, 1, 1, 1};
  std::vector<engine::Ref<engine::SceneObject>> halos;

  void Switch(bool glowing);
  bool Glowing() const { return glowing_; }
  // Halos show while glowing and not held back (a vehicle parked off the map).
  void HoldBackHalos(bool held);
  // Its halos move with it (a vehicle's lamp), rather than standing in the street.
  bool Moves() const;

 private:
  void ShowHalos();
  bool glowing_ = false, held_ = false;
};

// Makes o's mesh material a lamp glowing in colour at dusk (a shade dimmer
// and lit by day), with a halo of the given size (0: none) round it. It
// stays as built, unlit and without its halo, until Switch is called.
LampGlow& MakeLamp(engine::Engine& e, engine::SceneObject& o, engine::Vec4 colour, float haloSize);
// The same with a halo of its own shape (several lamps' halos merged).
LampGlow& MakeLamp(engine::Engine& e, engine::SceneObject& o, engine::Vec4 colour, const engine::MeshPtr& halo);

// A vehicle lamp's halo: two upright crossed squares of side size round the
// origin; and the blended glow material of every halo.
engine::MeshPtr HaloMesh(float size);
engine::MaterialPtr HaloMaterial(engine::Vec4 colour);
// Appends to a merged mesh a street lamp's halo at `at` (three crossed
// squares of side size, a soft ball from any side) or a pool of light on
// the ground (a flat octagon round a disc of that diameter).
void AppendHalo(engine::Mesh& into, engine::Vec3 at, float size);
void AppendPool(engine::Mesh& into, engine::Vec3 at, float size);

// Sets the scene's sky, sun and every lamp to a time of day at once.
void ShowTimeOfDay(engine::Engine& e, TimeOfDay t);

// Where the street lamps' heads are (tests, tuning).
class StreetLampHeads : public engine::Component {
 public:
  std::vector<engine::Vec3> heads;
};

// On the gameplay scene: sets the sky, the sun and every lamp to the
// played level's time of day when a level is set up (and again whenever
// the played level changes).
// Vehicles parked off the map (the depot) keep their halos hidden: a
// score of far-off blended draws for nothing anyone sees.
class TimeOfDaySwitch : public engine::Component {
 public:
  std::vector<TimeOfDay> byLevel;  // by global level index
  float playArea = 300;            // metres from the middle, along x and z, where vehicles' halos show

  void OnFrame() override;
  // Shows a time of day now, whatever the level's (benchmarks, tests).
  void Show(TimeOfDay t);
  // What it shows now (Day before the first frame).
  TimeOfDay Shown() const { return shown_; }

 private:
  void HalosWhereVehiclesAre();
  engine::Ref<GamePlayController> controller_;
  int applied_ = -2;
  int frames_ = 0;
  TimeOfDay shown_ = TimeOfDay::Day;
  std::vector<engine::Ref<LampGlow>> vehicleLamps_;
};

// Adds the switch for a catalogue's levels (only where frames are drawn).
void AddTimeOfDay(engine::Engine& e, engine::SceneObject& sun, const Catalogue& catalogue, const City& city);

}  // namespace content
