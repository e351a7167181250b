// The scene's directional light: it shines along its object's forward (+Z)
// axis. The first active light is used; without one a default sun from
// above and the default ambient light apply.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
 public:
  Vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  Vec3 ambient{0.35f, 0.38f, 0.42f};  // added to every lit surface
  // Light from the ground on downward faces (the sky's ambient on upward
  // ones); by default a darker, warmer share of the ambient.
  Vec3 groundAmbient{0.21f, 0.21f, 0.2f};
  // Draws a shadow map at the high graphics quality.
  bool shadows = true;

  ~Light() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
