// The splash: a full-screen ad at start-up that goes away by itself after
// the answer delay (at least a second, so it is seen).
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using namespace native_desktop;

void DesktopNativeScreens::ShowSplash() {
  Discard(_splash);
  engine::SceneObject& s = Screen("NativeSplash", true);
  Label(s, "NativeSplashText", "开屏广告 Splash ad", {0, 0}, {900, 100}, 60);
  _splash = &s;
  engine::Ref<engine::SceneObject> mine(&s);
  After(std::max(sdk ? sdk->settings.answerDelay : 1.0, 1.0), [this, mine] {
    if (mine.Get() && mine.Get() == _splash.Get()) Close(_splash);
  });
}

}  // namespace Kestro
