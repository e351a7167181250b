// The project's own surface textures, painted in code on first use and
// kept for the rest of the run (every scene shares them): greyscale-ish
// detail that multiplies a material's colour, so paint colours stay data.
//
//   mat->texture = content::SurfaceTexture(content::SurfaceKind::Asphalt);
//
// Each tiles seamlessly and is laid on boxes by metres (Texture::metres);
// the renderer mipmaps them. Call only where frames are drawn: headless
// runs build no scenery and paint nothing. During a windowed start they
// are painted on a worker (art_worker.h).
#pragma once

#include "engine/render/texture.h"

namespace content {

enum class SurfaceKind {
  Asphalt,    // grain, wear and patched cracks
  LanePaint,  // worn road paint
  Kerb,       // edge stones with joints
  Paving,     // pavement slabs
  Grass,
  Sand,
  Water,      // faint ripples under the water's own pattern
  Walls,      // facades: plaster (red channel), brick (green), concrete panels (blue)
  Roof,       // gravel and membrane seams
  Tyre,       // tread blocks round the circumference (the cylinder's own UVs)
  Count
};

engine::TexturePtr SurfaceTexture(SurfaceKind kind);
// A new copy, painted again (tests: the same pixels on either thread).
engine::TexturePtr PaintSurfaceTexture(SurfaceKind kind);

// The mean brightness of a texture's red channel (tests, tuning).
float MeanLevel(const engine::Texture& t);

}  // namespace content
