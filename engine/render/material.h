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
  Paint,   // a clear coat: the sun's highlight and the sky mirrored, by gloss
};

// How many facade types Surface::Facade draws (window rhythm, wall finish,
// shop fronts); Material::facadeType picks one.
inline constexpr int kFacadeTypes = 8;

struct Material {
  Vec4 color{1, 1, 1, 1};
  TexturePtr texture;        // multiplied with the colour; none: flat colour
  bool lit = true;           // false: colour as is (markers, sky pieces)
  bool transparent = false;  // blended after the opaque pass, far to near
  Surface surface = Surface::Plain;
  float gloss = 0.6f;   // Paint: 0 matt rubber .. 1 mirror-like chrome and glass
  int facadeType = 0;   // Facade: 0..kFacadeTypes-1
  // The ground everything stands on: drawn after the other opaque pieces, so
  // the depth test spares the pixels that roads, paving and walls cover.
  bool underlay = false;

  static std::shared_ptr<Material> Colored(const Vec4& c, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = lit;
    return m;
  }
  // Box walls with windows: building facades.
  static std::shared_ptr<Material> Facade(const Vec4& c, int type = 0) {
    auto m = Colored(c);
    m->surface = Surface::Facade;
    m->facadeType = type;
    return m;
  }
  // A glossy surface: car paint, glass, chrome.
  static std::shared_ptr<Material> Painted(const Vec4& c, float gloss = 0.6f, TexturePtr t = nullptr) {
    auto m = Colored(c);
    m->surface = Surface::Paint;
    m->gloss = gloss;
    m->texture = std::move(t);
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
