// The interstitial: a full-screen card that stays until the player closes it
// (or the headless answer closes it), then reports the ad closed.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_holds_back.h"
#include "engine/ui/ui_image.h"
#include "sdk/channel/pel_params.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using namespace native_desktop;

void DesktopNativeScreens::ShowInterstitial() {
  Discard(_inters);
  engine::SceneObject& s = Screen("NativeInterstitial", true);
  s.Add<engine::UiHoldsBack>();  // an ad keeps the back key, as on a phone
  Node(s, "NativeIntersCard", {0, 0}, {760, 460}).Add<engine::UiImage>().color = engine::Color(0.16f, 0.3f, 0.5f);
  Node(s, "NativeIntersArt", {0, -40}, {700, 300}).Add<engine::UiImage>().color = engine::Color(0.35f, 0.62f, 0.85f);
  Label(s, "NativeIntersTitle", "插屏广告 Interstitial ad", {0, -120}, {680, 70}, 48);
  Label(s, "NativeIntersText", "驾驶巴士穿越城市，接送每一位乘客 Drive the bus across the city", {0, -30}, {680, 90}, 28);
  Label(s, "NativeIntersTag", "广告 AD", {-320, -205}, {100, 36}, 22, kAccent);
  Button(s, "NativeIntersClose", "关闭 Close", {0, 170}, {220, 64}, kBlue, [this] { CloseInterstitial(); });
  _inters = &s;
}

void DesktopNativeScreens::CloseInterstitial() {
  if (!IsOpen(_inters)) return;
  Close(_inters);
  engine::Log::Info(std::string(kLog) + "interstitial closed");
  if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
}

}  // namespace Kestro
