/*
 * Decodes images into RGBA8 textures and shrinks pixel arrays for mipmaps. The resource and file
 * loaders just fetch bytes and pass them to FromMemory, which does the decoding. A failure at
 * either stage is logged and returned as nullptr.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromMemory(const uint8_t* data, size_t size, const std::string& what) {
  int w = 0, h = 0, n = 0;
  // The last argument forces four channels whatever the image holds, so n goes unused and the
  // buffer is w * h * 4 bytes.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    Log::Error("Texture " + what + " could not be read: " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + "; drawing a flat colour");
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(px, px + size_t(w) * h * 4);
  stbi_image_free(px);
  return t;
}

std::shared_ptr<Texture> Texture::FromResource(const std::string& name) {
  auto bytes = Resources::LoadBytes(name);
  if (!bytes) {
    Log::Error("Texture resource not found: " + name + "; drawing a flat colour");
    return nullptr;
  }
  return FromMemory(bytes->data(), bytes->size(), "resource " + name);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Texture file not found: " + path + "; drawing a flat colour");
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(bytes.data(), bytes.size(), "file " + path);
}

std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int w, int h) {
  const int hw = w > 1 ? w / 2 : 1, hh = h > 1 ? h / 2 : 1;
  std::vector<uint8_t> out(size_t(hw) * hh * 4);
  for (int y = 0; y < hh; ++y) {
    const uint8_t* r0 = &rgba[size_t(std::min(2 * y, h - 1)) * w * 4];
    // Clamping makes a one-pixel side count its pixel twice: greys 0, 4, 8, 9 in a 1 x 4 image
    // give 2 and 9. An odd side above 1 drops its last row or column.
    const uint8_t* r1 = &rgba[size_t(std::min(2 * y + 1, h - 1)) * w * 4];
    uint8_t* o = &out[size_t(y) * hw * 4];
    for (int x = 0; x < hw; ++x) {
      const size_t a = size_t(std::min(2 * x, w - 1)) * 4, b = size_t(std::min(2 * x + 1, w - 1)) * 4;
      // Adding 2 rounds to nearest: 0, 255, 255, 0 gives 512 / 4 = 128, not 127.
      for (int c = 0; c < 4; ++c) o[x * 4 + c] = uint8_t((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
  return out;
}

std::shared_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 1;
  t->pixels = {r, g, b, a};
  return t;
}

}  // namespace engine
