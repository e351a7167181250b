// The float icon: a small button at the position the game asks for, which
// reports a click each time the player presses it.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "sdk/channel/pel_params.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using namespace native_desktop;

void DesktopNativeScreens::ShowFloatIcon(float x, float y) {
  Discard(_float);
  engine::SceneObject& s = engine::CreateObject("NativeFloatIcon", &Root());
  // The position is a fraction of the screen, from the top left.
  s.Add<engine::UiRect>().SetAnchored({std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}, {0, 0}, {110, 110});
  s.Add<engine::UiImage>().color = kAccent;
  s.Add<engine::UiButton>().onClick.Add([this] {
    if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_FLOAT_ICON, AdParams::AD_CLICK);
  });
  Label(s, "NativeFloatText", "好玩\nPlay", {0, 0}, {100, 100}, 26);
  _float = &s;
}

void DesktopNativeScreens::HideFloatIcon() { Close(_float); }

}  // namespace Kestro
