// The lucency card: a see-through native ad at the position the game asks
// for; it takes no presses.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using namespace native_desktop;

void DesktopNativeScreens::ShowLucency(float x, float y) {
  Discard(_lucency);
  engine::SceneObject& s = engine::CreateObject("NativeLucency", &Root());
  s.Add<engine::UiRect>().SetAnchored({std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}, {0, 0}, {360, 120});
  s.Add<engine::UiImage>().color = engine::Color(0.1f, 0.1f, 0.1f, 0.45f);
  Label(s, "NativeLucencyText", "原生广告 Native ad", {0, 0}, {340, 100}, 30);
  _lucency = &s;
}

void DesktopNativeScreens::HideLucency() { Close(_lucency); }

}  // namespace Kestro
