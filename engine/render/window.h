// The desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy),
// vsync, resizable, high-DPI aware. Feeds window events into Input, the
// GUI and the UI text fields.
//
//   std::string why;
//   auto win = engine::Window::Open({}, why);   // nullptr: why says what is missing
//   engine::InstallRenderer(eng, true);
//   win->AttachRenderer(eng);
//   while (win->PollEvents()) { eng.Tick(dt); win->Swap(); }
#pragma once

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Engine;
class RenderSystem;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Transport 3D";
  bool hidden = false;  // offscreen work: the frame goes to an offscreen target
  bool vsync = true;
};

class Window {
 public:
  // Null (with why) when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& opts, std::string& why);
  // Starts loading the GL driver's libraries on a worker thread, so that a
  // later Open finds them in memory (the software rasteriser's are tens of
  // megabytes); a start calls it before building its first scene. Best
  // effort: a driver it does not find is simply loaded by Open.
  static void PrepareDriver();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Installs the GL renderer into engine and wires the GUI's window side;
  // false (with why) when the renderer cannot start on this context.
  bool AttachRenderer(Engine& engine, std::string& why);
  RenderSystem* Renderer() const { return renderer_; }

  // Handles pending events; false once the window was asked to close.
  bool PollEvents();
  void Swap();
  bool Hidden() const { return hidden_; }
  SDL_Window* Sdl() const { return window_; }
  // Window size in screen units (what Input and the UI use) and the
  // framebuffer in pixels.
  void Size(int& w, int& h) const;
  void DrawableSize(int& w, int& h) const;
  // The picture the desktop shows for the window (RGBA8, top row first).
  void SetIcon(int width, int height, const std::vector<uint8_t>& rgba);
  // The GL version of the context, e.g. "4.5 (Core Profile) Mesa ...".
  std::string GlVersion() const;

 private:
  Window() = default;
  void SyncSize();
  bool SetFullscreen(bool on);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  RenderSystem* renderer_ = nullptr;
  bool hidden_ = false;
  std::shared_ptr<bool> guiBackend_ = std::make_shared<bool>(false);
  bool closed_ = false;
  // Where the window stood before it went full screen (x, y, width, height).
  bool fullscreen_ = false;
  int windowed_[4] = {0, 0, 0, 0};
};

}  // namespace engine
