// World-space pictures: map markers and arrows seen by the minimap, or
// billboards facing the camera. Put map sprites on layers::Minimap.
//
//   auto& s = marker.Add<engine::Sprite>();
//   s.shape = engine::SpriteShape::Arrow;  s.color = {1, 0.8f, 0, 1};
//   s.size = {40, 40};  s.shown = false;
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Built-in pictures, drawn without any texture file.
enum class SpriteShape { Square, Circle, Arrow };
// Flat: lies in the object's XZ plane facing +Y (a map marker seen from
// above; the picture's top points along the object's forward axis).
// Billboard: always faces the camera.
enum class SpriteFacing { Flat, Billboard };

class Sprite : public Component {
 public:
  bool shown = true;  // hidden sprites stay in the scene but draw nothing
  Vec4 color{1, 1, 1, 1};
  Vec2 size{1, 1};  // world units (scaled by the object's scale)
  SpriteShape shape = SpriteShape::Square;
  TexturePtr texture;  // replaces the shape when set
  SpriteFacing facing = SpriteFacing::Flat;

  void Show() { shown = true; }
  void Hide() { shown = false; }
  bool Shown() const { return shown; }
  void SetShown(bool on) { shown = on; }
  // Drawn: shown, and its object active and the component enabled.
  bool Visible() const { return shown && IsActiveAndEnabled(); }

  ~Sprite() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
