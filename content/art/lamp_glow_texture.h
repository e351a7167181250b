// A lamp's soft glow: white, its alpha falling from the middle to nothing
// at the rim, painted in code on first use. Halos round lamps and the pools
// of light under them take it on a blended, unlit material whose colour
// tints it.
#pragma once

#include "engine/render/texture.h"

namespace content {

engine::TexturePtr LampGlowTexture();

}  // namespace content
