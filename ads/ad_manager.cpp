/*
 * Paces the game's ad requests and passes them on to the SDK facade or the mediation service.
 * Creation claims the static instance_, the first frame starts the SDK, and OnFrame adds real
 * seconds to _timer. ShowInterstitial reads that timer and sets it back to zero when it shows one,
 * while banners and rewarded videos pass without an interval.
 */
#include "ads/ad_manager.h"

#include "ads/ads_mediation.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "sdk/facade/kestro_sdk.h"

using Kestro::KestroSdk;

void AdManager::OnCreated() {
  // Get gives null once the earlier manager is destroyed, so a new one may then take its place; a
  // copy leaves before it can overwrite instance_.
  if (AdManager* known = instance_.Get(); known && known != this) {
    GetEngine().Remove(&Object());
    return;
  }
  instance_ = this;
  GetEngine().KeepAcrossScenes(&Object());
}

void AdManager::OnFirstFrame() {
  // Failures are only logged: no retry, and the game plays on with the
  // facade's default answers.
  KestroSdk::Instance().InitSdk(
      [] {
        engine::Log::Info("Kestro SDK Initialized");
        KestroSdk::Instance().Login([] { engine::Log::Info("Kestro SDK Login Success"); },
                                    [] { engine::Log::Info("Kestro SDK Login Failed"); });
      },
      [] { engine::Log::Error("Kestro SDK Initialize Failed"); });
}

void AdManager::ShowBanner() {
  engine::Log::Info("ShowBanner");
  KestroSdk::Instance().ShowBanner(Kestro::BannerType::Bottom);
}

void AdManager::HideBanner() {
  engine::Log::Info("HideBanner");
  KestroSdk::Instance().HideBanner();
}

void AdManager::OnFrame() { _timer += engine::Time::realDelta; }

void AdManager::ShowInterstitial() {
  engine::Log::Info("ShowInterstitial");
  if (!InterstitialDue()) {
    char line[96];
    std::snprintf(line, sizeof line, "Interstitial held back: %.1f s since the last one, %.0f s between them",
                  _timer, interInterval);
    engine::Log::Info(line);
    return;
  }
  KestroSdk& sdk = KestroSdk::Instance();
  // Leaving here keeps _timer and shownOne_ as they were, so a request without a ready ad does not
  // start a new wait.
  if (!sdk.GetIntersFlag()) return;
  // The game's own step goes on at once; nothing waits for the ad.
  sdk.ShowInters("unknown");
  shownOne_ = true;
  _timer = 0;
}

void AdManager::ShowRewardedVideo() {
  AdsMediation& mediation = AdsMediation::Get();
  if (!mediation.IsRewardedVideoAvailable()) return;
  // The callback holds a Ref instead of this, so a completion that arrives after the manager is
  // gone does nothing.
  engine::Ref<AdManager> self(this);
  mediation.ShowRewardedVideo("", [self](bool completed) {
    if (AdManager* m = self.Get()) m->VideoComplete(completed);
  });
}

void AdManager::VideoComplete(bool) {}

void AdManager::Register(engine::Component* handler) {
  gameplayScreensHandler = handler;
}

const engine::Operations* AdManager::GetOperations() const {
  static const engine::OpTable<AdManager> ops{
      {"ShowBanner", &AdManager::ShowBanner},
      {"HideBanner", &AdManager::HideBanner},
      {"ShowInterstitial", &AdManager::ShowInterstitial},
      {"ShowRewardedVideo", &AdManager::ShowRewardedVideo},
      {"VideoComplete", &AdManager::VideoComplete},
  };
  return &ops;
}
