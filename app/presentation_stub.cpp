// Headless-only build of the presentation layer: used until the renderer
// exists, and whenever a build has no display support.
#include "app/presentation.h"

namespace app {

bool OpenPresentation(engine::Engine&, const PresentationOptions&, std::string& why) {
  why = "this build has no renderer";
  return false;
}
bool PresentationOpen() { return false; }
bool PollPresentationEvents() { return true; }
void PresentFrame() {}
bool TakeScreenshot(const std::string&, std::string& why) {
  why = "no renderer: screenshots need a window or an offscreen GL context";
  return false;
}
void InstallHeadlessPresentation(engine::Engine&) {}
void ClosePresentation() {}

}  // namespace app
