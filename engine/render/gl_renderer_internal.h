// What the renderer's passes share inside engine/render: its tuning values,
// the scene's light and sky, frustum tests.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {

class Light;
class Sky;

struct RenderTuning {
  int shadowMapSize = 2048;     // texels along each side
  // High: edge smoothing after the scene instead of multisampling, which on
  // a software rasteriser cost more than the rest of the frame together.
  bool smoothEdges = true;
  int highSamples = 4;          // multisampling at high when the smoothing is off
  float lowSceneScale = 1.0f;   // the low quality's 3D scene, a fraction of the frame's width and height
  float minPixels = 0.75f;      // pieces whose bounding sphere is narrower on screen are not drawn
  float shadowRadius = 55.0f;   // metres of shadowed ground around the focus of the view
  int shadowMaxAge = 2;         // frames a shadow map is used for
  float shadowMoveRedraw = 3.0f;   // metres the view may move before the map is redrawn at once
  float flatCasterHeight = 0.35f;  // metres: pieces whose top is lower cast no shadow
  int cornerViewInterval = 3;       // frames: a minimap's picture is drawn again this often
  float cornerViewMaxArea = 0.2f;   // fraction of the screen below which a view keeps a picture
  // Mesh draw calls between flushes: each flush hands what is binned so far
  // to the software rasteriser's threads, which shade it while this thread
  // bins the rest (one flush a frame left them idle for half of it).
  int flushBatches = 24;
};
inline constexpr RenderTuning kRenderTuning{};

inline bool SameEngine(const Component* c, const Engine& e) { return &c->GetEngine() == &e; }

// The first active light and sky of engine (by creation); null when none.
const Light* SceneLight(const Engine& engine);
const Sky* SceneSky(const Engine& engine);

using Frustum = std::array<Vec4, 6>;
// Frustum planes from a clip matrix (each plane: n.xyz * p + w >= 0 inside).
Frustum FrustumPlanes(const Mat4& clip);
bool BoxVisible(const Frustum& planes, const Bounds& b);

}  // namespace engine
