/*
 * Chooses which rewarded-video service answers the game and adapts the SDK facade's two video
 * callbacks to one completion with a bool.
 */
#include "ads/ads_mediation.h"

#include "engine/core/log.h"
#include "sdk/facade/kestro_sdk.h"

namespace {
// A function-local static is built on first use, so Install does not depend on static
// initialisation order.
std::shared_ptr<AdsMediation>& Installed() {
  static std::shared_ptr<AdsMediation> m;
  return m;
}
}  // namespace

void AdsMediation::Install(std::shared_ptr<AdsMediation> mediation) {
  Installed() = std::move(mediation);
}

AdsMediation& AdsMediation::Get() {
  static DesktopAdsMediation desktop;
  return Installed() ? *Installed() : desktop;
}

bool ChannelAdsMediation::IsRewardedVideoAvailable(const std::string&) {
  return Kestro::KestroSdk::Instance().GetVideoFlag();
}

void ChannelAdsMediation::ShowRewardedVideo(const std::string& zoneId,
                                            std::function<void(bool)> onComplete) {
  // Both callbacks need the one completion, so they share ownership of it.
  auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
  Kestro::KestroSdk::Instance().ShowVideo(
      zoneId.empty() ? "reward" : zoneId,
      [done] {
        engine::Log::Info("Rewarded video: watched");
        if (*done) (*done)(true);
      },
      [done] {
        engine::Log::Info("Rewarded video: not watched");
        if (*done) (*done)(false);
      });
}
