// The pictures painted in code, painted on a worker thread during a
// windowed start: the first scene asks for them while it builds, the
// window and the GL driver open meanwhile, and the renderer waits for each
// only when it first uploads it (Texture::WaitForPixels).
//
//   auto t = std::make_shared<engine::Texture>();  // its size and settings first
//   t->width = t->height = 256;
//   content::PaintPixels(t, [](std::vector<uint8_t>& rgba, const engine::Texture& t) { ... });
//
// The painting is the same function on either thread, so the pixels are the
// same to the byte; headless runs paint nothing at all.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/texture.h"

namespace content {

using PixelPainter = std::function<void(std::vector<uint8_t>& rgba, const engine::Texture& t)>;

// From now on (or, with false, no longer) PaintPixels hands its work to one
// worker thread, which paints in the order asked. A windowed start turns it
// on before building its first scene.
void PaintOnWorker(bool on = true);

// Fills t's pixels (width x height x 4, sized here) by paint: there and
// then, or on the worker, t->painting marking it until it is done. t's size
// and settings must not change afterwards.
void PaintPixels(const engine::TexturePtr& t, PixelPainter paint);

}  // namespace content
