/*
 * Builds and frees the framebuffers, with their colour and depth-stencil storage, that passes draw
 * into offscreen. In both classes Prepare keeps what it has while the request is unchanged;
 * otherwise it releases everything first and builds anew, so a failed call leaves the target
 * empty. Sizes are recorded only once the framebuffer proves complete. A rebuild leaves the new
 * framebuffer bound, while an unchanged request touches no binding.
 */
#include "engine/render/gl_target.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {

// A colour picture the size of the target, read back smoothly and never wrapped.
GLuint NewColorTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 present, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

// Zero names are skipped, so a target that was never prepared makes no GL call here, and a second
// Release does nothing.
void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = color_ = depth_ = texture_ = 0;
  w_ = h_ = samples_ = 0;
  sampled_ = false;
}

bool RenderTarget::Prepare(int w, int h, int samples, bool sampled) {
  // The fbo_ test matters for an emptied target: its sizes are all 0, so a request of 0, 0, 0
  // would otherwise count as met.
  if (fbo_ && w == w_ && h == h_ && samples == samples_ && sampled == sampled_) return true;
  Release();
  if (w <= 0 || h <= 0 || samples < 1 || (sampled && samples > 1)) return false;
  GLint most = 0;
  if (samples > 1) glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int n = samples == 1 ? 1 : std::min(samples, int(most));
  if (samples > 1 && n < 2) return false;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &depth_);
  // Colour and depth share this, since a framebuffer is complete only when their sample counts
  // agree.
  auto storage = [&](GLenum format) {
    if (n == 1)
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    else
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
  };
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (sampled) {
    texture_ = NewColorTexture(w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  } else {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    storage(GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  storage(GL_DEPTH24_STENCIL8);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  w_ = w;
  h_ = h;
  // Keeps the count asked for, not the clamped n: if 8 is cut to 4, the next request for 8 still
  // matches and nothing is rebuilt.
  samples_ = samples;
  sampled_ = sampled;
  return true;
}

void PictureTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = texture_ = depth_ = 0;
  w_ = h_ = 0;
}

bool PictureTarget::Prepare(int w, int h) {
  if (fbo_ && w == w_ && h == h_) return true;
  Release();
  if (w <= 0 || h <= 0) return false;
  texture_ = NewColorTexture(w, h);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  w_ = w;
  h_ = h;
  return true;
}

}  // namespace engine
