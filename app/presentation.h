// What the executable needs of the presentation layer: a window with a GL
// context (or an offscreen one for headless screenshots), feeding input and
// showing frames. Implemented on SDL2/OpenGL in presentation.cpp.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

struct PresentationOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Transport 3D";
  bool offscreen = false;  // hidden window for headless screenshots
  bool vsync = true;
};

// Opens the window and installs the renderer, UI drawing and audio into the
// engine. False (with a clear message in why) when no display or no
// suitable GL context is available; the caller then runs headless (the GUI
// system is installed headless then, so GUI passes still run).
bool OpenPresentation(engine::Engine& engine, const PresentationOptions& opts, std::string& why);
// For --headless runs: the GUI context and font atlas without any window,
// so components' GUI passes and text measurement work.
void InstallHeadlessPresentation(engine::Engine& engine);
bool PresentationOpen();
// Feeds window events into engine::Input; false once the window was closed.
bool PollPresentationEvents();
// Shows the frame that the engine's render stage drew.
void PresentFrame();
// Sleeps out the rest of the frame under the renderer's frame-rate cap
// (interactive windowed play; scripted runs go as fast as they can).
void PaceFrame();
// Writes the last rendered frame as PNG; false (with why) when nothing can render.
bool TakeScreenshot(const std::string& path, std::string& why);
void ClosePresentation();

}  // namespace app
