// How a mesh surface looks: a colour, an optional texture, lit or unlit,
// opaque or blended (water, glass).
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Patterns the shader draws on a surface instead of a texture.
enum class Surface {
  Plain,
  Facade,  // rows of windows on the walls of a box, spaced in metres; roofs plain
  Water,   // moving waves that mirror the sky
};

struct Material {
  Vec4 color{1, 1, 1, 1};
  TexturePtr texture;        // multiplied with the colour; none: flat colour
  bool lit = true;           // false: colour as is (markers, sky pieces)
  bool transparent = false;  // blended after the opaque pass, far to near
  Surface surface = Surface::Plain;

  static std::shared_ptr<Material> Colored(const Vec4& c, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = lit;
    return m;
  }
  // Box walls with windows: building facades.
  static std::shared_ptr<Material> Facade(const Vec4& c) {
    auto m = Colored(c);
    m->surface = Surface::Facade;
    return m;
  }
  static std::shared_ptr<Material> Textured(TexturePtr t, const Vec4& c = {1, 1, 1, 1}) {
    auto m = Colored(c);
    m->texture = std::move(t);
    return m;
  }
  // Blended water surface with moving waves.
  static std::shared_ptr<Material> Water(const Vec4& c = {0.15f, 0.4f, 0.6f, 0.6f}) {
    auto m = Colored(c);
    m->transparent = true;
    m->surface = Surface::Water;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
