// The scene's target: the window's framebuffer (or the offscreen frame),
// at high a picture of its own that the edge smoothing then draws into
// the frame, or a smaller one stretched over it; and reading the finished
// frame back.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_renderer_internal.h"

namespace engine {

void GlRenderer::BeginSceneTarget(int width, int height, int& sceneW, int& sceneH) {
  // The window's own framebuffer may be multisampled already; else a
  // multisampled target is resolved into the frame's target afterwards.
  const bool high = quality_ == RenderQuality::High;
  GLint windowSamples = 0;
  if (!FrameTarget()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
  }
  windowSamples_ = windowSamples;
  // The low quality draws the 3D scene at a fraction of the frame's size
  // and stretches it over the frame; the UI is drawn afterwards at full size.
  // The software rasteriser's time goes almost all into shading pixels.
  const float scale = kRenderTuning.lowSceneScale;
  sceneW = width;
  sceneH = height;
  if (quality_ == RenderQuality::Low && scale < 1.0f && windowSamples < 2) {
    sceneW = std::max(1, int(std::lround(width * scale)));
    sceneH = std::max(1, int(std::lround(height * scale)));
  }
  const bool scaled = sceneW != width || sceneH != height;
  const bool smooth = high && windowSamples < 2 && kRenderTuning.smoothEdges;
  sceneTarget_.Prepare(scaled ? sceneW : width, scaled ? sceneH : height,
                       smooth || scaled ? 1 : (high && windowSamples < 2 ? kRenderTuning.highSamples : 0), smooth);
  if (windowSamples >= 2) {
    if (high)
      glEnable(GL_MULTISAMPLE);
    else
      glDisable(GL_MULTISAMPLE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.Fbo() ? sceneTarget_.Fbo() : FrameTarget());
  glViewport(0, 0, sceneW, sceneH);
}

void GlRenderer::EndSceneTarget(int width, int height, int sceneW, int sceneH) {
  if (!sceneTarget_.Fbo()) return;
  if (sceneTarget_.ColorTexture()) {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    Shading s;
    s.texel = Vec2(1.0f / float(sceneW), 1.0f / float(sceneH));
    Use(programs_.Smooth(), s);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.ColorTexture());
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return;
  }
  const bool scaled = sceneW != width || sceneH != height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.Fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
  glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
  if (!FrameTarget()) glReadBuffer(GL_BACK);
  std::vector<uint8_t> raw(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen has no see-through parts
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
