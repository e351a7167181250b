// The pieces every vehicle model is built from: the shared colours and how
// shiny each kind of part is, boxes and rounded panels placed on a parent,
// unlit lamps, wheels, mirrors, lamps and bumpers. Kept apart from the
// families' looks so a bus, a truck and a helicopter share one finish.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"

namespace content::vehicle_looks {

using engine::Vec3;
using engine::Vec4;

inline const Vec4 kGlass{0.2f, 0.27f, 0.34f, 1};
inline const Vec4 kTyre{0.08f, 0.08f, 0.08f, 1};
inline const Vec4 kSeat{0.5f, 0.2f, 0.2f, 1};
inline const Vec4 kRim{0.75f, 0.76f, 0.78f, 1};
inline const Vec4 kDark{0.12f, 0.12f, 0.13f, 1};
inline const Vec4 kChrome{0.7f, 0.72f, 0.75f, 1};

inline const Vec4 kHeadLamp{1.0f, 0.97f, 0.85f, 1};
inline const Vec4 kTailLamp{0.85f, 0.08f, 0.06f, 1};
inline const Vec4 kIndicator{1.0f, 0.6f, 0.1f, 1};

// How shiny each kind of part is: glass and chrome mirror the sky, the
// body's paint has a clear coat, rubber and plastics barely shine.
struct Finishes {
  float glass = 0.95f, chrome = 0.9f, paint = 0.6f, plastic = 0.22f, rubber = 0.06f;
};
constexpr Finishes kFinish;

enum class Finish { Auto, Matt };

// Paint by colour: the shared glass, chrome, rim, tyre and plastic colours
// get their own shine, every other colour the body's clear coat.
engine::MaterialPtr FinishedMaterial(const Vec4& color, Finish f);

// Rounded edges for the big panels of a body.
engine::MeshPtr Panel(Vec3 size, float radius = 0.12f);

engine::SceneObject& Part(engine::Engine& e, engine::SceneObject& parent, const std::string& name,
                          const engine::MeshPtr& mesh, Vec3 local, Vec4 color, Finish finish = Finish::Auto);

// A lamp glows: unlit, so shade never dims it. Where frames are drawn it
// follows the scene's time of day (content/scenes/time_of_day.h): plain by
// day, glowing with a halo of side halo metres (0: none) at dusk.
engine::SceneObject& Lamp(engine::Engine& e, engine::SceneObject& parent, const std::string& name, Vec3 size,
                          Vec3 local, Vec4 color, float halo = 0);

engine::SceneObject& Tilted(engine::SceneObject& o, Vec3 euler);

// A wheel under its turning object: tyre, rim, hub and spokes, so the turn shows.
void WheelLooks(engine::Engine& e, engine::SceneObject& wheel, float radius, float width);

// Side mirror on an arm, sticking out at side (-1 left, 1 right).
void Mirror(engine::Engine& e, engine::SceneObject& body, float side, float halfWidth, float y, float z);

// Head, tail and indicator lamps and bumpers at both ends of a body.
void LampsAndBumpers(engine::Engine& e, engine::SceneObject& body, float halfWidth, float front, float rear,
                     float lampY, float bumperY);

}  // namespace content::vehicle_looks
