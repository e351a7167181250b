// The GUI on top of the scene: ImGui's draw data (the UI canvas under the
// GUI windows, overlay commands above them) through its OpenGL back end.
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/render/gl_renderer.h"

namespace engine {

void GlRenderer::NewGuiFrame() {
  if (guiReady_) ImGui_ImplOpenGL3_NewFrame();
}

void GlRenderer::DrawGui(ImDrawData* data) {
  if (!guiReady_ || !data) return;
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

void GlRenderer::FontAtlasChanged() {
  if (!guiReady_) return;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

}  // namespace engine
