// The banner strip: a phone banner's proportions at the top or bottom edge,
// drawn over the game without taking its touches.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using namespace native_desktop;

void DesktopNativeScreens::ShowBanner(bool top) {
  Discard(_banner);
  engine::SceneObject& s = engine::CreateObject("NativeBanner", &Root());
  // A phone banner's proportions, centred: clear of the game's corner controls.
  s.Add<engine::UiRect>().SetAnchored({0.5f, top ? 0.0f : 1.0f}, {0, 0}, {600, 72});
  // The strip lies over the game's bottom edge without taking its touches:
  // the game's own controls there stay usable, as under a channel banner.
  auto& strip = s.Add<engine::UiImage>();
  strip.color = engine::Color(0.98f, 0.92f, 0.7f, 1.0f);
  strip.raycastTarget = false;
  Label(s, "NativeBannerText", "横幅广告 城市快运 Banner ad: City Express", {-50, 0}, {480, 60}, 22,
        engine::Color(0.2f, 0.16f, 0.1f));
  auto& badge = Node(s, "NativeBannerBadge", {250, 0}, {80, 40}).Add<engine::UiImage>();
  badge.color = kAccent;
  badge.raycastTarget = false;
  Label(s, "NativeBannerBadgeText", "广告 AD", {250, 0}, {80, 40}, 20);
  _banner = &s;
}

void DesktopNativeScreens::HideBanner() { Close(_banner); }

}  // namespace Kestro
