// The login notice: the strip at the top of the screen that tells the player
// how the channel login went, as a phone channel's library does, and goes
// away by itself.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_rect.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using namespace native_desktop;

void DesktopNativeScreens::ShowLoginNotice(const std::string& text) {
  Discard(_login);
  engine::SceneObject& s = engine::CreateObject("NativeLoginNotice", &Root());
  s.Add<engine::UiRect>().SetAnchored({0.5f, 0.0f}, {0, 24}, {560, 72});
  s.Add<engine::UiImage>().color = kPlate;
  // Clear of the game's titles, readouts and buttons, wherever they are.
  s.Add<engine::UiKeepClear>();
  Label(s, "NativeLoginText", DesktopNativeSdk::kLoginNoticePrefix + text, {0, 0}, {540, 60}, 24);
  _login = &s;
  engine::Ref<engine::SceneObject> mine(&s);
  After(2.5, [this, mine]() mutable {
    if (mine.Get() && mine.Get() == _login.Get()) Close(_login);
  });
}

}  // namespace Kestro
