// A view into the scene. Every active camera draws, in order of depth (low
// first), into its viewport rectangle; so a minimap is a second camera with
// a higher depth and a small viewport in a corner.
//
//   auto& cam = obj.Add<engine::Camera>();
//   cam.viewport = {0.75f, 0.0f, 0.25f, 0.3f};  // top right corner
//   cam.depth = 1;
//   cam.cullingMask = engine::kEveryLayer;      // sees the map layer too
//
// The camera looks along its object's forward (+Z) axis, up is +Y.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/render_layers.h"
#include "engine/render/texture.h"

namespace engine {

enum class Projection { Perspective, Orthographic };
enum class ClearMode { Color, DepthOnly, None };

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;       // vertical, degrees (perspective)
  float orthographicSize = 5.0f;   // half the view height in world units (orthographic)
  float nearClip = 0.3f;
  float farClip = 2000.0f;
  // Fractions of the screen, origin at the top left.
  ScreenRect viewport{0, 0, 1, 1};
  float depth = 0;
  uint32_t cullingMask = kDefaultCullingMask;
  ClearMode clear = ClearMode::Color;
  Vec4 clearColor{0.45f, 0.65f, 0.9f, 1.0f};
  // Set: the camera draws into this picture (its width x height, pixels
  // not needed) instead of the screen, and a UI image naming it by sprite
  // (SetUiSprite) shows it: turning previews inside a menu. Mark it
  // bottomUp (the GPU's rows), so the UI asks the renderer for it.
  TexturePtr picture;
  // Set: what this camera sees holds still (a menu's backdrop), so while
  // it does not move the renderer shows the frame it drew last instead of
  // drawing the scene again (gl_still_view.cpp); a picture camera's
  // picture is kept the same way. Drifting clouds and water stand still
  // with it. Leave it unset wherever anything moves unannounced: what
  // moves by steps (a turntable) calls SceneChanged after each.
  bool stillScene = false;
  void SceneChanged() { ++sceneRevision_; }
  uint64_t SceneRevision() const { return sceneRevision_; }

  ~Camera() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Whether this camera draws (its object is active and it is enabled).
  bool Active() const { return IsActiveAndEnabled(); }
  bool Sees(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }

  // World to OpenGL view space: the single place where the left-handed
  // world becomes right-handed (Z flipped).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The viewport in pixels of a screen of the given size (origin top left).
  ScreenRect PixelRect(int screenWidth, int screenHeight) const;
  // Screen pixels (origin top left) and distance from the camera along its
  // forward axis; nullopt behind the camera. Uses Platform's screen size.
  std::optional<Vec3> WorldToScreenPoint(const Vec3& world) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  // The first active camera of the lowest depth: the game's main view.
  static Camera* Main();

 private:
  uint64_t sceneRevision_ = 0;
};

}  // namespace engine
