// How a mesh surface looks: a colour, an optional texture, lit or unlit,
// opaque or blended (water, glass).
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
  Vec4 color{1, 1, 1, 1};
  TexturePtr texture;        // multiplied with the colour; none: flat colour
  bool lit = true;           // false: colour as is (markers, sky pieces)
  bool transparent = false;  // blended after the opaque pass, far to near

  static std::shared_ptr<Material> Colored(const Vec4& c, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = lit;
    return m;
  }
  static std::shared_ptr<Material> Textured(TexturePtr t, const Vec4& c = {1, 1, 1, 1}) {
    auto m = Colored(c);
    m->texture = std::move(t);
    return m;
  }
  // Blended water surface.
  static std::shared_ptr<Material> Water(const Vec4& c = {0.15f, 0.4f, 0.6f, 0.6f}) {
    auto m = Colored(c);
    m->transparent = true;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
