// RGBA8 images. The renderer uploads a texture when it first draws it.
//
// A missing or unreadable picture logs one error naming it and yields
// nullptr; materials and sprites without a texture draw their flat colour.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, top row first
  bool smooth = true;           // linear filtering; false: nearest
  bool repeat = true;
  // > 0: a surface texture laid on the mesh by its faces, one repeat per
  // this many metres (boxes of any size keep the grain's scale); 0: the
  // mesh's own UVs.
  float metres = 0;
  // A camera's picture (Camera::picture): drawn on the GPU, its rows from
  // the bottom; pixels stay empty.
  bool bottomUp = false;
  // Valid while a worker still paints the pixels (the size and the settings
  // above are set before): whoever reads them calls WaitForPixels first.
  std::shared_future<void> painting;

  void WaitForPixels() const {
    if (painting.valid()) painting.wait();
  }

  // A picture from the embedded resources (PNG or JPEG), e.g. "KestroKit/KESTRO_CORE_TOAST_BACKGROUND".
  static std::shared_ptr<Texture> FromResource(const std::string& name);
  static std::shared_ptr<Texture> FromFile(const std::string& path);
  static std::shared_ptr<Texture> FromMemory(const uint8_t* data, size_t size, const std::string& what);
  static std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

  // Call after editing pixels: the renderer uploads them again.
  void Changed() { ++revision_; }
  uint64_t Revision() const { return revision_; }

 private:
  uint64_t revision_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// The next level of a mipmap chain below an RGBA8 image of w x h: half the
// size each way (at least 1), each pixel the rounded mean of the 2 x 2 it
// covers. The renderer makes the levels so; the GPU's own generation costs
// a software rasteriser a compiled program and a draw per level.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace engine
