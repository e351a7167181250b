/*
 * Offers a rewarded video that pays the level's coins a second time. WatchVideo notes the coins
 * and the time scale, hides the button and asks for the video; the callback leads to
 * VideoAnswered, which pays or not and refreshes the button. Refresh decides from _doubled,
 * _waiting, the earnings and video availability whether the button shows. OnFrame repeats that
 * check while the button is hidden and restores the time scale after an answer.
 */
#include "frontend/rewards/double_coins_offer.h"

#include "ads/ads_mediation.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"
#include "frontend/rewards/diamond_packs.h"

namespace {
constexpr const char* kZone = "double_coins";
}

void DoubleCoinsOffer::OnEnabled() {
  Refresh();
}

void DoubleCoinsOffer::Refresh() {
  if (!Button) return;
  _lastCheck = engine::Time::realTime;
  const LevelEarnings* earnings = Earnings.Get();
  const bool show = !_doubled && !_waiting && earnings && earnings->CoinsEarned() > 0 &&
                    AdsMediation::Get().IsRewardedVideoAvailable(kZone);
  Button->SetActive(show);
}

void DoubleCoinsOffer::WatchVideo() {
  const LevelEarnings* earnings = Earnings.Get();
  if (_doubled || _waiting || !earnings) return;
  // The amount is fixed here because paying it raises CoinsEarned as well: a level that paid 150
  // would read 300 afterwards.
  _offered = earnings->CoinsEarned();
  if (_offered <= 0) return;
  // Set before the video is asked for, because VideoAnswered drops an answer that finds _waiting
  // false.
  _waiting = true;
  _screenScale = engine::Time::scale;
  if (Button) Button->SetActive(false);
  engine::Log::Info("Double coins: video asked for " + std::to_string(_offered) + " coins");
  engine::Ref<DoubleCoinsOffer> self(this);
  AdsMediation::Get().ShowRewardedVideo(kZone, [self](bool watched) {
    if (DoubleCoinsOffer* o = self.Get()) o->VideoAnswered(watched);
  });
}

void DoubleCoinsOffer::VideoAnswered(bool watched) {
  if (!_waiting) return;  // one answer per video
  _waiting = false;
  _restoreScale = true;
  if (watched && !_doubled) {
    _doubled = true;
    engine::Prefs::SetInt(keys::TotalCoins, engine::Prefs::GetInt(keys::TotalCoins) + _offered);
    engine::Log::Info("Double coins: +" + std::to_string(_offered) + " coins");
    EconomyToast("金币翻倍 +" + std::to_string(_offered) + " Coins doubled");
  } else {
    EconomyToast("视频未看完，没有奖励 Video not watched: no reward");
  }
  Refresh();
}

void DoubleCoinsOffer::OnFrame() {
  // A video that loads while the screen is up brings the button.
  if (Button && !Button->ActiveSelf() && engine::Time::realTime - _lastCheck >= kRecheckSeconds)
    Refresh();
  // The bridge sets full speed after its answer; the screen's own pace
  // comes back a frame later.
  if (!_restoreScale) return;
  _restoreScale = false;
  engine::Time::scale = _screenScale;
}

const engine::Operations* DoubleCoinsOffer::GetOperations() const {
  static const engine::OpTable<DoubleCoinsOffer> ops{{"WatchVideo", &DoubleCoinsOffer::WatchVideo}};
  return &ops;
}
