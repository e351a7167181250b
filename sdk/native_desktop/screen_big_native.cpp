// The big-native card: a centred card with its own close button; only the
// player's close reports the ad closed, the game's hide says nothing.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "sdk/channel/pel_params.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using namespace native_desktop;

void DesktopNativeScreens::ShowBigNative() {
  Discard(_bigNative);
  // The card holds the screen while it is up, as the channel's does.
  engine::SceneObject& s = Screen("NativeBigNative", true);
  s.Get<engine::UiPanel>()->color = engine::Color(0, 0, 0, 0.45f);
  Node(s, "NativeBigCard", {0, 40}, {620, 420}).Add<engine::UiImage>().color = kPlate;
  Node(s, "NativeBigArt", {0, 10}, {580, 220}).Add<engine::UiImage>().color = engine::Color(0.8f, 0.45f, 0.25f);
  Label(s, "NativeBigTitle", "原生大图广告 Native ad", {0, 10}, {560, 60}, 40);
  Label(s, "NativeBigText", "新车型上线，快来试驾 New models: try one", {0, 150}, {560, 44}, 28);
  Button(s, "NativeBigNativeClose", "×", {280, -140}, {56, 56}, kGrey, [this] { CloseBigNative(); });
  _bigNative = &s;
}

void DesktopNativeScreens::CloseBigNative() {
  if (!IsOpen(_bigNative)) return;
  Close(_bigNative);
  if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_CLOSE);
}

void DesktopNativeScreens::HideBigNative() { Close(_bigNative); }

}  // namespace Kestro
