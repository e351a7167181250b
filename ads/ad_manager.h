// AdManager: the game's one route to advertising.
//
// Lives for the whole run: the first scene that holds it keeps it across
// scene loads, and a copy in a later scene removes its own object. At its
// first frame it starts the SDK (InitSdk, then Login on success). The
// placements turn into calls on the SDK facade:
//
//   if (AdManager* ads = AdManager::Instance().Get()) ads->ShowInterstitial();
//   AdManager::Instance()->ShowBanner();   // throws DeadReferenceError when none
//
// Rewarded videos go to the ads mediation service (ads/ads_mediation.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class AdManager : public engine::Component {
 public:
  // The one ad manager of the run; empty before the first one comes alive.
  static const engine::Ref<AdManager>& Instance() { return instance_; }

  // Interstitials come at most once per interInterval seconds of real time
  // (paused or slowed game time does not count): _timer counts the real
  // seconds since the last one was shown. The run's first one may come at
  // once. Two requests for one event (the failed screen and the controller
  // both ask) therefore show one ad.
  float interInterval = 20.0f;
  float _timer = 0.0f;
  // True while a gameplay scene runs (set by the gameplay controller at its
  // first frame, cleared when it is destroyed). No placement consults it.
  bool isInGame = false;
  // The GameplayScreensHandler of the current gameplay scene, registered by
  // it at start. Not consulted by the ad manager.
  engine::Ref<engine::Component> gameplayScreensHandler;

  void ShowBanner();
  void HideBanner();
  // Logs "ShowInterstitial"; shows one only when the interval has passed
  // since the last one and the SDK says one may be shown.
  void ShowInterstitial();
  // Whether the interval allows one now.
  bool InterstitialDue() const { return !shownOne_ || _timer >= interInterval; }
  void ShowRewardedVideo();
  // Completion callback of the mediation service; grants nothing.
  void VideoComplete(bool completed);
  // Called by GameplayScreensHandler with itself.
  void Register(engine::Component* handler);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  const engine::Operations* GetOperations() const override;

 private:
  bool shownOne_ = false;
  static inline engine::Ref<AdManager> instance_;
};
