// The scene's sky: perspective cameras that clear with a colour draw this
// gradient (zenith to horizon, the sun's disc where the light comes from,
// drifting clouds) instead of their flat clear colour, and the far scene
// fades into the horizon colour (haze). The first active sky is used;
// without one cameras clear flat and nothing is hazed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Sky : public Component {
 public:
  Vec3 zenith{0.22f, 0.45f, 0.85f};
  Vec3 horizon{0.72f, 0.82f, 0.92f};
  Vec3 sun{1.0f, 0.92f, 0.75f};
  float clouds = 0.5f;          // share of the sky they cover, 0 to 1
  float hazeStart = 120.0f;     // metres from the camera before the haze begins
  float hazeDensity = 0.0022f;  // per metre beyond that

  ~Sky() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
