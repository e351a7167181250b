// An offscreen colour and depth target: the headless frame, the high
// quality's multisampled scene, a pass drawn at a size of its own.
//
//   target.Prepare(w, h, 4);  // made again only when the size or samples change
//   glBindFramebuffer(GL_FRAMEBUFFER, target.Fbo());
#pragma once

#include <cstdint>

namespace engine {

class RenderTarget {
 public:
  ~RenderTarget() { Release(); }
  // samples 1: plain; 2 or more: multisampled (at most what the driver
  // offers); 0 or an empty size: none. False when there is none afterwards.
  // Leaves the framebuffer binding to the caller.
  // sampled: the colour is a texture (ColorTexture) a later pass reads; plain targets only.
  bool Prepare(int width, int height, int samples, bool sampled = false);
  void Release();
  uint32_t Fbo() const { return fbo_; }
  uint32_t ColorTexture() const { return texture_; }
  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
  int w_ = 0, h_ = 0, samples_ = 0;
  bool sampled_ = false;
};

// A colour texture and a depth buffer to draw into: a camera's picture
// that the UI shows by its texture.
class PictureTarget {
 public:
  ~PictureTarget() { Release(); }
  bool Prepare(int width, int height);
  void Release();
  uint32_t Fbo() const { return fbo_; }
  uint32_t Texture() const { return texture_; }

 private:
  uint32_t fbo_ = 0, texture_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
};

}  // namespace engine
