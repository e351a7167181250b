/*
 * Paints a white 64 x 64 texture whose alpha fades from the centre to the rim, once on the first
 * call and on the calling thread, then returns that same texture.
 */
#include "content/art/lamp_glow_texture.h"

#include <algorithm>
#include <cmath>

namespace content {

engine::TexturePtr LampGlowTexture() {
  static engine::TexturePtr t = [] {
    constexpr int kSize = 64;
    auto g = std::make_shared<engine::Texture>();
    g->width = g->height = kSize;
    g->repeat = false;
    g->pixels.resize(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        // The corners lie up to about 1.4 from the centre; capping r at 1 keeps k from going
        // negative, which would make the square root below NaN.
        const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // A bright core and a long soft fall-off, as light scatters in dusk air.
        const float k = 1.0f - r;
        // At the centre k = 1 gives 0.6 + 0.4 = 1. Halfway out k = 0.5 gives 0.075 + 0.141, an
        // alpha of about 55 out of 255.
        const float a = std::clamp(0.6f * k * k * k + 0.4f * k * std::sqrt(k), 0.0f, 1.0f);
        uint8_t* p = &g->pixels[(size_t(y) * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(std::lround(a * 255));
      }
    return g;
  }();
  return t;
}

}  // namespace content
